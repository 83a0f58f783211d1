#include "commands/KyIconGuard.h"

#include "commands/KyImageHeader.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>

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

KyIconCheck TooManyImages()
{
    return Refused(KyIconCheck::TooManyImages,
                   QStringLiteral("icon holds more than %1 images").arg(KyIconGuard::MaxImages));
}

// The verdict on what the headers of one of the formats the guard reads
// itself say.
KyIconCheck Bounded(const KyImageHeader& header)
{
    if (header.result == KyImageHeader::Invalid)
        return Refused(KyIconCheck::NotAnImage, header.problem);
    if (header.result == KyImageHeader::Unbounded)
        return Refused(KyIconCheck::SizeUnknown, header.problem);
    if (header.images.size() > KyIconGuard::MaxImages)
        return TooManyImages();
    if (header.scans > KyIconGuard::MaxScans)
        return Refused(KyIconCheck::TooCostly,
                       QStringLiteral("icon too costly to decode: %1 scans, at most %2 are allowed")
                           .arg(header.scans)
                           .arg(KyIconGuard::MaxScans));
    qint64 pixels = 0;
    for (const KyImageHeader::Extent& image : header.images) {
        if (image.Pixels() > KyIconGuard::MaxPixels)
            return TooLarge(image.Pixels());
        pixels += image.Pixels();
    }
    if (pixels > KyIconGuard::MaxPixels)
        return TooLarge(pixels);
    KyIconCheck check;
    check.verdict = KyIconCheck::Usable;
    check.pixels = pixels;
    return check;
}

// Whether a plugin's metadata describes an icon engine for SVG files.
bool DrawsSvg(const QJsonObject& metaData)
{
    const QString iid = metaData.value(QStringLiteral("IID")).toString();
    const QJsonArray keys = metaData.value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("Keys")).toArray();
    return iid.startsWith(QLatin1String("org.qt-project.Qt.QIconEngineFactoryInterface"))
           && keys.contains(QJsonValue(QStringLiteral("svg")));
}

// Whether QIcon draws an SVG file through an icon engine at the size asked
// for, rather than decoding it once at its nominal size. Looked up once from
// the plugins' metadata, which is read without loading them.
bool SvgIconEngineInstalled()
{
    static const bool installed = [] {
        for (const QStaticPlugin& plugin : QPluginLoader::staticPlugins()) {
            if (DrawsSvg(plugin.metaData()))
                return true;
        }
        for (const QString& folder : QCoreApplication::libraryPaths()) {
            const QDir engines(folder + QStringLiteral("/iconengines"));
            for (const QString& name : engines.entryList(QDir::Files)) {
                if (DrawsSvg(QPluginLoader(engines.filePath(name)).metaData()))
                    return true;
            }
        }
        return false;
    }();
    return installed;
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

// The formats the guard does not read itself: the size Qt's image reader
// announces for each image, and for SVG what drawing it costs.
KyIconCheck CheckWithReader(const QString& fileName, const QByteArray& data)
{
    QImageReader reader(fileName);
    if (!reader.canRead())
        return Refused(KyIconCheck::NotAnImage, QStringLiteral("no image format reads it"));

    const QByteArray format = reader.format();
    const bool svg = format == "svg" || format == "svgz";
    if (svg && data.startsWith("\x1f\x8b")) {
        // The renderer inflates the whole document into memory first.
        const qint64 inflated = InflatedSize(data, KyIconGuard::MaxInflatedSize);
        if (inflated < 0 || inflated > KyIconGuard::MaxInflatedSize)
            return Refused(KyIconCheck::CanvasTooLarge,
                           QStringLiteral("icon too large to decode: the compressed drawing inflates to more "
                                          "than %1 bytes").arg(KyIconGuard::MaxInflatedSize));
    }
    KyIconCheck usable;
    usable.verdict = KyIconCheck::Usable;
    // An icon engine draws the drawing at the size asked for, whatever size
    // it declares.
    if (svg && SvgIconEngineInstalled())
        return usable;

    // Each image the reader holds (a document's pages) is decoded at the
    // size its header announces.
    const int count = qMax(reader.imageCount(), 1);
    if (count > KyIconGuard::MaxImages)
        return TooManyImages();
    for (int index = 0; index < count; ++index) {
        if (index > 0 && !reader.jumpToImage(index))
            break;
        const QSize size = reader.size();
        if (!size.isValid())
            return Refused(KyIconCheck::SizeUnknown,
                           QStringLiteral("the image's size cannot be read without decoding it"));
        const qint64 imagePixels = static_cast<qint64>(size.width()) * size.height();
        usable.pixels += imagePixels;
        if (imagePixels > KyIconGuard::MaxPixels || usable.pixels > KyIconGuard::MaxPixels)
            return TooLarge(usable.pixels);
    }
    return usable;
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

    const KyImageHeader header = KyImageHeader::Of(data, MaxImages);
    if (header.format != KyImageHeader::Other)
        return Bounded(header);
    return CheckWithReader(fileName, data);
}

KyIconCheck KyIconGuard::WithinBudget(const KyIconCheck& check, qint64 spent, qint64 budget)
{
    if (!check.IsUsable() || check.pixels <= budget - spent)
        return check;
    return Refused(KyIconCheck::OverBudget,
                   QStringLiteral("icon refused: the window's icons would take %1 pixels to decode, at most %2 "
                                  "are allowed")
                       .arg(spent + check.pixels)
                       .arg(budget),
                   check.pixels);
}

QIcon KyIconGuard::Load(const QString& name)
{
    if (name.isEmpty())
        return QIcon();
    return Decode(name, Check(name));
}

QIcon KyIconGuard::Decode(const QString& name, const KyIconCheck& check)
{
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

KyIconCache::KyIconCache(QObject* parent, qint64 budget) : QObject(parent), m_Root(parent), m_Budget(budget)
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
    // One file has many spellings ("/dir/./x.png", "/dir//x.png"); QIcon
    // looks a relative name up from the current directory, which may change
    // between two lookups.
    if (name.startsWith(QLatin1Char(':')) || QDir::isAbsolutePath(name))
        return QDir::cleanPath(name);
    const QString base = m_WalkDirectory.isEmpty() ? QDir::currentPath() : m_WalkDirectory;
    return QDir::cleanPath(base + QLatin1Char('/') + name);
}

QIcon KyIconCache::Decoded(const QString& name)
{
    const KyIconCheck check = KyIconGuard::WithinBudget(KyIconGuard::Check(name), m_Spent, m_Budget);
    if (check.IsUsable())
        m_Spent += check.pixels;
    return KyIconGuard::Decode(name, check);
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
        icon = Decoded(name);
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
