#include "commands/KyImageHeader.h"

#include <cstring>
#include <limits>

namespace Tarvo {
namespace QtUi {

namespace {

using Extent = KyImageHeader::Extent;

// The bytes of a file, read with every offset checked against its end.
class Bytes
{
public:
    explicit Bytes(const QByteArray& data)
        : m_Bytes(reinterpret_cast<const uchar*>(data.constData())), m_Size(data.size())
    {
    }
    qint64 Size() const { return m_Size; }
    bool Has(qint64 at, qint64 count) const { return at >= 0 && count >= 0 && at <= m_Size - count; }
    uchar At(qint64 at) const { return m_Bytes[at]; }
    quint32 Little16(qint64 at) const { return m_Bytes[at] | (quint32(m_Bytes[at + 1]) << 8); }
    quint32 Little32(qint64 at) const { return Little16(at) | (Little16(at + 2) << 16); }
    quint32 Big16(qint64 at) const { return (quint32(m_Bytes[at]) << 8) | m_Bytes[at + 1]; }
    quint32 Big32(qint64 at) const { return (Big16(at) << 16) | Big16(at + 2); }
    bool Matches(qint64 at, const char* text, qint64 count) const
    {
        return Has(at, count) && std::memcmp(m_Bytes + at, text, static_cast<size_t>(count)) == 0;
    }

private:
    const uchar* m_Bytes;
    qint64 m_Size;
};

const char PngSignature[] = "\x89PNG\r\n\x1a\n";

KyImageHeader Failed(KyImageHeader::Format format, KyImageHeader::Result result, const QString& problem)
{
    KyImageHeader header;
    header.format = format;
    header.result = result;
    header.problem = problem;
    return header;
}

KyImageHeader Sized(KyImageHeader::Format format, const QVector<Extent>& images)
{
    KyImageHeader header;
    header.format = format;
    header.result = KyImageHeader::Read;
    header.images = images;
    return header;
}

// Walks a GIF's blocks without decoding any pixel. Qt's reader makes every
// frame an image of the logical screen's size (a frame that reaches beyond
// the screen, or a screen of 0 x 0, is taken at the larger size here).
KyImageHeader ReadGif(const Bytes& bytes, int maxImages)
{
    if (!bytes.Has(0, 13))
        return Failed(KyImageHeader::Gif, KyImageHeader::Invalid, QStringLiteral("the GIF header is cut short"));
    Extent screen{bytes.Little16(6), bytes.Little16(8)};
    qint64 at = 13;
    if (bytes.At(10) & 0x80)
        at += 3 * (qint64(1) << ((bytes.At(10) & 7) + 1));

    // Skips a chain of data sub-blocks; false when the file ends inside it.
    auto skipSubBlocks = [&]() {
        while (bytes.Has(at, 1)) {
            const int length = bytes.At(at++);
            if (length == 0)
                return true;
            at += length;
        }
        return false;
    };

    int frames = 0;
    while (bytes.Has(at, 1) && frames <= maxImages) {
        const uchar introducer = bytes.At(at++);
        if (introducer == 0x3B) // trailer
            break;
        if (introducer == 0x21) { // extension: label, then sub-blocks
            ++at;
            if (!skipSubBlocks())
                break;
            continue;
        }
        if (introducer != 0x2C) // anything else ends what Qt reads
            break;
        ++frames; // a reader may allocate the frame before it finds its data missing
        if (!bytes.Has(at, 9))
            break;
        screen.width = qMax<qint64>(screen.width, bytes.Little16(at) + bytes.Little16(at + 4));
        screen.height = qMax<qint64>(screen.height, bytes.Little16(at + 2) + bytes.Little16(at + 6));
        const uchar flags = bytes.At(at + 8);
        at += 9;
        if (flags & 0x80)
            at += 3 * (qint64(1) << ((flags & 7) + 1));
        ++at; // the LZW minimum code size
        if (!skipSubBlocks())
            break;
    }
    return Sized(KyImageHeader::Gif, QVector<Extent>(qMax(frames, 1), screen));
}

// The size in a PNG's first chunk, which must be its header. The format
// allows each side at most 2^31 - 1 pixels; no decoder takes more.
bool PngExtent(const Bytes& bytes, qint64 at, Extent& extent)
{
    if (!bytes.Matches(at, PngSignature, 8) || !bytes.Matches(at + 12, "IHDR", 4) || !bytes.Has(at + 16, 8))
        return false;
    const qint64 largestSide = std::numeric_limits<qint32>::max();
    extent = Extent{bytes.Big32(at + 16), bytes.Big32(at + 20)};
    return extent.width > 0 && extent.height > 0 && extent.width <= largestSide && extent.height <= largestSide;
}

// The size in a device-independent bitmap's header at at: the old 12-byte
// header holds 16-bit sizes, every later one signed 32-bit sizes, where a
// negative height means rows stored top-down.
bool DibExtent(const Bytes& bytes, qint64 at, Extent& extent)
{
    if (!bytes.Has(at, 4))
        return false;
    const quint32 headerSize = bytes.Little32(at);
    if (headerSize == 12 && bytes.Has(at, 12)) {
        extent = Extent{bytes.Little16(at + 4), bytes.Little16(at + 6)};
    } else if (headerSize >= 16 && bytes.Has(at, 12)) {
        const qint64 width = static_cast<qint32>(bytes.Little32(at + 4));
        const qint64 height = static_cast<qint32>(bytes.Little32(at + 8));
        extent = Extent{width, height < 0 ? -height : height};
    } else {
        return false;
    }
    return extent.width > 0 && extent.height > 0;
}

KyImageHeader ReadBmp(const Bytes& bytes)
{
    Extent extent;
    if (!DibExtent(bytes, 14, extent))
        return Failed(KyImageHeader::Bmp, KyImageHeader::Invalid, QStringLiteral("the BMP header is cut short or invalid"));
    return Sized(KyImageHeader::Bmp, {extent});
}

// An icon or cursor file: a directory of entries, each a PNG or a bitmap
// whose header height counts the colour rows and the mask rows. Decoding
// takes the entry's own image at its own size, whatever the directory says,
// so the larger of the two is taken.
KyImageHeader ReadIco(const Bytes& bytes, int maxImages)
{
    const qint64 count = bytes.Has(0, 6) ? bytes.Little16(4) : 0;
    if (count == 0 || !bytes.Has(6, 16 * count))
        return Failed(KyImageHeader::Ico, KyImageHeader::Invalid, QStringLiteral("the icon directory is cut short"));
    QVector<Extent> images;
    for (qint64 index = 0; index < count && images.size() <= maxImages; ++index) {
        const qint64 entry = 6 + 16 * index;
        const Extent listed{bytes.At(entry) ? bytes.At(entry) : 256, bytes.At(entry + 1) ? bytes.At(entry + 1) : 256};
        const qint64 offset = bytes.Little32(entry + 12);
        Extent own;
        if (PngExtent(bytes, offset, own)) {
            // as it is
        } else if (DibExtent(bytes, offset, own)) {
            own.height = (own.height + 1) / 2;
        } else {
            return Failed(KyImageHeader::Ico, KyImageHeader::Unbounded,
                          QStringLiteral("an icon entry's image has no header that gives its size"));
        }
        images.append(Extent{qMax(listed.width, own.width), qMax(listed.height, own.height)});
    }
    return Sized(KyImageHeader::Ico, images);
}

bool IsJpegFrameMarker(uchar marker)
{
    // SOF0 to SOF15, less DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool IsJpegMarkerWithoutLength(uchar marker)
{
    return (marker >= 0xD0 && marker <= 0xD8) || marker == 0x01; // RSTn, SOI, TEM
}

// Walks a JPEG's segments up to its end of image: the frame header gives the
// size, and every start of scan is one more pass of the decoder over the
// whole image. The data of a scan is skipped up to the next marker.
KyImageHeader ReadJpeg(const Bytes& bytes)
{
    Extent extent;
    bool framed = false;
    bool heightLater = false;
    int scans = 0;
    qint64 at = 2;
    while (bytes.Has(at, 1)) {
        if (bytes.At(at) != 0xFF) { // stray bytes between segments: a decoder skips them
            ++at;
            continue;
        }
        while (bytes.Has(at, 1) && bytes.At(at) == 0xFF)
            ++at;
        if (!bytes.Has(at, 1))
            break;
        const uchar marker = bytes.At(at++);
        if (marker == 0xD9) // end of image
            break;
        if (marker == 0x00 || IsJpegMarkerWithoutLength(marker))
            continue;
        if (!bytes.Has(at, 2))
            break;
        const qint64 length = bytes.Big16(at);
        if (length < 2)
            return Failed(KyImageHeader::Jpeg, KyImageHeader::Invalid, QStringLiteral("a JPEG segment is shorter than its length field"));
        if (IsJpegFrameMarker(marker)) {
            if (length < 8 || !bytes.Has(at, 7))
                break;
            const qint64 height = bytes.Big16(at + 3);
            const qint64 width = bytes.Big16(at + 5);
            if (width == 0)
                return Failed(KyImageHeader::Jpeg, KyImageHeader::Invalid, QStringLiteral("the JPEG frame is empty"));
            heightLater = heightLater || height == 0;
            extent = Extent{qMax(extent.width, width), qMax(extent.height, height)};
            framed = true;
        }
        at += length;
        if (marker != 0xDA) // start of scan
            continue;
        ++scans;
        while (bytes.Has(at, 2)) {
            const uchar next = bytes.At(at + 1);
            if (bytes.At(at) == 0xFF && next != 0x00 && !(next >= 0xD0 && next <= 0xD7))
                break;
            ++at;
        }
    }
    if (!framed)
        return Failed(KyImageHeader::Jpeg, KyImageHeader::Invalid, QStringLiteral("the JPEG has no frame header"));
    if (heightLater)
        return Failed(KyImageHeader::Jpeg, KyImageHeader::Unbounded,
                      QStringLiteral("the JPEG's height is given only after its first scan"));
    KyImageHeader header = Sized(KyImageHeader::Jpeg, {extent});
    header.scans = scans;
    return header;
}

bool LooksLikeIco(const Bytes& bytes)
{
    // Reserved 0, then type 1 (icon) or 2 (cursor).
    return bytes.Has(0, 6) && bytes.Little16(0) == 0 && (bytes.Little16(2) == 1 || bytes.Little16(2) == 2);
}

} // namespace

KyImageHeader KyImageHeader::Of(const QByteArray& data, int maxImages)
{
    const Bytes bytes(data);
    if (bytes.Matches(0, "GIF87a", 6) || bytes.Matches(0, "GIF89a", 6))
        return ReadGif(bytes, maxImages);
    if (bytes.Matches(0, PngSignature, 8)) {
        Extent extent;
        if (!PngExtent(bytes, 0, extent))
            return Failed(Png, Invalid, QStringLiteral("the PNG header is cut short or invalid"));
        return Sized(Png, {extent});
    }
    if (bytes.Matches(0, "BM", 2))
        return ReadBmp(bytes);
    if (bytes.Matches(0, "\xFF\xD8\xFF", 3))
        return ReadJpeg(bytes);
    if (LooksLikeIco(bytes))
        return ReadIco(bytes, maxImages);
    KyImageHeader header;
    header.result = Unbounded;
    return header;
}

} // namespace QtUi
} // namespace Tarvo
