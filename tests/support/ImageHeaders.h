#pragma once

// Image files of a few bytes, made by the tests themselves: the headers
// announce any size, the pixel data is as small as the format allows.

#include <QByteArray>
#include <QFile>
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

inline bool WriteFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

} // namespace TestSupport
