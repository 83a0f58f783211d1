/*
 * Checks the recent-files list from three sides: what GetFiles returns, what is kept in the
 * settings and what a menu shows. A test builds a KyRecentFiles on one settings group, adds paths
 * under a temporary folder and compares the order. Tests with a menu hand it over with SetMenu and
 * then call Open, because the entries are brought up to date when the menu is about to show, not
 * when a file is added or deleted. The settings are shared by the whole run, so init clears them
 * before a test or data row starts.
 */
#include <KyRecentFiles.h>

#include "customisation/CustomisationSupport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using Tarvo::QtUi::KyRecentFiles;
using namespace CustomisationSupport;

namespace {

const QString Group = QStringLiteral("Recent");

// The file entries of the menu as the user sees them (the texts of the
// actions that carry a path).
QStringList MenuFiles(const QMenu* menu)
{
    QStringList files;
    for (QAction* action : menu->actions()) {
        // A file entry has its path in the action's data. Lines such as the clearing one have
        // empty data and are skipped, so they do not count as files.
        if (!action->data().toString().isEmpty())
            files << action->data().toString();
    }
    return files;
}

// The text must match in full, with its "&" marks and number, as in "&2 older.stl". The result is
// null when no action has that text.
QAction* ActionNamed(const QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

void Open(QMenu* menu)
{
    // Calling the signal by name runs the connected slots without putting up a real popup, which
    // would take the keyboard and mouse.
    QMetaObject::invokeMethod(menu, "aboutToShow");
}

} // namespace

class TestRecentFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void mostRecentFirstOnce_data();
    void mostRecentFirstOnce();
    void bound();
    void longKeptListIsCutFirst();
    void keptAcrossInstances();
    void missingFilesLeaveWhenTheMenuOpens();
    void menuEntries();
    void choosingAFile();
    void clearMenu();

private:
    QString Make(const QString& name);
    QTemporaryDir m_Settings;
    QTemporaryDir m_Files;
};

void TestRecentFiles::initTestCase()
{
    QVERIFY(m_Settings.isValid());
    QVERIFY(m_Files.isValid());
    // Reached only when both folders exist, because a failed QVERIFY leaves the method.
    UseSettingsIn(m_Settings);
}

void TestRecentFiles::init()
{
    // Qt Test calls this before each test function and each data row. A list left by an earlier
    // one would change the sizes and orders compared below.
    ClearSettings();
}

QString TestRecentFiles::Make(const QString& name)
{
    const QString path = m_Files.filePath(name);
    // Names such as "a/part.stl" need their folder first, since opening a file for writing does
    // not create folders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write("solid x\nendsolid x\n");
    // The path is returned as it was built, so tests can compare it with what the list gives back.
    // A file that cannot be opened gives an empty string instead.
    return path;
}

void TestRecentFiles::mostRecentFirstOnce_data()
{
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("newest first") << QStringList({"a", "b", "c"}) << QStringList({"c", "b", "a"});
    QTest::newRow("again moves to the front") << QStringList({"a", "b", "c", "a"}) << QStringList({"a", "c", "b"});
    // Traced: "a" gives [a], "sub/../b" is cleaned to b and gives [b, a], and "./a" is recognised
    // as a and moves to the front, giving [a, b].
    QTest::newRow("same file by another path") << QStringList({"a", "sub/../b", "./a"}) << QStringList({"a", "b"});
    QTest::newRow("empty path ignored") << QStringList({"a", ""}) << QStringList({"a"});
}

void TestRecentFiles::mostRecentFirstOnce()
{
    QFETCH(QStringList, added);
    QFETCH(QStringList, expected);
    KyRecentFiles recent(Group);
    // The path is joined by hand so that "sub/../b" reaches AddRecentFile with its dots. None of
    // these files exists: neither adding nor GetFiles depends on the file being there.
    for (const QString& name : added)
        recent.AddRecentFile(name.isEmpty() ? QString() : m_Files.path() + QLatin1Char('/') + name);
    QStringList files;
    for (const QString& name : expected)
        files << QDir::cleanPath(m_Files.filePath(name));
    QCOMPARE(recent.GetFiles(), files);
}

void TestRecentFiles::bound()
{
    KyRecentFiles recent(Group);
    QCOMPARE(recent.GetMaximum(), 10);
    // Twelve files f0 to f11 go into a list of ten, so f0 and f1 fall off the end: f11 is first
    // and f2 is last.
    for (int i = 0; i < 12; ++i)
        recent.AddRecentFile(m_Files.filePath(QStringLiteral("f%1").arg(i)));
    QCOMPARE(recent.GetFiles().size(), 10);
    QCOMPARE(recent.GetFiles().first(), m_Files.filePath(QStringLiteral("f11")));
    QCOMPARE(recent.GetFiles().last(), m_Files.filePath(QStringLiteral("f2")));
    // A smaller bound drops the oldest at once; a bound below one is one.
    recent.SetMaximum(3);
    QCOMPARE(recent.GetFiles(), QStringList({m_Files.filePath("f11"), m_Files.filePath("f10"), m_Files.filePath("f9")}));
    // The smaller bound reaches the settings at once, without waiting for the next added file.
    QCOMPARE(KeptList(Group + QStringLiteral("/RecentFiles")).size(), 3);
    recent.SetMaximum(0);
    QCOMPARE(recent.GetMaximum(), 1);
    QCOMPARE(recent.GetFiles(), QStringList({m_Files.filePath("f11")}));
}

void TestRecentFiles::longKeptListIsCutFirst()
{
    // 80,000 entries kept by hand, each file twice in a row: the list is cut
    // to the maximum before repeats are removed, so each menu opening costs
    // what ten entries cost (the repeats among the ten leave five).
    QStringList kept;
    // The list reads f0, f0, f1, f1 and so on. Its first ten entries are f0 to f4 twice each.
    // Removing repeats before cutting would leave f0 to f9 instead, which the comparisons below
    // would catch.
    for (int i = 0; i < 40000; ++i)
        kept << m_Files.filePath(QStringLiteral("f%1").arg(i)) << m_Files.filePath(QStringLiteral("f%1").arg(i));
    SetKeptList(Group + QStringLiteral("/RecentFiles"), kept);
    KyRecentFiles recent(Group);
    const QStringList files = recent.GetFiles();
    QCOMPARE(files.size(), KyRecentFiles::DefaultMaximum / 2);
    QCOMPARE(files.first(), m_Files.filePath(QStringLiteral("f0")));
    QCOMPARE(files.last(), m_Files.filePath(QStringLiteral("f4")));
    // The next change keeps the cut list only.
    recent.AddRecentFile(m_Files.filePath(QStringLiteral("new")));
    // The new file and the five left after the cut make six; the rest of the 80,000 entries are
    // gone from the settings.
    QCOMPARE(KeptList(Group + QStringLiteral("/RecentFiles")).size(), 6);
}

void TestRecentFiles::keptAcrossInstances()
{
    {
        KyRecentFiles recent(Group);
        recent.AddRecentFile(m_Files.filePath("one"));
        recent.AddRecentFile(m_Files.filePath("two"));
    }
    // A fresh object has only the settings to read from, so the order must have been written by
    // the one destroyed above.
    KyRecentFiles recent(Group);
    QCOMPARE(recent.GetFiles(), QStringList({m_Files.filePath("two"), m_Files.filePath("one")}));
    // Another group is another list.
    QCOMPARE(KyRecentFiles(QStringLiteral("Other")).GetFiles(), QStringList());
}

void TestRecentFiles::missingFilesLeaveWhenTheMenuOpens()
{
    const QString kept = Make(QStringLiteral("kept.stl"));
    const QString gone = Make(QStringLiteral("gone.stl"));
    const QString folder = m_Files.filePath(QStringLiteral("folder"));
    QVERIFY(QDir().mkpath(folder));
    KyRecentFiles recent(Group);
    recent.AddRecentFile(kept);
    recent.AddRecentFile(gone);
    recent.AddRecentFile(folder);  // a folder is not a file to open
    QMenu menu;
    recent.SetMenu(&menu);
    // Removed after SetMenu, so that only the opening of the menu can notice it.
    QVERIFY(QFile::remove(gone));
    // Still listed until the menu opens.
    QCOMPARE(recent.GetFiles().size(), 3);
    Open(&menu);
    QCOMPARE(MenuFiles(&menu), QStringList({kept}));
    QCOMPARE(recent.GetFiles(), QStringList({kept}));
    // GetFiles does not look at the disk, so a new object showing one file proves that the other
    // two were removed from the settings as well.
    QCOMPARE(KyRecentFiles(Group).GetFiles(), QStringList({kept}));
}

void TestRecentFiles::menuEntries()
{
    // The menu is declared first and so outlives the list here, the reverse of the other tests
    // that call SetMenu.
    QMenu menu(QStringLiteral("Open &Recent"));
    KyRecentFiles recent(Group);
    recent.SetMenu(&menu);
    Open(&menu);
    // Empty: one disabled line.
    QCOMPARE(menu.actions().size(), 1);
    QVERIFY(!menu.actions().first()->isEnabled());

    // Two files named part.stl in different folders make the names clash; "R&D.stl" has a mark
    // that a menu would take for a mnemonic.
    const QString first = Make(QStringLiteral("a/part.stl"));
    const QString second = Make(QStringLiteral("b/part.stl"));
    const QString third = Make(QStringLiteral("R&D.stl"));
    recent.AddRecentFile(first);
    recent.AddRecentFile(second);
    recent.AddRecentFile(third);
    Open(&menu);
    QCOMPARE(MenuFiles(&menu), QStringList({third, second, first}));
    // Numbered, with "&" shown as it is; names two files share show their paths.
    QVERIFY(ActionNamed(&menu, QStringLiteral("&1 R&&D.stl")));
    QVERIFY(ActionNamed(&menu, QStringLiteral("&2 ") + QDir::toNativeSeparators(second)));
    QVERIFY(ActionNamed(&menu, QStringLiteral("&3 ") + QDir::toNativeSeparators(first)));
    // The status tip gives the path with the platform's separators, while the action's data has it
    // with "/".
    QCOMPARE(ActionNamed(&menu, QStringLiteral("&1 R&&D.stl"))->statusTip(), QDir::toNativeSeparators(third));
    QVERIFY(menu.actions().last()->text().contains(QStringLiteral("Clear")));
    // The menu stays the application's.
    QCOMPARE(menu.title(), QStringLiteral("Open &Recent"));
    QCOMPARE(recent.GetMenu(), &menu);
}

void TestRecentFiles::choosingAFile()
{
    const QString older = Make(QStringLiteral("older.stl"));
    const QString newer = Make(QStringLiteral("newer.stl"));
    KyRecentFiles recent(Group);
    recent.AddRecentFile(older);
    recent.AddRecentFile(newer);
    QMenu menu;
    recent.SetMenu(&menu);
    // The spy must be connected before the trigger, or the signal would be missed.
    QSignalSpy chosen(&recent, SIGNAL(RecentFileChosen(const QString&)));
    Open(&menu);
    // The newest file is number 1, so the older one is number 2. Choosing it reports its path and
    // moves it to the front.
    ActionNamed(&menu, QStringLiteral("&2 older.stl"))->trigger();
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.first().first().toString(), older);
    QCOMPARE(recent.GetFiles(), QStringList({older, newer}));

    // A file removed while the menu is open is dropped, not offered.
    Open(&menu);
    // After the choice above the newer file is second. It is deleted after Open, so its entry is
    // still in the menu and only the trigger can find it missing.
    QVERIFY(QFile::remove(newer));
    ActionNamed(&menu, QStringLiteral("&2 newer.stl"))->trigger();
    // The count stays at one from the first choice: no signal goes out for the missing file, and
    // it leaves the list.
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(recent.GetFiles(), QStringList({older}));
}

void TestRecentFiles::clearMenu()
{
    KyRecentFiles recent(Group);
    recent.AddRecentFile(Make(QStringLiteral("x.stl")));
    QMenu menu;
    recent.SetMenu(&menu);
    Open(&menu);
    menu.actions().last()->trigger();
    QCOMPARE(recent.GetFiles(), QStringList());
    // The whole key is gone, which is not the same as keeping an empty list.
    QCOMPARE(KeptText(Group + QStringLiteral("/RecentFiles")), QStringLiteral("<none>"));
    Open(&menu);
    QCOMPARE(MenuFiles(&menu), QStringList());
}

QTEST_MAIN(TestRecentFiles)
#include "tst_recentfiles.moc"
