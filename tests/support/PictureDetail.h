#pragma once

// How much a part of a screenshot shows: a view that drew a part differs from
// its background in many pixels.

#include <QHash>
#include <QImage>
#include <QRect>

namespace TestSupport {

// Share of the pixels in rect that differ from its most common colour.
inline double ShareOfDetail(const QImage& image, const QRect& rect)
{
    const QRect area = rect.intersected(image.rect());
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    int most = 0;
    for (int c : counts)
        most = qMax(most, c);
    const int total = area.width() * area.height();
    return total ? 1.0 - double(most) / total : 0.0;
}

} // namespace TestSupport
