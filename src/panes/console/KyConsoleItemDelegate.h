#pragma once

#include "panes/console/KyConsoleColours.h"
#include "panes/console/KyConsoleLineMetrics.h"
#include "panes/console/KyConsoleRowSizes.h"

#include <QStyledItemDelegate>

class QAbstractItemModel;
class QListWidget;

namespace Tarvo {
namespace QtUi {

/// The console list's delegate: draws each kind of line in its colour
/// (KyConsoleColours), shortened when it is very long (the item keeps the
/// whole text, KyOutputDockPane::ShownText), and answers the sizes of the
/// lines from a cache.
///
/// Qt's list view lays every item out again after each new line, asking the
/// delegate for every item's size, so measuring a text each time, or even
/// reading a size kept in each item, would make every new line cost the
/// length of the list. The sizes are kept in one array by row
/// (KyConsoleRowSizes), in step with the model's rows: an entry is measured
/// once, when its item is new or changed, and all are measured again when
/// the list's font or style changes (Invalidate). A line of plain text is
/// measured without laying it out (KyConsoleLineMetrics); others as any item is.
class KyConsoleItemDelegate : public QStyledItemDelegate
{
public:
    /// The delegate of that list, which it follows from now on; the list
    /// owns it (the caller sets it as the list's delegate).
    explicit KyConsoleItemDelegate(QListWidget* list);

    /// Forgets every size: called by the console when the list's font or
    /// style changes.
    void Invalidate();
    /// The colours of the kinds of lines.
    KyConsoleColours& Colours() { return m_Colours; }
    /// The colours of the kinds of lines.
    const KyConsoleColours& Colours() const { return m_Colours; }

    /// The size of a row of the list from the cache, measured when it is not
    /// there; the base's size for an index of another model.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    /// The base's option, with the shown text of a very long line and the
    /// colour of the line's kind; both painting and measuring take the text
    /// from here.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    // Keeps the cache in step with the model's rows.
    void FollowModel();
    // Forgets the sizes of the rows whose data changed in a way that can change their size.
    void Forget(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QVector<int>& roles);
    // True for an item that is text alone in the list's font: its size
    // follows from its text (KyConsoleLineMetrics).
    bool IsPlainText(const QModelIndex& index) const;
    QSize Measure(const QStyleOptionViewItem& option, const QModelIndex& index) const;

    QListWidget* m_List;
    // QListWidget's model is its own and never replaced.
    const QAbstractItemModel* m_Model;
    mutable KyConsoleRowSizes m_Sizes;
    mutable KyConsoleLineMetrics m_Metrics;
    KyConsoleColours m_Colours;
};

} // namespace QtUi
} // namespace Tarvo
