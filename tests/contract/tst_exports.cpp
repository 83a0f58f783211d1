// The shared library's boundary: exactly the public classes are exported,
// with the process-wide main window pointer as data; internal classes
// (console, loops, start page, About dialog) are not.
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

class TestExports : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void exportedClassesAreExactlyThePublicOnes();
    void mainWindowPointerIsData();
    void staticAdditionsAreExported_data();
    void staticAdditionsAreExported();
    void frameWindowInstantiationIsExportedWhole_data();
    void frameWindowInstantiationIsExportedWhole();
    void internalClassesStayHidden_data();
    void internalClassesStayHidden();
    void noStandardCodeOverShellTypes();

private:
    QStringList m_Symbols;  // "type name" lines of defined dynamic symbols
};

void TestExports::initTestCase()
{
    QProcess nm;
    nm.start(QStringLiteral(VELMORA_NM), {QStringLiteral("-DC"), QStringLiteral("--defined-only"),
                                          QStringLiteral(VELMORA_SHELL_LIBRARY)});
    QVERIFY(nm.waitForFinished(60000));
    QCOMPARE(nm.exitCode(), 0);
    const QStringList lines = QString::fromLocal8Bit(nm.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        // "<address> <type> <name>"
        const int first = line.indexOf(QLatin1Char(' '));
        if (first < 0)
            continue;
        m_Symbols << line.mid(first + 1);
    }
    QVERIFY(m_Symbols.size() > 50);
}

void TestExports::exportedClassesAreExactlyThePublicOnes()
{
    // Every name of the shell's namespace up to its class: members, vtables,
    // type information, thunks and static data all name their class.
    static const QRegularExpression className(QStringLiteral("Tarvo::QtUi::((?:[A-Za-z0-9_]+)(?:<[^>]*>)?)"));
    QSet<QString> classes;
    for (const QString& symbol : m_Symbols) {
        auto matches = className.globalMatch(symbol);
        if (!matches.hasNext())
            continue;
        // The first name in the symbol is its owner (a parameter type comes later).
        classes.insert(matches.next().captured(1));
    }
    const QSet<QString> expected = {
        QStringLiteral("KyApp"),           QStringLiteral("KyEventListener"),
        QStringLiteral("KyFrameWindow<QMainWindow>"), QStringLiteral("KyWindow3d"),
        QStringLiteral("KyAction"),        QStringLiteral("KyCommandBuilder"),
        QStringLiteral("KyMainWindow"),    QStringLiteral("KyMainWindowMDI"),
        QStringLiteral("KyWaitCursor"),    QStringLiteral("KyTestCaseModel"),
        QStringLiteral("KyTestManagerPane"),
        // The opt-in additions around the window.
        QStringLiteral("KySavedLayout"),   QStringLiteral("KyShortcutEditor"),
        QStringLiteral("KyToolBarEditor"), QStringLiteral("KyRecentFiles")};
    QStringList missing = (expected - classes).values();
    QStringList extra = (classes - expected).values();
    missing.sort();
    extra.sort();
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not exported: ") + missing.join(QStringLiteral(", "))));
    QVERIFY2(extra.isEmpty(), qPrintable(QStringLiteral("exported but internal: ") + extra.join(QStringLiteral(", "))));
}

void TestExports::mainWindowPointerIsData()
{
    const QStringList found = m_Symbols.filter(QRegularExpression(QStringLiteral("^[BDbd] Tarvo::QtUi::KyMainWindow::s_MainWindow$")));
    QCOMPARE(found.size(), 1);
    QVERIFY(!m_Symbols.filter(QStringLiteral("Tarvo::QtUi::KyMainWindow::Instance()")).isEmpty());
    QVERIFY(!m_Symbols.filter(QStringLiteral("vtable for Tarvo::QtUi::KyFrameWindow<QMainWindow>")).isEmpty());
}

// Static operations added to exported classes: functions of their class, not
// virtual ones (tst_slotorder pins the virtual tables).
void TestExports::staticAdditionsAreExported_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("KyApp::PreferX11Platform") << QStringLiteral("Tarvo::QtUi::KyApp::PreferX11Platform(int, char**)");
}

void TestExports::staticAdditionsAreExported()
{
    QFETCH(QString, name);
    const QStringList found = m_Symbols.filter(QRegularExpression(QStringLiteral("^T ") + QRegularExpression::escape(name) + QLatin1Char('$')));
    QVERIFY2(found.size() == 1, qPrintable(name));
}

// Every member of the library's KyFrameWindow<QMainWindow>, each variant of
// constructor and destructor and each thunk, is a dynamic symbol: an
// application that derives from the main window links against these.
void TestExports::frameWindowInstantiationIsExportedWhole_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("count"); // how many symbols carry that name
    const QString frame = QStringLiteral("Tarvo::QtUi::KyFrameWindow<QMainWindow>");
    QTest::newRow("constructors (complete, base)") << frame + QStringLiteral("::KyFrameWindow(QWidget*)") << 2;
    QTest::newRow("destructors (deleting, complete, base)") << frame + QStringLiteral("::~KyFrameWindow()") << 3;
    QTest::newRow("GetWidget") << frame + QStringLiteral("::GetWidget()") << 1;
    QTest::newRow("destructor thunks") << QStringLiteral("non-virtual thunk to ") + frame + QStringLiteral("::~KyFrameWindow()")
                                       << 4;
    QTest::newRow("GetWidget thunk") << QStringLiteral("non-virtual thunk to ") + frame + QStringLiteral("::GetWidget()")
                                     << 1;
    QTest::newRow("vtable") << QStringLiteral("vtable for ") + frame << 1;
    QTest::newRow("typeinfo") << QStringLiteral("typeinfo for ") + frame << 1;
    QTest::newRow("typeinfo name") << QStringLiteral("typeinfo name for ") + frame << 1;
}

void TestExports::frameWindowInstantiationIsExportedWhole()
{
    QFETCH(QString, name);
    QFETCH(int, count);
    QStringList found;
    for (const QString& symbol : m_Symbols) {
        // "<type> <name>"
        if (symbol.mid(symbol.indexOf(QLatin1Char(' ')) + 1) == name)
            found << symbol;
    }
    QVERIFY2(found.size() == count, qPrintable(QStringLiteral("%1 of %2 exported:\n").arg(found.size()).arg(count)
                                               + found.join(QLatin1Char('\n'))));
}

void TestExports::internalClassesStayHidden_data()
{
    QTest::addColumn<QString>("name");
    for (const char* name : {"KyOutputDockPane", "KyEventLoopRegistry", "KyEventLoop", "KyStartPage", "KyAboutDlg",
                             "OutputDockWidget", "Ui", "KyCommandCatalog",
                             "ShortcutEditor", "ToolBarEditor", "KyIconGuard", "KyIconCache",
                             "KyCustomisationStore", "KyShortcutClashes", "KySettingsStore",
                             // The console's parts.
                             "KyConsoleHistory", "KyConsoleCompletion", "KyConsoleColours", "KyConsoleItem",
                             "KyConsoleItemDelegate", "KyConsoleLineMetrics", "KyConsoleRowSizes",
                             // The add-on classes' private parts.
                             "KyShortcutEditorPrivate", "KyToolBarEditorPrivate", "Private"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestExports::internalClassesStayHidden()
{
    QFETCH(QString, name);
    // Underscores separate names here, so that Ui_OutputDockWidget counts too.
    const QRegularExpression pattern(QStringLiteral("(^|[^A-Za-z0-9])%1([^A-Za-z0-9]|$)").arg(name));
    QStringList found;
    for (const QString& symbol : m_Symbols) {
        // Names of exported classes that merely start with this one do not count.
        if (pattern.match(symbol).hasMatch())
            found << symbol;
    }
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
}

// Code of a standard container over the shell's types (a std::map of the
// command table, say) is the library's private business: exported, it would
// stand in for an application's own copy. Qt 6's containers are std ones.
void TestExports::noStandardCodeOverShellTypes()
{
    QStringList found;
    for (const QString& symbol : m_Symbols) {
        const QString name = symbol.mid(symbol.indexOf(QLatin1Char(' ')) + 1);
        if (name.startsWith(QLatin1String("std::")) && name.contains(QLatin1String("Tarvo::")))
            found << name;
    }
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
}

QTEST_APPLESS_MAIN(TestExports)
#include "tst_exports.moc"
