// The German translation compiled from translations/VelmoraQt_de.ts: the
// shell's windows show its texts once it is installed, and it has a finished
// translation for every text that lupdate extracts from the library.

#include <KyMainWindow.h>
#include <KyMainWindowMDI.h>
#include <KyTestCaseModel.h>
#include <KyTestManagerPane.h>

#include "support/EchoTranslator.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTranslator>
#include <QXmlStreamReader>

using Tarvo::QtUi::KyMainWindow;
using Tarvo::QtUi::KyMainWindowMDI;
using Tarvo::QtUi::KyTestCaseModel;
using Tarvo::QtUi::KyTestManagerPane;

// A class's static trUtf8 (Qt 5's from Q_OBJECT, the library's own on Qt 6).
using TrFunction = QString (*)(const char*, const char*, int);
// The data table of trUtf8TranslatesInTheClassContext stores the function pointer in a QVariant,
// so its type must be known to Qt's meta-type system. The macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(TrFunction)

namespace {

// One entry of a .ts file. Context and source together are the key that
// everyLibraryTextIsTranslated looks entries up by; finished is true only for a non-empty
// translation without a type attribute.
struct Message
{
    QString context;
    QString source;
    bool finished = false;
    QString translation;
};

// Reads the messages of a .ts file; numerus forms count as one message.
QList<Message> ReadTs(const QString& path, QString& error)
{
    // error is written only on failure and never cleared here, so the caller must pass in an empty
    // string. After an XML fault the messages read before it are still returned, so the caller has
    // to test error and not the size of the list.
    QList<Message> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return messages;
    }
    QXmlStreamReader xml(&file);
    QString context;
    Message current;
    // Relies on the order of elements in a .ts file: a context's name comes before its messages,
    // and source comes before translation. The context therefore carries over from one message to
    // the next, while current starts afresh at each message.
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            current = Message();
            current.context = context;
        } else if (xml.name() == QLatin1String("source")) {
            current.source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            // A plural message holds its texts in child elements. Without IncludeChildElements the
            // reader would raise an error at the first of them; with it their texts are joined
            // into one string.
            current.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            // A type such as "unfinished" marks an entry that is not ready for use, even when it
            // already has a text.
            current.finished = type.isEmpty() && !current.translation.isEmpty();
            // The translation element completes the entry, so a message without one is not listed.
            messages.append(current);
        }
    }
    if (xml.hasError())
        error = xml.errorString();
    return messages;
}

// The command file of the fixtures, as a path relative to the application
// directory: that is how the main window names it.
QString FixtureRelativeToApp(const QString& name)
{
    return QDir(QCoreApplication::applicationDirPath())
        .relativeFilePath(QStringLiteral(VELMORA_FIXTURES_DIR "/uicheck/") + name);
}

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void consoleIsTranslated();
    void windowMenuIsTranslated();
    void fixedTextsStayEnglish();
    void everyLibraryTextIsTranslated();
    void trUtf8TranslatesInTheClassContext_data();
    void trUtf8TranslatesInTheClassContext();

private:
    // installTranslator does not take ownership, so the translator is a member and lives through
    // all the tests.
    QTranslator m_Translator;
};

// Runs once before the tests, so the translator is in place before a window is built and asks for
// its texts. If loading or installing fails, QtTest runs none of the test functions.
void TestTranslations::initTestCase()
{
    QVERIFY2(m_Translator.load(QStringLiteral(VELMORA_QM_FILE)), VELMORA_QM_FILE);
    QVERIFY(QCoreApplication::installTranslator(&m_Translator));
}

void TestTranslations::cleanupTestCase()
{
    QCoreApplication::removeTranslator(&m_Translator);
}

void TestTranslations::consoleIsTranslated()
{
    KyMainWindow window;
    window.InitializeWindow(QStringLiteral("Test"), FixtureRelativeToApp(QStringLiteral("clean.xml")));

    auto* console = window.findChild<QDockWidget*>(QStringLiteral("OutputDockWidget"));
    QVERIFY(console);
    // The form's title replaces the class's own "Console".
    QCOMPARE(console->windowTitle(), QStringLiteral("Ausgabe"));
    // QDockWidget keeps this action's text equal to its window title, so the entry that shows or
    // hides the console is translated with it.
    QCOMPARE(console->toggleViewAction()->text(), QStringLiteral("Ausgabe"));

    auto* label = console->findChild<QLabel*>(QStringLiteral("label"));
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("Eingabe:"));
    auto* execute = console->findChild<QToolButton*>(QStringLiteral("execCommand"));
    QVERIFY(execute);
    QCOMPARE(execute->toolTip(), QStringLiteral("Ausführen"));
    QCOMPARE(execute->statusTip(), QStringLiteral("Den Befehl ausführen."));
}

void TestTranslations::windowMenuIsTranslated()
{
    KyMainWindow window;
    window.InitializeWindow(QStringLiteral("Test"), FixtureRelativeToApp(QStringLiteral("clean.xml")));

    QStringList titles;
    for (QAction* action : window.menuBar()->actions())
        titles.append(action->text());
    QVERIFY2(titles.contains(QStringLiteral("&Fenster")), qPrintable(titles.join(QStringLiteral(" | "))));
    // The English title must be gone as well, which also catches a second, untranslated menu
    // beside the German one.
    QVERIFY(!titles.contains(QStringLiteral("&Window")));
}

void TestTranslations::fixedTextsStayEnglish()
{
    // The position label starts with a fixed, untranslated text.
    KyMainWindow window;
    window.InitializeWindow(QStringLiteral("Test"), FixtureRelativeToApp(QStringLiteral("clean.xml")));
    QStringList texts;
    for (QLabel* label : window.findChildren<QLabel*>())
        texts.append(label->text());
    QVERIFY2(texts.contains(QStringLiteral("X:0, Y:0, Z:0")), qPrintable(texts.join(QStringLiteral(" | "))));
}

void TestTranslations::everyLibraryTextIsTranslated()
{
    QString error;
    const QList<Message> committed = ReadTs(QStringLiteral(VELMORA_TS_FILE), error);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    // Extract the library's texts afresh, as the velmora_lupdate target does.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The file does not exist yet, so lupdate has no older entries to merge and writes only what
    // it finds in src and include.
    const QString fresh = dir.filePath(QStringLiteral("VelmoraQt_de.ts"));
    QProcess lupdate;
    lupdate.setWorkingDirectory(QStringLiteral(VELMORA_SOURCE_DIR));
    lupdate.start(QStringLiteral(VELMORA_LUPDATE),
                  {QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                   QStringLiteral(VELMORA_SOURCE_DIR "/src"), QStringLiteral(VELMORA_SOURCE_DIR "/include"),
                   QStringLiteral("-ts"), fresh});
    // False both when lupdate cannot be started and when it runs longer than two minutes.
    QVERIFY(lupdate.waitForFinished(120000));
    QCOMPARE(lupdate.exitCode(), 0);

    const QList<Message> extracted = ReadTs(fresh, error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Without this check an empty extraction would leave nothing to look up, and the test would
    // pass without having compared a single text.
    QVERIFY2(!extracted.isEmpty(), "lupdate found no texts in the library");

    QStringList missing;
    // The comparison goes one way: each extracted text needs a finished entry in the committed
    // file, but committed entries that are no longer extracted are not reported.
    for (const Message& wanted : extracted) {
        bool found = false;
        for (const Message& have : committed) {
            if (have.context == wanted.context && have.source == wanted.source && have.finished) {
                found = true;
                break;
            }
        }
        if (!found)
            missing.append(wanted.context + QStringLiteral(": ") + wanted.source);
    }
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("no finished German translation for:\n  ")
                                           + missing.join(QStringLiteral("\n  "))
                                           + QStringLiteral("\nrun the velmora_lupdate target and translate them")));
}

// Callers written for Qt 5 call trUtf8 on these classes: it translates as tr
// does, in the class's own context, with the plural count filled in, on Qt 5
// and on Qt 6 alike.
void TestTranslations::trUtf8TranslatesInTheClassContext_data()
{
    QTest::addColumn<TrFunction>("trUtf8");
    QTest::addColumn<QByteArray>("context");
    // Qt 5 marks trUtf8 as deprecated; the warning is silenced for these rows only.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QTest::newRow("KyMainWindow") << TrFunction(&KyMainWindow::trUtf8) << QByteArray("Tarvo::QtUi::KyMainWindow");
    QTest::newRow("KyMainWindowMDI") << TrFunction(&KyMainWindowMDI::trUtf8)
                                     << QByteArray("Tarvo::QtUi::KyMainWindowMDI");
    QTest::newRow("KyTestCaseModel") << TrFunction(&KyTestCaseModel::trUtf8)
                                     << QByteArray("Tarvo::QtUi::KyTestCaseModel");
    QTest::newRow("KyTestManagerPane") << TrFunction(&KyTestManagerPane::trUtf8)
                                       << QByteArray("Tarvo::QtUi::KyTestManagerPane");
    QT_WARNING_POP
}

void TestTranslations::trUtf8TranslatesInTheClassContext()
{
    QFETCH(TrFunction, trUtf8);
    QFETCH(QByteArray, context);
    // The German translator is still installed here, yet the marked text is expected and not
    // "&Fenster". The echo must stay alive until the last comparison, though it is not used by
    // name again.
    const EchoTranslator echo;
    QCOMPARE(trUtf8("&Window", nullptr, -1), EchoTranslator::Marked(context.constData(), QStringLiteral("&Window")));
    // The count replaces %n, so "%n views" with 3 becomes "3 views"; the -1 in the other calls
    // means that there is no count.
    QCOMPARE(trUtf8("%n views", "plural", 3), EchoTranslator::Marked(context.constData(), QStringLiteral("3 views")));
    QCOMPARE(trUtf8("&Window", nullptr, -1), QCoreApplication::translate(context.constData(), "&Window"));
}

// The tests build widgets, so they need the QApplication that this macro creates when widgets are
// linked in.
QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
