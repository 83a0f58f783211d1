#pragma once

#include <QListWidgetItem>
#include <QString>
#include <QVariant>

class QDataStream;

namespace Tarvo {
namespace QtUi {

/// One line of the console's list: its whole text, and its kind
/// (KyOutputDockPane::LineKind, also under KyOutputDockPane::LineKindRole).
///
/// The text is kept in the item itself, where it fits in the space the
/// allocator gives an item anyway, rather than in the base's list of role
/// values, which would be an allocation of its own for every line. A text set
/// later (setText, setData) goes to the base as usual.
class KyConsoleItem : public QListWidgetItem
{
public:
    /// The item type of an ordinary line.
    static constexpr int LineType = QListWidgetItem::UserType + 0x4b1;
    /// The item type of the first item once the bound has removed lines: it counts them.
    static constexpr int RemovedNoteType = QListWidgetItem::UserType + 0x4b2;

    /// A line of that kind; type is LineType or RemovedNoteType.
    KyConsoleItem(const QString& text, int kind, int type = LineType);

    /// The item as a console line, or null for any other item of the list.
    static const KyConsoleItem* From(const QListWidgetItem* item);

    /// The line's kind (KyOutputDockPane::LineKind).
    int Kind() const { return m_Kind; }

    /// The kind under KyOutputDockPane::LineKindRole, the whole text under the
    /// display and edit roles, anything else from the base.
    QVariant data(int role) const override;
    /// A kind under KyOutputDockPane::LineKindRole; anything else goes to the
    /// base (a new text replaces the one kept here).
    void setData(int role, const QVariant& value) override;
    /// A copy of this line, as the list's copies of items are made.
    QListWidgetItem* clone() const override;
    /// Streams the text with the other role values, as a plain item would.
    void write(QDataStream& out) const override;

private:
    int m_Kind;
    // Null when the base holds the text.
    QString m_Text;
};

} // namespace QtUi
} // namespace Tarvo
