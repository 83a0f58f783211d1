/*
 * Picks a text colour for each kind of console line that can be read on the current background.
 * For answers from a table with one colour per kind, which Fill rebuilds when the background or
 * text colour differs from the last one or SetPreferred has emptied it. Fill starts from the
 * preferred colour, or else from OwnColour, and lets Readable shift it toward white or black where
 * the contrast is too low.
 */
#include "panes/console/KyConsoleColours.h"

#include "panes/console/KyOutputDockPane.h"

#include <algorithm>
#include <cmath>

namespace Tarvo {
namespace QtUi {

namespace {

// Relative luminance, as the web's accessibility guidelines define it.
double Luminance(const QColor& colour)
{
    // Turns an sRGB channel value into linear light, which the weights below expect.
    auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

QColor Mixed(const QColor& from, const QColor& to, double share)
{
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * share,
                            from.greenF() + (to.greenF() - from.greenF()) * share,
                            from.blueF() + (to.blueF() - from.blueF()) * share);
}

bool IsKind(int kind)
{
    return kind >= KyOutputDockPane::CommandLine && kind <= KyOutputDockPane::LastLineKind;
}

} // namespace

double KyConsoleColours::Contrast(const QColor& a, const QColor& b)
{
    // The order of the arguments does not matter. White on black gives 1.05 / 0.05 = 21, equal
    // colours give 1.
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool KyConsoleColours::IsDark(const QColor& background)
{
    return Contrast(Qt::white, background) >= Contrast(Qt::black, background);
}

QColor KyConsoleColours::Readable(const QColor& colour, const QColor& background)
{
    // Drawn opaque: the contrast is that of the colour itself.
    QColor readable = colour;
    readable.setAlpha(255);
    if (Contrast(readable, background) >= MinimumContrast)
        return readable;
    // Each step covers a fifth of the way still left, so about 1% remains after twenty (0.8^20).
    // If even that falls short, the target itself is returned.
    const QColor target = IsDark(background) ? QColor(Qt::white) : QColor(Qt::black);
    // Aimed a little past the least contrast, for a margin.
    for (int step = 0; step < 20 && Contrast(readable, background) < MinimumContrast + 0.1; ++step)
        readable = Mixed(readable, target, 0.2);
    return Contrast(readable, background) < MinimumContrast ? target : readable;
}

QColor KyConsoleColours::OwnColour(int kind, const QColor& background, const QColor& text)
{
    if (!IsKind(kind) || kind == KyOutputDockPane::ResultLine)
        return text;
    // By kind, from CommandLine on; the result kind's entry is never used.
    static const char* const dark[] = {"#8cc8ff", "#ffd75f", "#a8e6a1", "", "#ffb4a0", "#c8c8c8", "#9ee6e6", "#ff8a8a"};
    static const char* const light[] = {"#0b4f9c", "#7a4e00", "#1e6b1e", "", "#a12c00", "#555555", "#005f66", "#b00020"};
    // Both tables follow the order of the kinds, so a new kind needs an entry at the same place in
    // each.
    const int index = kind - KyOutputDockPane::CommandLine;
    return QColor(QLatin1String(IsDark(background) ? dark[index] : light[index]));
}

void KyConsoleColours::SetPreferred(int kind, const QColor& colour)
{
    // Kinds skipped by the growth get invalid colours, which Fill takes as no preference.
    if (m_Preferred.size() <= kind)
        m_Preferred.resize(kind + 1);
    m_Preferred[kind] = colour;
    m_Colours.clear();
}

QColor KyConsoleColours::For(int kind, const QColor& background, const QColor& text) const
{
    if (!IsKind(kind))
        return text;
    if (m_Colours.isEmpty() || background.rgb() != m_Background || text.rgb() != m_Text)
        Fill(background, text);
    return m_Colours.at(kind);
}

void KyConsoleColours::Fill(const QColor& background, const QColor& text) const
{
    QVector<QColor> colours(KyOutputDockPane::LastLineKind + 1);
    for (int kind = KyOutputDockPane::CommandLine; kind <= KyOutputDockPane::LastLineKind; ++kind) {
        const QColor preferred = Preferred(kind);
        colours[kind] = Readable(preferred.isValid() ? preferred : OwnColour(kind, background, text), background);
    }
    // Stored together with the two colours it was made for, which For compares to tell whether the
    // table still holds.
    m_Colours = colours;
    m_Background = background.rgb();
    m_Text = text.rgb();
}

} // namespace QtUi
} // namespace Tarvo
