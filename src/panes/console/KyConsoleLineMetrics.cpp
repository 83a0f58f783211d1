/*
 * Learns an item's margins and line height by asking the style for the sizes of an empty and a
 * two-line text, then sizes later texts by adding up cached character advances. Prepare has to
 * succeed before Measure gives a valid size, and Reset undoes it. An invalid size leaves the
 * layout to the caller.
 */
#include "panes/console/KyConsoleLineMetrics.h"

#include <QStyle>
#include <QStyleOptionViewItem>

#include <algorithm>
#include <cmath>

namespace Tarvo {
namespace QtUi {

bool KyConsoleLineMetrics::Prepare(const QStyleOptionViewItem& option, const QStyle* style, const QWidget* widget)
{
    Reset();
    QStyleOptionViewItem measured = option;
    measured.text = QString();
    const QSize empty = style->sizeFromContents(QStyle::CT_ItemViewItem, &measured, QSize(), widget);
    // The layout sees a line break as the line separator (displayText).
    measured.text = QString(QChar(QChar::LineSeparator));
    const QSize twoLines = style->sizeFromContents(QStyle::CT_ItemViewItem, &measured, QSize(), widget);
    if (!empty.isValid() || twoLines.height() <= empty.height())
        return false;
    m_Font = option.font;
    m_Style = style;
    m_Metrics = QFontMetricsF(option.font);
    m_Empty = empty;
    // The margins cancel out: heights of 17 and 32 give 15, so three lines are 17 + 2 * 15 = 47
    // high.
    m_LineHeight = twoLines.height() - empty.height();
    m_Prepared = true;
    return true;
}

bool KyConsoleLineMetrics::IsPreparedFor(const QFont& font, const QStyle* style) const
{
    return m_Prepared && style == m_Style && font == m_Font;
}

void KyConsoleLineMetrics::Reset()
{
    m_Prepared = false;
    m_Style = nullptr;
    // Zero is a possible advance, so the array's initial zeros would pass for measured ones
    // without this.
    m_Advances.fill(-1);
}

qreal KyConsoleLineMetrics::Advance(ushort unicode)
{
    qreal& advance = m_Advances[unicode];
    if (advance < 0)
        advance = m_Metrics.horizontalAdvance(QChar(unicode));
    return advance;
}

QSize KyConsoleLineMetrics::Measure(const QString& text)
{
    if (!m_Prepared)
        return QSize();
    int lines = 1;
    qreal width = 0, widest = 0;
    for (const QChar character : text) {
        const ushort unicode = character.unicode();
        // Tested first, since a line break is itself below 0x20 and would be refused there. The
        // upper limit in that test also keeps Advance inside m_Advances.
        if (unicode == '\n') {
            widest = std::max(widest, width);
            width = 0;
            ++lines;
        } else if (unicode < 0x20 || (unicode >= 0x7F && unicode < 0xA0) || unicode == 0xAD || unicode > LastMeasured) {
            return QSize();
        } else {
            width += Advance(unicode);
        }
    }
    // The last text line has no break after it to count its width.
    widest = std::max(widest, width);
    return QSize(m_Empty.width() + static_cast<int>(std::ceil(widest)), m_Empty.height() + (lines - 1) * m_LineHeight);
}

} // namespace QtUi
} // namespace Tarvo
