#pragma once

// Image files of a few bytes, made by the tests themselves: the headers
// announce any size, the pixel data is as small as the format allows.

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QString>
#include <QtEndian>

#include <utility>
#include <vector>

namespace TestSupport {

// A GIF whose logical screen is screenWidth x screenHeight, holding one
// frame per entry of frames (left, top, width, height given as a rectangle),
// each frame's data one pixel of LZW.
struct GifFrame
{
    int left = 0;
    int top = 0;
    int width = 1;
    int height = 1;
};

inline QByteArray GifDeclaring(int screenWidth, int screenHeight, const std::vector<GifFrame>& frames = {GifFrame()})
{
    auto little = [](int value) {
        QByteArray out(2, '\0');
        out[0] = static_cast<char>(value & 0xFF);
        out[1] = static_cast<char>((value >> 8) & 0xFF);
        return out;
    };
    QByteArray gif("GIF89a");
    gif += little(screenWidth) + little(screenHeight);
    gif += QByteArray("\x80\x00\x00", 3);         // a global table of two colours
    gif += QByteArray("\x00\x00\x00\xFF\xFF\xFF", 6);
    for (const GifFrame& frame : frames) {
        gif += ',';
        gif += little(frame.left) + little(frame.top) + little(frame.width) + little(frame.height);
        gif += '\0';                               // no local table
        gif += QByteArray("\x02\x02\x44\x01\x00", 5); // LZW: one pixel of colour 0
    }
    gif += ';';
    return gif;
}

// A PNG whose header announces width x height, with a few bytes of data.
inline QByteArray PngHeaderDeclaring(quint32 width, quint32 height)
{
    auto crc = [](const QByteArray& data) {
        quint32 c = 0xFFFFFFFFu;
        for (char byte : data) {
            c ^= static_cast<quint8>(byte);
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        return c ^ 0xFFFFFFFFu;
    };
    auto chunk = [&](const char* type, const QByteArray& body) {
        const QByteArray typed = QByteArray(type) + body;
        QByteArray out(4, '\0');
        qToBigEndian<quint32>(static_cast<quint32>(body.size()), out.data());
        QByteArray tail(4, '\0');
        qToBigEndian<quint32>(crc(typed), tail.data());
        return out + typed + tail;
    };
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(width, header.data());
    qToBigEndian<quint32>(height, header.data() + 4);
    header[8] = 8; // bit depth
    header[9] = 2; // truecolour
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header)
           + chunk("IDAT", qCompress(QByteArray(64, '\0')).mid(4)) + chunk("IEND", QByteArray());
}

// A 24-bit BMP of 4 x 4 pixels whose header announces width x height.
inline QByteArray BmpHeaderDeclaring(qint32 width, qint32 height)
{
    auto put32 = [](QByteArray& bytes, int at, quint32 value) {
        for (int k = 0; k < 4; ++k)
            bytes[at + k] = static_cast<char>((value >> (8 * k)) & 0xFF);
    };
    QByteArray bmp(54 + 4 * 4 * 3, '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(bmp, 2, static_cast<quint32>(bmp.size())); // file size
    put32(bmp, 10, 54);                              // pixel data offset
    put32(bmp, 14, 40);                              // info header size
    put32(bmp, 18, static_cast<quint32>(width));
    put32(bmp, 22, static_cast<quint32>(height));
    bmp[26] = 1;  // planes
    bmp[28] = 24; // bits per pixel
    return bmp;
}

// An icon file of one entry whose directory lists listedWidth x listedHeight
// (0 for 256) and whose image is image, at offset past the directory (or
// beyond the end of the file).
inline QByteArray IcoHolding(const QByteArray& image, int listedWidth, int listedHeight, bool offsetBeyondEnd = false)
{
    auto put = [](QByteArray& bytes, int at, quint32 value, int count) {
        for (int k = 0; k < count; ++k)
            bytes[at + k] = static_cast<char>((value >> (8 * k)) & 0xFF);
    };
    QByteArray ico(6 + 16, '\0');
    put(ico, 2, 1, 2); // an icon, not a cursor
    put(ico, 4, 1, 2); // one entry
    ico[6] = static_cast<char>(listedWidth);
    ico[7] = static_cast<char>(listedHeight);
    put(ico, 6 + 4, 1, 2);  // planes
    put(ico, 6 + 6, 32, 2); // bits per pixel
    put(ico, 6 + 8, static_cast<quint32>(image.size()), 4);
    put(ico, 6 + 12, offsetBeyondEnd ? 0x7FFFFFF0u : static_cast<quint32>(ico.size()), 4);
    return ico + image;
}

// The bitmap of an icon entry: a 40-byte header announcing width x height
// (height counting the colour and the mask rows), then 32-bit pixels for a
// 1 x 1 image and its mask.
inline QByteArray IcoBitmapDeclaring(qint32 width, qint32 height)
{
    QByteArray dib(40 + 4 + 4, '\0');
    auto put32 = [&](int at, quint32 value) {
        for (int k = 0; k < 4; ++k)
            dib[at + k] = static_cast<char>((value >> (8 * k)) & 0xFF);
    };
    put32(0, 40);
    put32(4, static_cast<quint32>(width));
    put32(8, static_cast<quint32>(height));
    dib[12] = 1;  // planes
    dib[14] = 32; // bits per pixel
    return dib;
}

// An image of width x height encoded by Qt in format.
inline QByteArray Encoded(int width, int height, const char* format, bool progressive = false)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return buffer.data();
}

// A JPEG with its last scan repeated until it holds scans scans. Outside the
// segments before the first scan, FF DA appears only as a start of scan.
inline QByteArray JpegWithScans(const QByteArray& jpeg, int scans)
{
    const int last = jpeg.lastIndexOf("\xFF\xDA");
    const QByteArray scan = jpeg.mid(last, jpeg.size() - 2 - last);
    QByteArray out = jpeg.left(jpeg.size() - 2);
    for (int have = jpeg.count("\xFF\xDA"); have < scans; ++have)
        out += scan;
    return out + "\xFF\xD9";
}

inline bool WriteFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

} // namespace TestSupport
