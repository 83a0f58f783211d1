#pragma once

#include <QHash>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>

namespace Tarvo {
namespace QtUi {

// What the guard found out about an icon file before anything decoded it.
struct KyIconCheck
{
    enum Verdict {
        Usable,        // small enough to decode
        Missing,       // no such file (QIcon then gives an empty icon by itself)
        NotRegular,    // a directory, a device, a pipe, a socket
        FileTooLarge,  // more bytes on disk than any icon needs
        NotAnImage,    // no image reader accepts it
        SizeUnknown,   // the reader cannot tell the size without decoding
        TooManyImages, // more frames or pages than an icon has
        CanvasTooLarge // decoding would allocate more pixels than the limit
    };

    Verdict verdict = Missing;
    // The pixels that decoding allocates, summed over every frame or page
    // that QIcon keeps (0 when not known).
    qint64 pixels = 0;
    // A short English reason for anything but Usable, for reports.
    QString reason;

    bool IsUsable() const { return verdict == Usable; }
};

// Icons are read by QIcon, which decodes every frame of a file up front, each
// frame at the size of the image's canvas. The guard reads only the headers to
// learn that size: for GIF the logical screen (and every frame's extent), for
// the other formats the size the image reader announces for each image, for
// SVG the size it is drawn at without an icon engine and, when compressed,
// the size it inflates to.
class KyIconGuard
{
public:
    static const qint64 MaxFileSize = 16 * 1024 * 1024;
    static const qint64 MaxPixels = 4096 * 4096;
    static const int MaxImages = 256;
    static const qint64 MaxInflatedSize = 64 * 1024 * 1024;

    // Checks the file (a path on disk or a Qt resource path).
    static KyIconCheck Check(const QString& fileName);

    // The icon for a command record's icon text: an empty text, or a file the
    // check refuses, gives an empty icon.
    static QIcon Load(const QString& name);
};

// The icons of one window by the path they were named with, each checked and
// decoded once however many actions and views use it. It lives as a child of
// the window's top-level object and goes with it.
class KyIconCache : public QObject
{
public:
    explicit KyIconCache(QObject* parent);
    ~KyIconCache() override;

    QIcon Icon(const QString& name);

    // The cache of the window that holds object (made on first use); null
    // when object is null.
    static KyIconCache* For(QObject* object);

    // While one lives, the cache takes relative names from the current
    // directory as it was when the walk began, instead of reading it for
    // every name (a system call each). For a builder's walk over its records.
    class Walk
    {
    public:
        explicit Walk(KyIconCache* cache);
        ~Walk();
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;

    private:
        QPointer<KyIconCache> m_Cache;
        QString m_Saved;
    };

private:
    QString KeyOf(const QString& name) const;

    const QObject* m_Root;
    QHash<QString, QIcon> m_Icons;
    QString m_WalkDirectory; // empty: read the current directory each time
    // The last icon asked for: consecutive records mostly share one.
    QString m_LastKey;
    QIcon m_LastIcon;
};

} // namespace QtUi
} // namespace Tarvo
