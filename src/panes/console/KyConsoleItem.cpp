/*
 * Answers the text roles from m_Text until a text is set later, after which the base holds it.
 */
#include "panes/console/KyConsoleItem.h"

#include "panes/console/KyOutputDockPane.h"

namespace Tarvo {
namespace QtUi {

KyConsoleItem::KyConsoleItem(const QString& text, int kind, int type)
    : QListWidgetItem(nullptr, type), m_Kind(kind), m_Text(text)
{
    // A null m_Text sends data() to the base, so a null text has to be stored there to be found.
    if (text.isNull())
        QListWidgetItem::setData(Qt::DisplayRole, text);
}

const KyConsoleItem* KyConsoleItem::From(const QListWidgetItem* item)
{
    if (item && (item->type() == LineType || item->type() == RemovedNoteType))
        return static_cast<const KyConsoleItem*>(item);
    return nullptr;
}

QVariant KyConsoleItem::data(int role) const
{
    if (role == KyOutputDockPane::LineKindRole)
        return m_Kind;
    if ((role == Qt::DisplayRole || role == Qt::EditRole) && !m_Text.isNull())
        return m_Text;
    return QListWidgetItem::data(role);
}

void KyConsoleItem::setData(int role, const QVariant& value)
{
    if (role == KyOutputDockPane::LineKindRole) {
        m_Kind = value.toInt();
        return;
    }
    // Cleared before the base is called, since the base announces the change and listeners may
    // read data() at once.
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        m_Text = QString();
    QListWidgetItem::setData(role, value);
}

QListWidgetItem* KyConsoleItem::clone() const
{
    return new KyConsoleItem(*this);
}

void KyConsoleItem::write(QDataStream& out) const
{
    // The base streams only its own role values, so a plain copy is given the text first; the kind
    // is not streamed.
    QListWidgetItem plain(*this);
    if (!m_Text.isNull())
        plain.setData(Qt::DisplayRole, m_Text);
    plain.write(out);
}

} // namespace QtUi
} // namespace Tarvo
