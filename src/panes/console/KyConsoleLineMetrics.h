#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QSize>
#include <QString>

#include <array>

class QStyle;
class QStyleOptionViewItem;
class QWidget;

namespace Tarvo {
namespace QtUi {

// The size of a console line from its text alone, without laying it out.
//
// Laying a text out (shaping it) only to learn its size is slow, and every
// new line of a burst needs its size. A line of ordinary text in the list's
// font is as high as its number of text lines times the height of one, and
// as wide as its widest text line's advances add up to. The height of a line and the
// style's margins are learnt once per font and style from the style itself,
// and the advances of the characters once each, so that the result is what
// the style's own measure gives for such a text (kerning aside, which only
// narrows a line).
//
// Texts with characters that may come from another font (whose lines can be
// higher) or that the layout treats specially (tabs and other controls,
// combining marks, soft hyphens) are not measured here: Measure says so and
// the caller lays them out as usual.
class KyConsoleLineMetrics
{
public:
    // Learns the style's sizes for texts in option's font; option is that of
    // a plain text item (no icon, check box or word wrap). Returns false when
    // the style gives no usable sizes, and Measure then measures nothing.
    bool Prepare(const QStyleOptionViewItem& option, const QStyle* style, const QWidget* widget);
    // True when Prepare last learnt the sizes for this font and style.
    bool IsPreparedFor(const QFont& font, const QStyle* style) const;
    // Forgets what Prepare learnt (the font or the style changed).
    void Reset();

    // The size of an item showing text (line breaks as '\n'), or an invalid
    // size when the text has to be laid out to know it.
    QSize Measure(const QString& text);

private:
    // The advance of one character of the measured range.
    qreal Advance(ushort unicode);

    // Characters up to here (but not all of them, see Measure) are measured.
    static constexpr ushort LastMeasured = 0x024F;

    bool m_Prepared = false;
    QFont m_Font;
    const QStyle* m_Style = nullptr;
    QFontMetricsF m_Metrics{QFont()};
    // The size of an item with an empty text, and what each further text line adds.
    QSize m_Empty;
    int m_LineHeight = 0;
    // Negative until measured.
    std::array<qreal, LastMeasured + 1> m_Advances{};
};

} // namespace QtUi
} // namespace Tarvo
