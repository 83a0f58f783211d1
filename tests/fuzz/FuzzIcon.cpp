// Takes each input as an icon file of any format (the file has no suffix,
// so that its bytes alone decide the format) and checks it with the icon
// guard. What the guard passes is then decoded as QIcon decodes it, every
// image of the file, and must allocate no more pixels than the guard
// counted; inputs the guard counts as large are not decoded, to keep every
// run fast.
#include "FuzzTarget.h"

#include "commands/KyIconGuard.h"
#include "commands/KyImageHeader.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

using Tarvo::QtUi::KyIconCheck;
using Tarvo::QtUi::KyIconGuard;

namespace {

QGuiApplication* g_App = nullptr;
QTemporaryDir* g_Dir = nullptr;
const qint64 DecodedAtMost = 256 * 256;

[[noreturn]] void Inconsistent(const char* what, qint64 counted, qint64 decoded)
{
    std::fprintf(stderr, "fuzz_icon: inconsistency: %s (counted %lld pixels, decoded %lld)\n", what,
                 static_cast<long long>(counted), static_cast<long long>(decoded));
    std::abort();
}

// The pixels of every image the reader decodes, read as QIcon reads a file:
// an icon file entry by entry (its reader gives the current entry again and
// again), any other file image after image until the reader has no more.
qint64 DecodedPixels(const QString& path)
{
    QImageReader reader(path);
    const bool entries = reader.format() == "ico";
    const int count = entries ? reader.imageCount() : KyIconGuard::MaxImages + 1;
    qint64 pixels = 0;
    QImage image;
    for (int index = 0; index < count; ++index) {
        if (entries && !reader.jumpToImage(index))
            break;
        if (!reader.read(&image))
            break;
        pixels += static_cast<qint64>(image.width()) * image.height();
    }
    return pixels;
}

} // namespace

void FuzzInitialize(int* argc, char*** argv)
{
    if (g_App)
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The decoders' warnings about damaged data, one or more per input, are
    // no findings and would cost more than the input itself.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    g_App = new QGuiApplication(*argc, *argv);
    g_Dir = new QTemporaryDir();
    if (!g_Dir->isValid())
        Inconsistent("no temporary folder", 0, 0);
}

void FuzzOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    // The header reading on its own, as the guard calls it.
    const Tarvo::QtUi::KyImageHeader header = Tarvo::QtUi::KyImageHeader::Of(bytes, KyIconGuard::MaxImages);
    if (header.images.size() > KyIconGuard::MaxImages + 1)
        Inconsistent("the header reading went past its limit of images", header.images.size(), 0);

    const QString path = g_Dir->filePath(QStringLiteral("icon"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            Inconsistent("cannot write the input file", 0, 0);
    }
    const KyIconCheck check = KyIconGuard::Check(path);
    if (check.IsUsable() != check.reason.isEmpty())
        Inconsistent("a verdict and its reason disagree", check.pixels, 0);
    if (!check.IsUsable() || check.pixels == 0 || check.pixels > DecodedAtMost)
        return;
    const qint64 decoded = DecodedPixels(path);
    if (decoded > check.pixels)
        Inconsistent("decoding allocated more pixels than the guard counted", check.pixels, decoded);
}
