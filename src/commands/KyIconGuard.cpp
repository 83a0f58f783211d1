#include "commands/KyIconGuard.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <zlib.h>

namespace Tarvo {
namespace QtUi {

namespace {

KyIconCheck Refused(KyIconCheck::Verdict verdict, const QString& reason, qint64 pixels = 0)
{
    KyIconCheck check;
    check.verdict = verdict;
    check.reason = reason;
    check.pixels = pixels;
    return check;
}

KyIconCheck TooLarge(qint64 pixels)
{
    return Refused(KyIconCheck::CanvasTooLarge,
                   QStringLiteral("icon too large to decode: %1 pixels, at most %2 are allowed")
                       .arg(pixels)
                       .arg(KyIconGuard::MaxPixels),
                   pixels);
}

quint16 Little16(const uchar* bytes)
{
    return static_cast<quint16>(bytes[0] | (bytes[1] << 8));
}

// Walks a GIF's blocks without decoding any pixel. Qt's reader makes every
// frame an image of the logical screen's size (a frame that reaches beyond
// the screen, or a screen of 0 x 0, is taken at the larger size here), and
// QIcon keeps each frame.
KyIconCheck CheckGif(const QByteArray& data)
{
    const uchar* bytes = reinterpret_cast<const uchar*>(data.constData());
    const qint64 size = data.size();
    if (size < 13)
        return Refused(KyIconCheck::NotAnImage, QStringLiteral("the GIF header is cut short"));

    qint64 width = Little16(bytes + 6);
    qint64 height = Little16(bytes + 8);
    qint64 at = 13;
    if (bytes[10] & 0x80)
        at += 3 * (qint64(1) << ((bytes[10] & 7) + 1));

    // Skips a chain of data sub-blocks; false when the file ends inside it.
    auto skipSubBlocks = [&]() {
        while (at < size) {
            const int length = bytes[at++];
            if (length == 0)
                return true;
            at += length;
        }
        return false;
    };

    int frames = 0;
    while (at < size) {
        const uchar introducer = bytes[at++];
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
        if (at + 9 > size) {
            ++frames; // a reader may allocate the frame before it finds the data missing
            break;
        }
        const qint64 left = Little16(bytes + at);
        const qint64 top = Little16(bytes + at + 2);
        width = qMax(width, left + Little16(bytes + at + 4));
        height = qMax(height, top + Little16(bytes + at + 6));
        const uchar flags = bytes[at + 8];
        at += 9;
        if (flags & 0x80)
            at += 3 * (qint64(1) << ((flags & 7) + 1));
        ++frames;
        if (frames > KyIconGuard::MaxImages)
            return Refused(KyIconCheck::TooManyImages,
                           QStringLiteral("icon holds more than %1 frames").arg(KyIconGuard::MaxImages));
        ++at; // the LZW minimum code size
        if (!skipSubBlocks())
            break;
    }

    const qint64 pixels = width * height * qMax(frames, 1);
    if (width * height > KyIconGuard::MaxPixels || pixels > KyIconGuard::MaxPixels)
        return TooLarge(pixels);
    KyIconCheck check;
    check.verdict = KyIconCheck::Usable;
    check.pixels = pixels;
    return check;
}

// The number of bytes a gzip stream inflates to, counted without keeping
// them; stops counting once past the limit.
qint64 InflatedSize(const QByteArray& data, qint64 limit)
{
    z_stream stream = {};
    if (inflateInit2(&stream, 15 + 32) != Z_OK) // 32: read the gzip header
        return -1;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = static_cast<uInt>(data.size());
    qint64 total = 0;
    char buffer[64 * 1024];
    int status = Z_OK;
    while (status == Z_OK && total <= limit) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        status = inflate(&stream, Z_NO_FLUSH);
        total += static_cast<qint64>(sizeof buffer - stream.avail_out);
        if (status == Z_BUF_ERROR && stream.avail_in == 0)
            break; // cut short: the renderer reads what there is
    }
    inflateEnd(&stream);
    if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)
        return -1;
    return total;
}

} // namespace

KyIconCheck KyIconGuard::Check(const QString& fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        return Refused(KyIconCheck::Missing, QStringLiteral("no such file"));
    // A directory, a device or a pipe would block or read for ever.
    if (!info.isFile())
        return Refused(KyIconCheck::NotRegular, QStringLiteral("not a regular file"));
    if (info.size() > MaxFileSize)
        return Refused(KyIconCheck::FileTooLarge,
                       QStringLiteral("icon file too large: %1 bytes, at most %2 are allowed")
                           .arg(info.size())
                           .arg(MaxFileSize));

    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return Refused(KyIconCheck::NotAnImage, QStringLiteral("cannot be read"));
    // At most MaxFileSize bytes: the size was checked just above, and a file
    // that grows meanwhile is read no further.
    const QByteArray data = file.read(MaxFileSize);
    file.close();

    if (data.startsWith("GIF87a") || data.startsWith("GIF89a"))
        return CheckGif(data);

    QImageReader reader(fileName);
    if (!reader.canRead())
        return Refused(KyIconCheck::NotAnImage, QStringLiteral("no image format reads it"));

    const QByteArray format = reader.format();
    if ((format == "svg" || format == "svgz") && data.startsWith("\x1f\x8b")) {
        // The renderer inflates the whole document into memory first.
        const qint64 inflated = InflatedSize(data, MaxInflatedSize);
        if (inflated < 0 || inflated > MaxInflatedSize)
            return Refused(KyIconCheck::CanvasTooLarge,
                           QStringLiteral("icon too large to decode: the compressed drawing inflates to more "
                                          "than %1 bytes").arg(MaxInflatedSize));
    }

    // Each image the reader holds (an icon file's sizes, a document's pages)
    // is decoded at the size its header announces.
    const int count = qMax(reader.imageCount(), 1);
    if (count > MaxImages)
        return Refused(KyIconCheck::TooManyImages, QStringLiteral("icon holds more than %1 images").arg(MaxImages));
    qint64 pixels = 0;
    for (int index = 0; index < count; ++index) {
        if (index > 0 && !reader.jumpToImage(index))
            break;
        const QSize size = reader.size();
        if (!size.isValid())
            return Refused(KyIconCheck::SizeUnknown,
                           QStringLiteral("the image's size cannot be read without decoding it"));
        const qint64 imagePixels = static_cast<qint64>(size.width()) * size.height();
        pixels += imagePixels;
        if (imagePixels > MaxPixels || pixels > MaxPixels)
            return TooLarge(pixels);
    }

    KyIconCheck check;
    check.verdict = KyIconCheck::Usable;
    check.pixels = pixels;
    return check;
}

QIcon KyIconGuard::Load(const QString& name)
{
    if (name.isEmpty())
        return QIcon();
    const KyIconCheck check = Check(name);
    // A missing file is left to QIcon, which gives an empty icon for it.
    if (!check.IsUsable() && check.verdict != KyIconCheck::Missing)
        return QIcon();
    return QIcon(name);
}

namespace {
// The cache of each top-level object, found without scanning its children
// (a window holds one child per action).
QHash<const QObject*, KyIconCache*>& Caches()
{
    static QHash<const QObject*, KyIconCache*> caches;
    return caches;
}
} // namespace

KyIconCache::KyIconCache(QObject* parent) : QObject(parent), m_Root(parent)
{
    if (m_Root)
        Caches().insert(m_Root, this);
}

KyIconCache::~KyIconCache()
{
    if (m_Root && Caches().value(m_Root) == this)
        Caches().remove(m_Root);
}

QString KyIconCache::KeyOf(const QString& name) const
{
    // QIcon looks a relative name up from the current directory, which may
    // change between two lookups.
    if (name.startsWith(QLatin1Char(':')) || QDir::isAbsolutePath(name))
        return name;
    const QString base = m_WalkDirectory.isEmpty() ? QDir::currentPath() : m_WalkDirectory;
    return base + QLatin1Char('/') + name;
}

QIcon KyIconCache::Icon(const QString& name)
{
    if (name.isEmpty())
        return QIcon();
    const QString key = KeyOf(name);
    if (!m_LastKey.isEmpty() && key == m_LastKey)
        return m_LastIcon;
    auto found = m_Icons.constFind(key);
    QIcon icon;
    if (found != m_Icons.constEnd()) {
        icon = found.value();
    } else {
        icon = KyIconGuard::Load(name);
        m_Icons.insert(key, icon);
    }
    m_LastKey = key;
    m_LastIcon = icon;
    return icon;
}

KyIconCache::Walk::Walk(KyIconCache* cache) : m_Cache(cache)
{
    if (m_Cache) {
        m_Saved = m_Cache->m_WalkDirectory;
        m_Cache->m_WalkDirectory = QDir::currentPath();
    }
}

KyIconCache::Walk::~Walk()
{
    if (m_Cache)
        m_Cache->m_WalkDirectory = m_Saved;
}

KyIconCache* KyIconCache::For(QObject* object)
{
    if (!object)
        return nullptr;
    QObject* root = object;
    while (root->parent())
        root = root->parent();
    if (KyIconCache* cache = Caches().value(root))
        return cache;
    return new KyIconCache(root);
}

} // namespace QtUi
} // namespace Tarvo
