// Cost of checking a command file with velmora-uicheck's checker, per record,
// at 1,000, 10,000 and 100,000 records, against the platform reading the same
// file (the floor: the checker reads it that way first). The checker's cost
// per record must not grow with the file: the last line gives the cost per
// record of the largest file over that of the smallest.
#include "KyUiChecker.h"

#include <VelmoraAPI/UiCommandManager.h>

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using Tarvo::QtUi::KyUiChecker;
using Tarvo::QtUi::KyUiFinding;

namespace {

// Every record has an icon of the library's bundle, every third a sequence
// of four keys, every fifth a toolbar; twenty menus. The file is clean.
bool WriteCommandFile(const QString& path, int count)
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<UiCommands>\n"
                      "  <ToolBar Name=\"Standard\" Orientation=\"Horizontal\"/>\n";
    const char* letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (int index = 0; index < count; ++index) {
        QByteArray shortcut;
        if (index % 3 == 0) {
            const int k = index / 3;
            shortcut = QByteArray(" ShortCut=\"Ctrl+") + letters[k / 17576 % 26] + ", Ctrl+" + letters[k / 676 % 26]
                       + ", Ctrl+" + letters[k / 26 % 26] + ", Ctrl+" + letters[k % 26] + '"';
        }
        text += "  <Command Id=\"Command" + QByteArray::number(index) + "\" UiName=\"Command "
                + QByteArray::number(index) + "\" Tooltip=\"Runs command " + QByteArray::number(index)
                + "\" Icon=\":/res/view/TopView.png\"" + shortcut + " MenuBar=\"&amp;Menu"
                + QByteArray::number(index % 20) + '"' + (index % 5 == 0 ? " ToolBar=\"Standard\"" : "") + "/>\n";
    }
    const char* views[][2] = {{"TopView", "TopView"},     {"BottomView", "BottomView"}, {"FrontView", "FrontView"},
                              {"BackView", "BackView"},   {"RightView", "RightView"},   {"LeftView", "LeftView"},
                              {"IsoView", "View3d"},      {"ZoomToFit", "ZoomToFit"},   {"ZoomByRect", "ZoomToRect"},
                              {"Pick", "pick"}};
    for (const auto& view : views)
        text += QByteArray("  <Command Id=\"") + view[0] + "\" UiName=\"" + view[0] + "\" Icon=\":/res/view/" + view[1]
                + ".png\"/>\n";
    text += "</UiCommands>\n";
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

double MedianMs(int repeats, const std::function<void()>& work)
{
    std::vector<double> times;
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;

    double firstPerRecord = 0, lastPerRecord = 0;
    int firstCount = 0, lastCount = 0;
    for (int count : {1000, 10000, 100000}) {
        const QString path = dir.filePath(QStringLiteral("commands-%1.xml").arg(count));
        if (!WriteCommandFile(path, count)) {
            std::fprintf(stderr, "bench_uicheck: cannot write the command file\n");
            return 1;
        }
        KyUiChecker checker;
        QList<KyUiFinding> findings;
        if (checker.Check(path, findings) != KyUiChecker::Clean) {
            std::fprintf(stderr, "bench_uicheck: the generated file is not clean (%s)\n",
                         findings.isEmpty() ? "" : qPrintable(findings.first().message));
            return 1;
        }
        const std::string file = path.toStdString();
        const int repeats = count >= 100000 ? 3 : count >= 10000 ? 5 : 9;
        double checkMs = 0, readMs = 0;
        // Interleaved rounds, so that a slow phase of the machine hits both.
        for (int round = 0; round < 2; ++round) {
            checkMs += MedianMs(repeats, [&] {
                KyUiChecker fresh;
                QList<KyUiFinding> found;
                fresh.Check(path, found);
            });
            readMs += MedianMs(repeats, [&] {
                Tarvo::API::UiCommandManager manager;
                manager.LoadFromFile(file);
            });
        }
        checkMs /= 2;
        readMs /= 2;
        const double perRecordUs = checkMs * 1000.0 / count;
        std::printf("uicheck (%d records): check %.2f ms (%.2f us per record), platform read alone %.2f ms, "
                    "ratio %.2f\n",
                    count, checkMs, perRecordUs, readMs, checkMs / readMs);
        std::fflush(stdout);
        if (firstCount == 0) {
            firstCount = count;
            firstPerRecord = perRecordUs;
        }
        lastCount = count;
        lastPerRecord = perRecordUs;
    }
    std::printf("uicheck growth: cost per record at %d records over the cost per record at %d records, ratio %.2f\n",
                lastCount, firstCount, lastPerRecord / firstPerRecord);
    return 0;
}
