/*
 * Answers row sizes from m_Sizes and fills in the text and colour a line is painted with. Model
 * signals add, drop or blank entries as rows change, and sizeHint measures a blank one when it is
 * next asked for. Measuring tries m_Metrics for plain text and falls back to the base's layout,
 * which goes through initStyleOption as painting does. Both routes shorten the text with
 * ShownText, so the cached size fits what is drawn.
 */
#include "panes/console/KyConsoleItemDelegate.h"

#include "panes/console/KyConsoleItem.h"
#include "panes/console/KyOutputDockPane.h"

#include <QListWidget>
#include <QStyle>

namespace Tarvo {
namespace QtUi {

KyConsoleItemDelegate::KyConsoleItemDelegate(QListWidget* list)
    : QStyledItemDelegate(list), m_List(list), m_Model(list->model())
{
    FollowModel();
}

void KyConsoleItemDelegate::FollowModel()
{
    const QAbstractItemModel* model = m_Model;
    connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent, int first, int last) {
        // Top-level rows inside or right after the counted ones can be slotted in; otherwise the
        // array is rebuilt from the model, which already has the new rows when this signal
        // arrives.
        if (!parent.isValid() && first <= m_Sizes.Count())
            m_Sizes.Insert(first, last - first + 1);
        else
            Invalidate();
    });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex& parent, int first, int last) {
        if (!parent.isValid() && last < m_Sizes.Count())
            m_Sizes.Remove(first, last - first + 1);
        else
            Invalidate();
    });
    connect(model, &QAbstractItemModel::dataChanged, this, &KyConsoleItemDelegate::Forget);
    connect(model, &QAbstractItemModel::modelReset, this, [this] { Invalidate(); });
    connect(model, &QAbstractItemModel::layoutChanged, this, [this] { Invalidate(); });
    connect(model, &QAbstractItemModel::rowsMoved, this, [this] { Invalidate(); });
}

void KyConsoleItemDelegate::Forget(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QVector<int>& roles)
{
    // An empty list of roles means anything may have changed. The roles named can affect the size,
    // so a new text colour, say, keeps the cached one.
    if (!roles.isEmpty() && !roles.contains(Qt::DisplayRole) && !roles.contains(Qt::FontRole)
        && !roles.contains(Qt::DecorationRole) && !roles.contains(Qt::SizeHintRole)
        && !roles.contains(Qt::CheckStateRole))
        return;
    for (int row = topLeft.row(); row <= bottomRight.row() && row < m_Sizes.Count(); ++row)
        m_Sizes.At(row) = QSize();
}

void KyConsoleItemDelegate::Invalidate()
{
    m_Sizes.Reset(m_Model->rowCount());
    m_Metrics.Reset();
}

QSize KyConsoleItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int row = index.row();
    if (index.model() != m_Model || index.column() != 0)
        return QStyledItemDelegate::sizeHint(option, index);
    // Also covers rows the list had before the delegate followed it, as connecting counts none.
    if (m_Sizes.Count() != m_Model->rowCount())
        m_Sizes.Reset(m_Model->rowCount());
    // Measure must leave m_Sizes alone, because this reference points into it until the result is
    // stored.
    QSize& size = m_Sizes.At(row);
    if (!size.isValid())
        size = Measure(option, index);
    return size;
}

void KyConsoleItemDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.model() != m_Model)
        return;
    // From the item's own text: the option's has its line breaks replaced
    // already (displayText), and ShownText counts them.
    const QString whole = index.data(Qt::DisplayRole).toString();
    const QString shown = KyOutputDockPane::ShownText(whole);
    if (shown != whole)
        option->text = displayText(shown, option->locale);
    // The base has already put an item's own foreground, if set, into the palette, so For receives
    // it as the text colour.
    if (const KyConsoleItem* item = KyConsoleItem::From(m_List->item(index.row()))) {
        option->palette.setColor(QPalette::Text,
                                 m_Colours.For(item->Kind(), option->palette.color(QPalette::Base),
                                               option->palette.color(QPalette::Text)));
    }
}

bool KyConsoleItemDelegate::IsPlainText(const QModelIndex& index) const
{
    return !m_List->wordWrap() && !index.data(Qt::SizeHintRole).isValid() && !index.data(Qt::FontRole).isValid()
           && !index.data(Qt::DecorationRole).isValid() && !index.data(Qt::CheckStateRole).isValid();
}

QSize KyConsoleItemDelegate::Measure(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!IsPlainText(index))
        return QStyledItemDelegate::sizeHint(option, index);
    const QWidget* widget = option.widget ? option.widget : m_List;
    const QStyle* style = widget->style();
    // Learnt from the first plain line after a reset or a change of font or style, then reused.
    if (!m_Metrics.IsPreparedFor(option.font, style)) {
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        m_Metrics.Prepare(plain, style, widget);
    }
    const QSize size = m_Metrics.Measure(KyOutputDockPane::ShownText(index.data(Qt::DisplayRole).toString()));
    // A line with a tab, for example, gives an invalid size and is laid out by the base.
    return size.isValid() ? size : QStyledItemDelegate::sizeHint(option, index);
}

} // namespace QtUi
} // namespace Tarvo
