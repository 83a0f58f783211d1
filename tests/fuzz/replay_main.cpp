// Runs a fuzz target's seed corpus and the inputs that once found faults
// through the same code as the fuzzer, in the ordinary builds (no libFuzzer
// needed). The folders to replay are the arguments.
#include "FuzzTarget.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QStringList folders;
    for (int index = 1; index < argc; ++index)
        folders.append(QString::fromLocal8Bit(argv[index]));
    FuzzInitialize(&argc, &argv);
    int inputs = 0;
    for (const QString& folder : folders) {
        const QDir dir(folder);
        if (!dir.exists()) {
            std::fprintf(stderr, "no folder %s\n", qPrintable(folder));
            return 1;
        }
        for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
            QFile file(dir.filePath(name));
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(file.fileName()));
                return 1;
            }
            const QByteArray bytes = file.readAll();
            std::fprintf(stderr, "input %s (%d bytes)\n", qPrintable(name), static_cast<int>(bytes.size()));
            FuzzOneInput(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
            ++inputs;
        }
    }
    if (inputs == 0) {
        std::fprintf(stderr, "no inputs found\n");
        return 1;
    }
    std::printf("%d passed, 0 failed\n", inputs);
    return 0;
}
