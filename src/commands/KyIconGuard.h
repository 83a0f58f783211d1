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
        CanvasTooLarge, // decoding would allocate more pixels than the limit
        TooCostly,     // decoding would pass over the image more often than the limit
        OverBudget     // the window's icons would hold more pixels than its budget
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
// PNG, BMP and JPEG their headers, for ICO and CUR each entry's own image
// (not the directory), for the other formats the size the image reader
// announces for each image. A JPEG is also bounded in its scans, each one a
// pass of the decoder over the whole image. An SVG that an icon engine draws
// costs what it is drawn at, so only its file size and, when compressed, the
// size it inflates to are bounded; without an icon engine it is decoded at
// its nominal size, which is then bounded like any image.
class KyIconGuard
{
public:
    static const qint64 MaxFileSize = 16 * 1024 * 1024;
    static const qint64 MaxPixels = 4096 * 4096;
    static const int MaxImages = 256;
    static const qint64 MaxInflatedSize = 64 * 1024 * 1024;
    static const int MaxScans = 100;
    // The decoded pixels of all icons of one window together.
    static const qint64 MaxWindowPixels = 64 * 1024 * 1024;

    // Checks the file (a path on disk or a Qt resource path).
    static KyIconCheck Check(const QString& fileName);

    // The check of a usable icon again, for a window whose icons hold spent
    // pixels already: an icon that would take the window past budget is
    // refused (OverBudget). Any other check comes back as it is.
    static KyIconCheck WithinBudget(const KyIconCheck& check, qint64 spent, qint64 budget = MaxWindowPixels);

    // The icon for a command record's icon text: an empty text, or a file the
    // check refuses, gives an empty icon.
    static QIcon Load(const QString& name);

    // The icon for a name already checked: an empty icon where check refused
    // the file (a missing file is left to QIcon, which gives an empty icon).
    static QIcon Decode(const QString& name, const KyIconCheck& check);
};

// The icons of one window by their clean absolute path (however the record
// spelled it), each checked and decoded once however many actions and views
// use it, all of them within one budget of decoded pixels. It lives as a
// child of the window's top-level object and goes with it.
class KyIconCache : public QObject
{
public:
    explicit KyIconCache(QObject* parent, qint64 budget = KyIconGuard::MaxWindowPixels);
    ~KyIconCache() override;

    QIcon Icon(const QString& name);

    // The decoded pixels of the icons handed out so far.
    qint64 SpentPixels() const { return m_Spent; }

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
    QIcon Decoded(const QString& name);

    const QObject* m_Root;
    const qint64 m_Budget;
    qint64 m_Spent = 0;
    QHash<QString, QIcon> m_Icons;
    QString m_WalkDirectory; // empty: read the current directory each time
    // The last icon asked for: consecutive records mostly share one.
    QString m_LastKey;
    QIcon m_LastIcon;
};

} // namespace QtUi
} // namespace Tarvo
