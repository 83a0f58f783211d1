#pragma once

// The local 8-bit encoding in tests. Qt 5 lets a test set it (a Latin-1
// locale, say); Qt 6 has no such setting: on Unix it is always UTF-8, so the
// cases that need another encoding are skipped there with this reason.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
#include <QTextCodec>
#endif

namespace TestSupport {

constexpr bool CanSetLocalEncoding = QT_VERSION < QT_VERSION_CHECK(6, 0, 0);
constexpr const char* LocalEncodingFixed =
    "Qt 6 keeps the local 8-bit encoding at UTF-8 on Unix; it cannot be set to another";

// True when the local 8-bit encoding is UTF-8, whatever Qt version tells it.
inline bool LocalEncodingIsUtf8()
{
    return QString::fromUtf8("\xc3\xa4\xd0\x9a").toLocal8Bit() == QByteArray("\xc3\xa4\xd0\x9a");
}

// Sets the local 8-bit encoding for one scope; the system's comes back after
// it. Only where CanSetLocalEncoding (on Qt 6 it does nothing).
class ScopedLocalEncoding
{
public:
    explicit ScopedLocalEncoding(const QByteArray& name)
    {
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
        QTextCodec::setCodecForLocale(QTextCodec::codecForName(name));
#else
        Q_UNUSED(name);
#endif
    }
    ~ScopedLocalEncoding()
    {
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
        QTextCodec::setCodecForLocale(nullptr);
#endif
    }
    ScopedLocalEncoding(const ScopedLocalEncoding&) = delete;
    ScopedLocalEncoding& operator=(const ScopedLocalEncoding&) = delete;
};

} // namespace TestSupport
