#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <limits>

namespace Tarvo {
namespace QtUi {

// What an image file's own bytes say its decoding will allocate and do, read
// from the headers alone: for GIF, PNG, BMP, ICO and CUR, and JPEG. Other
// formats are left to Qt's image reader.
struct KyImageHeader
{
    enum Format { Other, Gif, Png, Bmp, Ico, Jpeg };
    enum Result {
        Read,     // images (and scans) hold what decoding costs
        Invalid,  // no reader can decode it: cut short, or values no decoder takes
        Unbounded // the header names a format but cannot bound what decoding costs
    };

    struct Extent
    {
        qint64 width = 0;
        qint64 height = 0;
        // Saturates rather than overflows: a header may declare sizes whose
        // product no integer holds, and such an image is simply too large.
        qint64 Pixels() const
        {
            if (width <= 0 || height <= 0)
                return 0;
            return height > std::numeric_limits<qint64>::max() / width ? std::numeric_limits<qint64>::max()
                                                                        : width * height;
        }
    };

    Format format = Other;
    Result result = Invalid;
    // Each image decoding allocates: an icon file's entries, a GIF's frames
    // (each at the size of the logical screen). Reading stops once there are
    // more than the limit it was given.
    QVector<Extent> images;
    // The scans of a JPEG: a progressive decoder passes over the whole image
    // once per scan.
    int scans = 0;
    // A short English reason for Invalid and Unbounded.
    QString problem;

    // Reads the headers of data; reading stops after maxImages + 1 images.
    static KyImageHeader Of(const QByteArray& data, int maxImages);
};

} // namespace QtUi
} // namespace Tarvo
