#pragma once

#include <QColor>
#include <QVector>

namespace Tarvo {
namespace QtUi {

/// The colour each kind of console line (KyOutputDockPane::LineKind) is
/// drawn in on the list's background.
///
/// A kind is drawn in the colour asked for it (its colour property), or else
/// in the console's own: a light tint on a dark background and a dark one on
/// a light background, results in the list's text colour. Either is moved
/// towards white or black until its contrast against the background is at
/// least MinimumContrast. The colours of every kind are worked out together
/// and kept until the background, the text colour or a colour asked for
/// changes; the list asks for one each time it paints a line.
class KyConsoleColours
{
public:
    /// The least contrast ratio a line's colour has against the background.
    static constexpr double MinimumContrast = 4.5;

    /// The contrast ratio of two colours, from 1 (alike) to 21 (black and
    /// white), from their relative luminance as the web's accessibility
    /// guidelines define both. Alpha is not looked at.
    static double Contrast(const QColor& a, const QColor& b);
    /// True when white reads better on the background than black.
    static bool IsDark(const QColor& background);
    /// The colour, opaque, moved step by step towards white on a dark
    /// background and black on a light one until its contrast against the
    /// background is at least MinimumContrast; white or black themselves when
    /// no step gets there. A colour readable already is kept as it is.
    static QColor Readable(const QColor& colour, const QColor& background);
    /// The console's own colour for a kind, before it is made readable: the
    /// text colour for results, a tint for the background's lightness for the
    /// other kinds; the text colour for a value that is no kind.
    static QColor OwnColour(int kind, const QColor& background, const QColor& text);

    /// The colour asked for a kind; invalid when the console's own is wanted.
    QColor Preferred(int kind) const { return m_Preferred.value(kind); }
    /// Asks for a colour for a kind (invalid: the console's own).
    void SetPreferred(int kind, const QColor& colour);
    /// The colour a line of that kind is drawn in on that background, with
    /// that text colour; the text colour for a value that is no kind.
    QColor For(int kind, const QColor& background, const QColor& text) const;

private:
    // Works out the colour of every kind for that background and text colour.
    void Fill(const QColor& background, const QColor& text) const;

    // By kind; shorter when the later kinds have none.
    QVector<QColor> m_Preferred;
    // By kind, for m_Background and m_Text; empty when not worked out.
    mutable QVector<QColor> m_Colours;
    mutable QRgb m_Background = 0;
    mutable QRgb m_Text = 0;
};

} // namespace QtUi
} // namespace Tarvo
