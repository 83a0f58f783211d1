// velmora-uicheck FILE...: checks user-interface command files the way the
// shell loads them. Prints one line per problem, "file:line: message", on
// standard output. Exit status: 0 clean, 1 problems found, 2 a file could not
// be read (missing, not a regular file, no permission) or the command line
// is wrong.

#include "KyUiChecker.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

using Tarvo::QtUi::KyUiChecker;
using Tarvo::QtUi::KyUiFinding;

namespace {

// Qt's own warnings about files it cannot read (icons, mostly) repeat what
// the checker reports with file and line; only real errors get through.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        QTextStream(stderr) << message << '\n';
}

} // namespace

int main(int argc, char* argv[])
{
    qInstallMessageHandler(QuietMessages);
    // Icons are loaded as the shell loads them, which needs a GUI application;
    // the checker never shows a window, so it needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velmora-uicheck"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Checks user-interface command files before they ship: every problem is printed\n"
        "as file:line: message. Exit status 0 when clean, 1 with problems, 2 when a file\n"
        "cannot be read or the command line is wrong."));
    parser.addHelpOption();
    QCommandLineOption workdir(QStringList{QStringLiteral("w"), QStringLiteral("workdir")},
                               QStringLiteral("Resolve relative icon paths against <dir>, the folder the "
                                              "application is started from (default: the current folder)."),
                               QStringLiteral("dir"));
    parser.addOption(workdir);
    QCommandLineOption qrc(QStringList{QStringLiteral("r"), QStringLiteral("qrc")},
                           QStringLiteral("Check \":/...\" icon paths also against the application's resource "
                                          "list <file.qrc> (may be given more than once)."),
                           QStringLiteral("file.qrc"));
    parser.addOption(qrc);
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("Command files to check."),
                                 QStringLiteral("file..."));
    // A wrong command line is told apart from a file with problems (status 1).
    if (!parser.parse(QCoreApplication::arguments())) {
        QTextStream(stderr) << "velmora-uicheck: " << parser.errorText() << "\n\n" << parser.helpText();
        return 2;
    }
    parser.process(app); // --help, --help-all

    const QStringList files = parser.positionalArguments();
    if (files.isEmpty()) {
        QTextStream(stderr) << parser.helpText();
        return 2;
    }

    QTextStream out(stdout);
    KyUiChecker checker(parser.value(workdir));
    for (const QString& list : parser.values(qrc)) {
        QString error;
        if (!checker.AddResourceList(list, error)) {
            QTextStream(stderr) << list << ": cannot be read: " << error << '\n';
            return 2;
        }
    }
    int status = KyUiChecker::Clean;
    for (const QString& file : files) {
        QList<KyUiFinding> findings;
        const KyUiChecker::Result result = checker.Check(file, findings);
        for (const KyUiFinding& finding : findings) {
            if (finding.line > 0 || finding.numbered)
                out << file << ':' << finding.line << ": " << finding.message << '\n';
            else
                out << file << ": " << finding.message << '\n';
        }
        status = qMax(status, static_cast<int>(result));
    }
    out.flush();
    if (checker.UnlistedResourceIcons() > 0) {
        // Said once for the whole run, not once per icon: the application's
        // own resources are not in the library's bundle.
        const int count = checker.UnlistedResourceIcons();
        QTextStream(stderr) << "velmora-uicheck: note: " << count
                            << (count == 1 ? " resource icon path (\":/...\") was" : " resource icon paths (\":/...\") were")
                            << " looked up in the library's own resources only; name the application's resource "
                               "list with --qrc FILE.qrc to check them against it\n";
    }
    return status;
}
