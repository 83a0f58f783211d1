/*
 * Loads fixture XML files through KyCommandBuilder and compares the menus, toolbars and actions
 * that result. BuilderWindow logs each request the builder makes and passes it on to the real main
 * window unless told to refuse it, so tests see both what was asked for and what was built. The
 * builder is given no window: it works on the one KyMainWindow::Instance() names, so a window has
 * to exist before a load. Entries and MenuTitles turn widgets into string lists, which makes
 * order, separators and repeats comparable at once.
 */
#include <KyAction.h>
#include <KyCommandBuilder.h>
#include <KyMainWindow.h>

#include "mainwindow/TestSupport.h"

#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTranslator>
#include <QtTest>

using Tarvo::QtUi::KyAction;
using Tarvo::QtUi::KyCommandBuilder;
using Tarvo::QtUi::KyMainWindow;
using TestSupport::FixturePath;

namespace {

// Records what the builder asks of the main window; can refuse names.
class BuilderWindow : public TestSupport::RecordingWindow
{
public:
    // Refused requests are logged too, so a test can tell a remembered refusal from a repeated
    // request.
    QStringList menuRequests;
    QStringList toolBarRequests;   // "name|orientation|area"
    // Titles that AddMenu answers with null. The match is exact, including case and the "&". Fill
    // it before the load, as the load makes the requests.
    QStringList refusedMenus;
    QStringList refusedToolBars;

    // The qualified call to the base class does the real work; an unqualified one would call this
    // override again.
    QMenu* AddMenu(const QString& title) override
    {
        menuRequests << title;
        return refusedMenus.contains(title) ? nullptr : KyMainWindow::AddMenu(title);
    }
    QToolBar* AddToolBar(const QString& name, Qt::Orientation orientation, Qt::ToolBarArea area) override
    {
        // The enums are logged as numbers: Qt::Horizontal is 1 and Qt::TopToolBarArea is 4, so a
        // horizontal toolbar "Main" at the top gives "Main|1|4".
        toolBarRequests << QStringLiteral("%1|%2|%3").arg(name).arg(int(orientation)).arg(int(area));
        return refusedToolBars.contains(name) ? nullptr : KyMainWindow::AddToolBar(name, orientation, area);
    }
};

// Finds a menu by its raw title, so the "&" mnemonic mark belongs to the argument. The first match
// wins, and the result is null when no menu has the title.
QMenu* MenuNamed(QMainWindow& window, const QString& title)
{
    for (QAction* action : window.menuBar()->actions()) {
        if (action->menu() && action->text() == title)
            return action->menu();
    }
    return nullptr;
}

// The entries of a menu or toolbar: command ids, "-" for separators.
QStringList Entries(const QWidget* widget)
{
    // The brackets keep commands apart from separators: an empty id gives "[]" and the id "--"
    // gives "[--]", while a separator gives a bare "-". Actions of other kinds appear by their
    // text. The widget must not be null.
    QStringList result;
    for (QAction* action : widget->actions()) {
        if (action->isSeparator())
            result << QStringLiteral("-");
        else if (auto* command = qobject_cast<KyAction*>(action))
            result << QLatin1Char('[') + command->GetCommandId() + QLatin1Char(']');
        else
            result << action->text();
    }
    return result;
}

QStringList MenuTitles(QMainWindow& window)
{
    QStringList result;
    for (QAction* action : window.menuBar()->actions())
        result << action->text();
    return result;
}

// Translates the modifier names of key sequences, as a German UI would.
class GermanShortcuts : public QTranslator
{
public:
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override
    {
        (void)disambiguation;
        (void)n;
        // Qt looks up the names of modifier keys in the "QShortcut" context. The null string
        // returned for other texts means "no translation", so they keep their source form.
        if (qstrcmp(context, "QShortcut") == 0 && qstrcmp(sourceText, "Ctrl") == 0)
            return QStringLiteral("Strg");
        return QString();
    }
    // A translator that has loaded no file counts as empty, and installTranslator would then
    // return false although translate() works.
    bool isEmpty() const override { return false; }
};

} // namespace

// Each test constructs its own windows, and its builder where it uses one, so no test relies on
// menus or actions left by another.
class TestCommandBuilder : public QObject
{
    Q_OBJECT

private slots:
    void failedLoadBuildsNothing();
    void emptyFileBuildsNothing();
    void separatorBetweenCommands();
    void onlyOneHyphenIsASeparator();
    void separatorCreatesItsMenu();
    void toolBarEntriesInRecordOrder();
    void secondLoadAddsNextToTheFirst();
    void duplicateIdsGiveTwoActions();
    void menusDifferingInCaseAreTwo();
    void toolBarPlacement_data();
    void toolBarPlacement();
    void refusedMenuAndToolBarAreRemembered();
    void windowMenuJoinsTheFilesMenu();
    void actionProperties_data();
    void actionProperties();
    void relativeIconFollowsCurrentDirectory();
    void portableShortcutUnderAnotherLanguage();
    void triggeredActionReachesDispatch();
    void copiesNameTheSameObjects();
    void actionsOutliveTheBuilder();
    void secondWindowReceivesTheFirstsMenus();
};

void TestCommandBuilder::failedLoadBuildsNothing()
{
    BuilderWindow window;
    KyCommandBuilder builder;
    QVERIFY(!builder.InitializeCommands(FixturePath(QStringLiteral("commands/does-not-exist.xml"))));
    // A missing file and a broken one must fail alike, before the window is asked for anything; a
    // failed load leaves no half-built menus.
    QVERIFY(!builder.InitializeCommands(FixturePath(QStringLiteral("commands/broken.xml"))));
    QVERIFY(window.menuRequests.isEmpty());
    QVERIFY(window.toolBarRequests.isEmpty());
    QVERIFY(builder.GetActions().isEmpty());
    // Searches the window's children as well, since an action could have been created without
    // being listed in GetActions().
    QVERIFY(window.findChildren<KyAction*>().isEmpty());
}

void TestCommandBuilder::emptyFileBuildsNothing()
{
    BuilderWindow window;
    KyCommandBuilder builder;
    // Having no commands is not an error: the load succeeds, unlike the two loads in
    // failedLoadBuildsNothing.
    QVERIFY(builder.InitializeCommands(FixturePath(QStringLiteral("commands/empty.xml"))));
    QVERIFY(window.menuRequests.isEmpty());
    QVERIFY(window.toolBarRequests.isEmpty());
    QVERIFY(builder.GetActions().isEmpty());
    QVERIFY(window.findChildren<KyAction*>().isEmpty());
}

void TestCommandBuilder::separatorBetweenCommands()
{
    BuilderWindow window;
    KyCommandBuilder builder;
    QVERIFY(builder.InitializeCommands(FixturePath(QStringLiteral("commands/new-separator-quit.xml"))));
    QCOMPARE(window.menuRequests, QStringList{QStringLiteral("&File")});
    QMenu* file = MenuNamed(window, QStringLiteral("&File"));
    QVERIFY(file);
    QCOMPARE(Entries(file), (QStringList{"[New]", "-", "[Quit]"}));
    QCOMPARE(builder.GetActions().keys(), (QStringList{"New", "Quit"}));
    // Three entries but two actions: the separator is a plain QAction and has no command id.
    QCOMPARE(window.findChildren<KyAction*>().size(), 2);
}

void TestCommandBuilder::onlyOneHyphenIsASeparator()
{
    BuilderWindow window;
    KyCommandBuilder builder;
    QVERIFY(builder.InitializeCommands(FixturePath(QStringLiteral("commands/not-separators.xml"))));
    QMenu* menu = MenuNamed(window, QStringLiteral("&Edit"));
    QVERIFY(menu);
    QCOMPARE(Entries(menu), (QStringList{"[--]", "[ -]", "[]", "-"}));
    // The ids come in ascending order, not in menu order: the empty one, then " -" (a blank sorts
    // before a hyphen), then "--". The true separator is absent.
    QCOMPARE(builder.GetActions().keys(), (QStringList{"", " -", "--"}));
}

void TestCommandBuilder::separatorCreatesItsMenu()
{
    BuilderWindow window;
    KyCommandBuilder builder;
    QVERIFY(builder.InitializeCommands(FixturePath(QStringLiteral("commands/separator-first.xml"))));
    // A separator is enough to have its menu created, even as the first entry, as in "&Tools", or
    // as the only one, as in "&Help".
    QCOMPARE(window.menuRequests, (QStringList{"&Tools", "&Help"}));
    QCOMPARE(Entries(MenuNamed(window, QStringLiteral("&Tools"))), (QStringList{"-", "[Measure]"}));
    QCOMPARE(Entries(MenuNamed(window, QStringLiteral("&Help"))), (QStringList{"-"}));
    QCOMPARE(builder.GetActions().keys(), (QStringList{"Measure"}));
}

void TestCommandBuilder::toolBarEntriesInRecordOrder()
{
    BuilderWindow window;
    KyCommandBuilder builder;
    QVERIFY(builder.InitializeCommands(FixturePath(QStringLiteral("commands/toolbar-entries.xml"))));
    QCOMPARE(window.toolBarRequests, QStringList{QStringLiteral("Main|1|4")});
    // findChild matches the object name, so the toolbar must carry its name there and not only as
    // its window title.
    QToolBar* main = window.findChild<QToolBar*>(QStringLiteral("Main"));
    QVERIFY(main);
    QCOMPARE(Entries(main), (QStringList{"[New]", "-", "[Open]", "-", "[Quit]"}));
    // The toolbar has "Open" and a second separator that the menu lacks, so a record can feed one
    // of them without the other.
    QCOMPARE(Entries(MenuNamed(window, QStringLiteral("&File"))), (QStringList{"[New]", "-", "[Quit]"}));
    // A menu and a toolbar entry of one record are one action.
    QCOMPARE(main->actions().first(), MenuNamed(window, QStringLiteral("&File"))->actions().first());
    QCOMPARE(builder.GetActions().keys(), (QStringList{"New", "Open", "Quit"}));
}

// A second load walks the records again: known menus are reused and every
// command record gets a new action beside the earlier one.
void TestCommandBuilder::secondLoadAddsNextToTheFirst()
{
    BuilderWindow window;
    KyCommandBuilder builder;
    QVERIFY(builder.InitializeCommands(FixturePath(QStringLiteral("commands/new-separator-quit.xml"))));
    // Kept now because the second load replaces the entry for this id; the first action itself
    // lives on in the menu.
    KyAction* firstNew = builder.GetActions().value(QStringLiteral("New"));
    QVERIFY(builder.InitializeCommands(FixturePath(QStringLiteral("commands/new-separator-quit.xml"))));
    QCOMPARE(window.menuRequests, QStringList{QStringLiteral("&File")});
    QMenu* file = MenuNamed(window, QStringLiteral("&File"));
    QCOMPARE(Entries(file), (QStringList{"[New]", "-", "[Quit]", "[New]", "-", "[Quit]"}));
    // Two commands loaded twice make four actions, while GetActions() still holds two ids, each
    // naming the newest action.
    QCOMPARE(window.findChildren<KyAction*>().size(), 4);
    QCOMPARE(builder.GetActions().size(), 2);
    KyAction* secondNew = builder.GetActions().value(QStringLiteral("New"));
    QVERIFY(secondNew != firstNew);
    // The first load fills positions 0 to 2 (New, separator, Quit), so the second "New" stands at
    // position 3.
    QCOMPARE(static_cast<QAction*>(secondNew), file->actions().at(3));

    // A failed load afterwards leaves everything as it was.
    QVERIFY(!builder.InitializeCommands(FixturePath(QStringLiteral("commands/broken.xml"))));
    QCOMPARE(file->actions().size(), 6);
    QCOMPARE(builder.GetActions().value(QStringLiteral("New")), secondNew);
    QCOMPARE(window.menuRequests.size(), 1);
}

void TestCommandBuilder::duplicateIdsGiveTwoActions()
{
    BuilderWindow window;
    KyCommandBuilder builder;
    QVERIFY(builder.InitializeCommands(FixturePath(QStringLiteral("commands/duplicate-ids.xml"))));
    QMenu* file = MenuNamed(window, QStringLiteral("&File"));
    QMenu* edit = MenuNamed(window, QStringLiteral("&Edit"));
    QCOMPARE(Entries(file), (QStringList{"[Export]"}));
    QCOMPARE(Entries(edit), (QStringList{"[Export]"}));
    // Both actions stay usable in their own menus and keep their own texts; only the lookup by id
    // has to choose, and it returns the later one, in "&Edit".
    QVERIFY(file->actions().first() != edit->actions().first());
    QCOMPARE(file->actions().first()->text(), QStringLiteral("Export first"));
    QCOMPARE(builder.GetActions().size(), 1);
    QCOMPARE(builder.GetActions().value(QStringLiteral("Export")), qobject_cast<KyAction*>(edit->actions().first()));
}

void TestCommandBuilder::menusDifferingInCaseAreTwo()
{
    BuilderWindow window;
    KyCommandBuilder builder;
    QVERIFY(builder.InitializeCommands(FixturePath(QStringLiteral("commands/menu-case.xml"))));
    // Titles are looked up with case, so A and C share "&View" while B gets "&view". Each title is
    // requested once.
    QCOMPARE(window.menuRequests, (QStringList{"&View", "&view"}));
    QCOMPARE(MenuTitles(window), (QStringList{"&View", "&view"}));
    QCOMPARE(Entries(MenuNamed(window, QStringLiteral("&View"))), (QStringList{"[A]", "[C]"}));
    QCOMPARE(Entries(MenuNamed(window, QStringLiteral("&view"))), (QStringList{"[B]"}));
}

void TestCommandBuilder::toolBarPlacement_data()
{
    // Orientation and area are kept as int to match the numbers in the request log.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("area");
    QTest::newRow("vertical left") << "Side" << int(Qt::Vertical) << int(Qt::LeftToolBarArea);
    QTest::newRow("lower-case words") << "Lower" << int(Qt::Horizontal) << int(Qt::TopToolBarArea);
    // The expected area is the top one, whatever the toolbar's name suggests; in this table only
    // "Side" is placed elsewhere.
    QTest::newRow("right area") << "Right" << int(Qt::Horizontal) << int(Qt::TopToolBarArea);
    QTest::newRow("vertical only") << "Tall" << int(Qt::Vertical) << int(Qt::TopToolBarArea);
    QTest::newRow("no record") << "Loose" << int(Qt::Horizontal) << int(Qt::TopToolBarArea);
}

void TestCommandBuilder::toolBarPlacement()
{
    QFETCH(QString, name);
    QFETCH(int, orientation);
    QFETCH(int, area);
    BuilderWindow window;
    KyCommandBuilder builder;
    QVERIFY(builder.InitializeCommands(FixturePath(QStringLiteral("commands/toolbars.xml"))));
    // Anchored and escaped, the pattern picks the requests for exactly this name. Without the
    // escape the bar would mean "or nothing", and the pattern would match every request.
    const QStringList asked = window.toolBarRequests.filter(
        QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(name + QLatin1Char('|'))));
    // Comparing with a list of one also proves that the toolbar was requested only once.
    QCOMPARE(asked, QStringList{QStringLiteral("%1|%2|%3").arg(name).arg(orientation).arg(area)});
    QToolBar* toolBar = window.findChild<QToolBar*>(name);
    QVERIFY(toolBar);
    // The log shows what was asked for; this checks where the toolbar really ended up in the
    // window.
    QCOMPARE(int(window.toolBarArea(toolBar)), area);
    QCOMPARE(Entries(toolBar), QStringList{QLatin1Char('[') + name + QStringLiteral("Cmd]")});
}

void TestCommandBuilder::refusedMenuAndToolBarAreRemembered()
{
    BuilderWindow window;
    window.refusedMenus << QStringLiteral("&Hidden");
    window.refusedToolBars << QStringLiteral("Gone");
    KyCommandBuilder builder;
    QVERIFY(builder.InitializeCommands(FixturePath(QStringLiteral("commands/refused.xml"))));
    QCOMPARE(window.menuRequests, (QStringList{"&Hidden", "&File"}));
    QCOMPARE(window.toolBarRequests.size(), 1);
    // The null result is remembered like a real menu: asking again returns null without a new
    // request, so the counts stay at 2 and 1.
    QVERIFY(!builder.GetOrCreateMenu(QStringLiteral("&Hidden")));
    QVERIFY(!builder.GetOrCreateToolBar(QStringLiteral("Gone")));
    QCOMPARE(window.menuRequests.size(), 2);
    QCOMPARE(window.toolBarRequests.size(), 1);
    // The records that name the refused toolbar still get actions and menu entries.
    QCOMPARE(Entries(MenuNamed(window, QStringLiteral("&File"))), (QStringList{"[Two]", "[Three]"}));
    // "One" has an action although it is missing from "&File": a refused place does not cost a
    // command its action.
    QCOMPARE(builder.GetActions().keys(), (QStringList{"One", "Three", "Two"}));
}

void TestCommandBuilder::windowMenuJoinsTheFilesMenu()
{
    BuilderWindow window;
    KyCommandBuilder builder;
    QVERIFY(builder.InitializeCommands(FixturePath(QStringLiteral("commands/new-separator-quit.xml"))));
    QMenu* file = MenuNamed(window, QStringLiteral("&File"));
    // A direct call finds the menu the load created, so code adding entries under the same title
    // extends that menu instead of making a second one.
    QCOMPARE(builder.GetOrCreateMenu(QStringLiteral("&File")), file);
    QCOMPARE(window.menuRequests.size(), 1);
    // A title not in the file goes to the window once; the next call returns the same menu without
    // asking.
    QMenu* other = builder.GetOrCreateMenu(QStringLiteral("&Window"));
    QVERIFY(other && other != file);
    QCOMPARE(builder.GetOrCreateMenu(QStringLiteral("&Window")), other);
    QCOMPARE(window.menuRequests, (QStringList{"&File", "&Window"}));
}

void TestCommandBuilder::actionProperties_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("statusTip");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::addColumn<bool>("checkable");
    QTest::newRow("full record") << "Save" << "&Save" << "Save the document" << "Save the document"
                                 << QKeySequence(Qt::CTRL | Qt::Key_S) << false;
    // Qt's fallback: the text without its mnemonic marks and ellipsis.
    QTest::newRow("empty tooltip") << "SaveAs" << "Save &As..." << "Save As" << "Save As" << QKeySequence()
                                   << false;
    QTest::newRow("checkable") << "Grid" << "Grid" << "Show the grid" << "Show the grid"
                               << QKeySequence(Qt::SHIFT | Qt::Key_F7) << true;
    // A shortcut that cannot be read leaves the action without one, but the action is still built.
    QTest::newRow("unreadable shortcut") << "Odd" << "Odd" << "Odd one" << "Odd one" << QKeySequence() << false;
    // A shortcut readable only in part is dropped whole, not cut down to the part that was
    // understood.
    QTest::newRow("half readable shortcut") << "Half" << "Half" << "Half readable" << "Half readable"
                                            << QKeySequence() << false;
}

void TestCommandBuilder::actionProperties()
{
    QFETCH(QString, id);
    QFETCH(QString, text);
    QFETCH(QString, toolTip);
    QFETCH(QString, statusTip);
    QFETCH(QKeySequence, shortcut);
    QFETCH(bool, checkable);
    BuilderWindow window;
    KyCommandBuilder builder;
    QVERIFY(builder.InitializeCommands(FixturePath(QStringLiteral("commands/properties.xml"))));
    KyAction* action = builder.GetActions().value(id);
    QVERIFY(action);
    // The window is the parent and thus the owner: actions live as long as it does, not as long as
    // the builder.
    QCOMPARE(action->parent(), &window);
    QCOMPARE(action->GetCommandId(), id);
    QCOMPARE(action->GetParameters(), QString());
    QCOMPARE(action->text(), text);
    QCOMPARE(action->toolTip(), toolTip);
    // QAction derives a missing tooltip from the text but has no such fallback for the status tip.
    // The "Save As" expected for "SaveAs" therefore has to be set on the action.
    QCOMPARE(action->statusTip(), statusTip);
    QCOMPARE(action->shortcut(), shortcut);
    QCOMPARE(action->isCheckable(), checkable);
    QVERIFY(action->icon().isNull());

    // CreateAction itself connects nothing.
    KyAction* loose = KyCommandBuilder::CreateAction(builder.FindUiCommand(id), &window);
    QCOMPARE(loose->text(), text);
    QCOMPARE(loose->shortcut(), shortcut);
    // Emptied so that the check below sees only what triggering the loose action causes.
    window.commands.clear();
    loose->trigger();
    QVERIFY(window.commands.isEmpty());
}

void TestCommandBuilder::relativeIconFollowsCurrentDirectory()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(dir.filePath(QStringLiteral("dot.png"))));
    // The current directory belongs to the whole process, so it is put back before the icon
    // checks: a failing check leaves the function at once.
    const QString before = QDir::currentPath();

    BuilderWindow window;
    KyCommandBuilder builder;
    QVERIFY(builder.InitializeCommands(FixturePath(QStringLiteral("commands/icons.xml"))));
    const Tarvo::API::UiCommand record = builder.FindUiCommand(QStringLiteral("Dot"));
    QVERIFY(record.IsValid());

    // The same record gives two results: the relative path is resolved when the action is created,
    // first where dot.png exists, then in the application's directory.
    QVERIFY(QDir::setCurrent(dir.path()));
    KyAction* found = KyCommandBuilder::CreateAction(record, &window);
    QVERIFY(QDir::setCurrent(QCoreApplication::applicationDirPath()));
    KyAction* missing = KyCommandBuilder::CreateAction(record, &window);
    QVERIFY(QDir::setCurrent(before));

    QVERIFY(!found->icon().isNull());
    // Read after the directory was changed back, so the icon must not depend on the current
    // directory any more.
    QVERIFY(!found->icon().pixmap(16, 16).isNull());
    // The pixmap is tested, not isNull(): an icon made from the name of a missing file need not be
    // null, yet it has no image to give.
    QVERIFY(missing->icon().pixmap(16, 16).isNull());
    QVERIFY(builder.GetActions().value(QStringLiteral("Nothing"))->icon().isNull());

    // The library's own images are found whatever the current directory.
    const Tarvo::API::UiCommand resource = builder.FindUiCommand(QStringLiteral("Top"));
    QVERIFY(resource.IsValid());
    QVERIFY(QDir::setCurrent(dir.path()));
    KyAction* fromTemp = KyCommandBuilder::CreateAction(resource, &window);
    QVERIFY(QDir::setCurrent(before));
    QVERIFY(!fromTemp->icon().pixmap(16, 16).isNull());
    QVERIFY(!builder.GetActions().value(QStringLiteral("Top"))->icon().pixmap(16, 16).isNull());
}

void TestCommandBuilder::portableShortcutUnderAnotherLanguage()
{
    GermanShortcuts german;
    QVERIFY(QCoreApplication::installTranslator(&german));
    // The translator is in force: a native reading now wants "Strg".
    QCOMPARE(QKeySequence::fromString(QStringLiteral("Strg+S"), QKeySequence::NativeText),
             QKeySequence(Qt::CTRL | Qt::Key_S));

    BuilderWindow window;
    KyCommandBuilder builder;
    // Must run while the translator is installed, as the shortcuts are read during the load;
    // removing it afterwards does not change them.
    QVERIFY(builder.InitializeCommands(FixturePath(QStringLiteral("commands/properties.xml"))));
    QCoreApplication::removeTranslator(&german);
    QCOMPARE(builder.GetActions().value(QStringLiteral("Save"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
}

void TestCommandBuilder::triggeredActionReachesDispatch()
{
    BuilderWindow window;
    KyCommandBuilder builder;
    QVERIFY(builder.InitializeCommands(FixturePath(QStringLiteral("commands/new-separator-quit.xml"))));
    builder.GetActions().value(QStringLiteral("New"))->trigger();
    // One trigger gives one command and one handler call, so the load connected the action to the
    // window exactly once.
    QCOMPARE(window.commands, QStringList{QStringLiteral("New|")});
    QCOMPARE(window.handlers, QStringList{QStringLiteral("OnNewDocument")});
}

void TestCommandBuilder::copiesNameTheSameObjects()
{
    BuilderWindow window;
    KyCommandBuilder builder;
    QVERIFY(builder.InitializeCommands(FixturePath(QStringLiteral("commands/new-separator-quit.xml"))));
    QMenu* file = builder.GetOrCreateMenu(QStringLiteral("&File"));
    {
        KyCommandBuilder copy(builder);
        QCOMPARE(copy.GetActions(), builder.GetActions());
        QCOMPARE(copy.GetOrCreateMenu(QStringLiteral("&File")), file);
        QVERIFY(copy.FindUiCommand(QStringLiteral("Quit")).IsValid());
        // Constructed empty and then assigned, to cover assignment apart from copy construction.
        KyCommandBuilder assigned;
        assigned = builder;
        QCOMPARE(assigned.GetActions(), builder.GetActions());
        QCOMPARE(assigned.GetOrCreateMenu(QStringLiteral("&File")), file);
    }
    // Still one request: the copies know "&File" already and do not ask the window for it.
    QCOMPARE(window.menuRequests.size(), 1);
    QCOMPARE(Entries(file), (QStringList{"[New]", "-", "[Quit]"}));
}

void TestCommandBuilder::actionsOutliveTheBuilder()
{
    BuilderWindow window;
    // On the heap so that it can be deleted before the action is triggered; the route from action
    // to window must not lead through the builder.
    auto* builder = new KyCommandBuilder;
    QVERIFY(builder->InitializeCommands(FixturePath(QStringLiteral("commands/toolbars.xml"))));
    delete builder;
    QToolBar* side = window.findChild<QToolBar*>(QStringLiteral("Side"));
    QVERIFY(side);
    QCOMPARE(side->actions().size(), 1);
    side->actions().first()->trigger();
    QCOMPARE(window.commands, QStringList{QStringLiteral("SideCmd|")});
}

void TestCommandBuilder::secondWindowReceivesTheFirstsMenus()
{
    BuilderWindow first;
    BuilderWindow second;
    // The window constructed last is the current instance, so the order of the two declarations
    // matters.
    QCOMPARE(KyMainWindow::Instance(), &second);
    // The first window starts the load, yet the menus go to the instance. "&Window" is not among
    // the menus the file itself creates; it is requested after them.
    first.InitializeWindow(QStringLiteral("First"), TestSupport::FixtureUiFile(QStringLiteral("commands/new-separator-quit.xml")));
    QVERIFY(first.menuRequests.isEmpty());
    QCOMPARE(second.menuRequests, (QStringList{"&File", "&Window"}));
    QVERIFY(first.menuBar()->actions().isEmpty());
    QVERIFY(MenuNamed(second, QStringLiteral("&File")));
    // The commands follow the menus: the action reports to the second window, not to the one that
    // loaded the file.
    MenuNamed(second, QStringLiteral("&File"))->actions().first()->trigger();
    QVERIFY(first.commands.isEmpty());
    QCOMPARE(second.commands, QStringList{QStringLiteral("New|")});
}

// Creates the application object before the tests run, as widgets cannot exist without one.
QTEST_MAIN(TestCommandBuilder)
#include "tst_commandbuilder.moc"
