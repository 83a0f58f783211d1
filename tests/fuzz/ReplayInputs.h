#pragma once

// Runs every file of the fuzz folders through a fuzz target's per-input code,
// as an ordinary test in every build (no libFuzzer needed).

#include <QDir>
#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <initializer_list>

inline int ReplayInputs(std::initializer_list<const char*> folders, void (*run)(const std::uint8_t*, std::size_t))
{
    int inputs = 0;
    for (const char* folder : folders) {
        const QDir dir(QString::fromUtf8(folder));
        for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
            QFile file(dir.filePath(name));
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(file.fileName()));
                return 1;
            }
            const QByteArray bytes = file.readAll();
            std::fprintf(stderr, "input %s (%d bytes)\n", qPrintable(name), static_cast<int>(bytes.size()));
            run(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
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
