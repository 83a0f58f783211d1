#include "mainwindow/KyPositionLabel.h"

#include <QEvent>
#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace Tarvo {
namespace QtUi {

namespace {

QString Coordinate(float value, int decimals)
{
    // No "-0.00" for a value that rounds to zero.
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(static_cast<double>(value) * scale) / scale;
    return QString::number(rounded == 0.0 ? 0.0 : rounded, 'f', decimals);
}

} // namespace

KyPositionLabel::KyPositionLabel(QWidget* parent)
    : QLabel(QStringLiteral("X:0, Y:0, Z:0"), parent), m_Decimals(DefaultDecimals), m_ModelSize(0.0)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    HoldWidth(text());
}

void KyPositionLabel::SetModelSize(double size)
{
    const bool known = std::isfinite(size) && size > 0.0;
    m_ModelSize = known ? size : 0.0;
    m_Decimals = known ? std::clamp(4 - static_cast<int>(std::floor(std::log10(size))), 0, 6) : DefaultDecimals;
    // A new model may need fewer places: the width starts again from it.
    setMinimumWidth(0);
    HoldWidth(text());
}

QString KyPositionLabel::PositionText(const Tarvo::API::Vector3& position) const
{
    return QStringLiteral("X:%1, Y:%2, Z:%3")
        .arg(Coordinate(position.x, m_Decimals), Coordinate(position.y, m_Decimals), Coordinate(position.z, m_Decimals));
}

void KyPositionLabel::ShowPosition(const Tarvo::API::Vector3& position)
{
    const QString text = PositionText(position);
    HoldWidth(text);
    setText(text);
}

void KyPositionLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        setMinimumWidth(0);
        HoldWidth(text());
    }
}

void KyPositionLabel::HoldWidth(const QString& text)
{
    // Room for a negative coordinate twice the model's size in each axis, so
    // that the common positions never widen the label; a larger one widens
    // it once, and it keeps that width.
    const float reach = static_cast<float>(-std::max(2.0 * m_ModelSize, 100.0));
    const QString typical = PositionText(Tarvo::API::Vector3(reach, reach, reach));
    const QFontMetrics metrics(font());
    const int margins = contentsMargins().left() + contentsMargins().right() + 2 * margin() + 4;
    const int needed = std::max(metrics.horizontalAdvance(typical), metrics.horizontalAdvance(text)) + margins;
    if (needed > minimumWidth())
        setMinimumWidth(needed);
}

} // namespace QtUi
} // namespace Tarvo
