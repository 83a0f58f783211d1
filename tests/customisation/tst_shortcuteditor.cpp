/*
 * Works the shortcut editor through its form, as a user would, and follows a sequence from the key
 * press to the places it must reach. The editor holds pending sequences; OK puts them on the
 * window's actions and the views' copies and keeps those that differ from the command file, while
 * cancelling drops them. ApplySavedShortcuts puts the kept ones back on a newly built window and
 * must be called after InitializeWindow. The rule behind most tests is that two commands must not
 * hold the same sequence, nor one that starts the other's. In the settings a missing key means the
 * file's shortcut, and an empty text means that the user cleared it.
 */
#include <KyAction.h>
#include <KyMainWindow.h>
#include <KyMainWindowMDI.h>
#include <KyShortcutEditor.h>
#include <KyWindow3d.h>

#include "customisation/CustomisationSupport.h"
#include "support/ActiveWindow.h"
#include "customisation/KyShortcutEditorPrivate.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using Tarvo::QtUi::KyAction;
using Tarvo::QtUi::KyMainWindow;
using Tarvo::QtUi::KyMainWindowMDI;
using Tarvo::QtUi::KyShortcutEditor;
using Tarvo::QtUi::KyWindow3d;
using namespace CustomisationSupport;

namespace {

const QString Group = QStringLiteral("Custom");

// Portable text reads the same on every platform and in every language. What the editor shows is
// native text, so cells with modifiers are compared after conversion.
QKeySequence Keys(const char* portable)
{
    return QKeySequence::fromString(QString::fromLatin1(portable), QKeySequence::PortableText);
}

QTreeWidgetItem* Row(const KyShortcutEditor& editor, const QString& id)
{
    QTreeWidget* tree = Inside(editor).GetForm()->commandTree;
    for (int row = 0; row < tree->topLevelItemCount(); ++row) {
        // Column 1 holds the command id, which identifies the row. Column 0 is the text, column 2
        // the pending shortcut and column 3 the file's own.
        if (tree->topLevelItem(row)->text(1) == id)
            return tree->topLevelItem(row);
    }
    return nullptr;
}

void Select(const KyShortcutEditor& editor, const QString& id)
{
    QTreeWidgetItem* row = Row(editor, id);
    // An unknown id fails here and returns, so a null row never becomes the current item.
    QVERIFY2(row, qPrintable(id));
    // The sequence field and the Clear and Reset buttons act on the current row, so tests select
    // before using them.
    Inside(editor).GetForm()->commandTree->setCurrentItem(row);
}

// Selects the command's row and presses the keys in the sequence field, as
// the user does; the field reports the sequence once the keys are let go.
void Record(const KyShortcutEditor& editor, const QString& id, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    Select(editor, id);
    QKeySequenceEdit* edit = Inside(editor).GetForm()->sequenceEdit;
    // The field is enabled only while a row is there to edit; keys sent to a disabled field would
    // be lost.
    QVERIFY(edit->isEnabled());
    // The field waits a moment after the last key in case a chord continues. The signal therefore
    // comes later, and the test has to wait for it before it looks at the result.
    QSignalSpy finished(edit, SIGNAL(editingFinished()));
    QTest::keyClick(edit, key, modifiers);
    QTRY_COMPARE(finished.count(), 1);
}

// The shortcut a view's toolbar copy of the command acts with in that view.
QKeySequence CopyShortcut(KyWindow3d* view, const QString& id)
{
    // Only direct children are searched, so actions belonging to widgets deeper inside the view
    // are not mistaken for its copies.
    for (auto* copy : view->findChildren<KyAction*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (copy->GetCommandId() != id)
            continue;
        // An empty shortcut is a valid answer and is returned before the check of whether the copy
        // can act, since a copy without keys needs no reach.
        if (copy->shortcut().isEmpty())
            return QKeySequence();
        // A copy's shortcut acts only when it is one of the view's actions,
        // in Qt's default context (a single view, or view tabs).
        if (!view->actions().contains(copy) || copy->shortcutContext() != Qt::WindowShortcut)
            return Keys("Unreachable");
        return copy->shortcut();
    }
    return Keys("Missing");
}

QString Kept(const QString& id)
{
    return KeptText(Group + QStringLiteral("/Shortcuts/") + id);
}

} // namespace

class TestShortcutEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void listsEveryCommand();
    void filterBox_data();
    void filterBox();
    void recordAndKeep();
    void conflict_data();
    void conflict();
    void prefixIsAConflict();
    void clearResetAndResetAll();
    void cancelChangesNothing();
    void appliedOnTheNextStart();
    void absentCommandKeepsItsKeptShortcut();
    void keptShortcutTakesItFromTheFile();
    void viewCopiesFollow();
    void newViewTabsFollow();
    void changedShortcutsFire();

private:
    QTemporaryDir m_Settings;
};

void TestShortcutEditor::initTestCase()
{
    QVERIFY(m_Settings.isValid());
    UseSettingsIn(m_Settings);
}

void TestShortcutEditor::init()
{
    ClearSettings();
}

void TestShortcutEditor::listsEveryCommand()
{
    KyMainWindow window;
    window.InitializeWindow(QStringLiteral("T"), UiFile(QStringLiteral("full.xml")));
    KyShortcutEditor editor(&window, Group);
    QTreeWidget* tree = Inside(editor).GetForm()->commandTree;
    QStringList ids;
    for (int row = 0; row < tree->topLevelItemCount(); ++row)
        ids << tree->topLevelItem(row)->text(1);
    // The rows follow the order of the command file and include commands such as FrontView and
    // Pick, which have no menu entry and live only in the view.
    QCOMPARE(ids, QStringList({"New", "Open", "Save", "Quit", "Box", "Sphere", "TopView", "FrontView", "ZoomToFit",
                               "Pick"}));
    // Text without mnemonic marks; "&&" is one ampersand.
    QCOMPARE(Row(editor, "Open")->text(0), QStringLiteral("Open..."));
    QCOMPARE(Row(editor, "Pick")->text(0), QStringLiteral("Pick & Show"));
    QCOMPARE(Row(editor, "Save")->text(2), Keys("Ctrl+S").toString(QKeySequence::NativeText));
    QCOMPARE(Row(editor, "Save")->text(3), Keys("Ctrl+S").toString(QKeySequence::NativeText));
    // Quit has no shortcut in full.xml. Several tests below rely on that, using Quit as a row that
    // can be given one.
    QCOMPARE(Row(editor, "Quit")->text(2), QString());
}

void TestShortcutEditor::filterBox_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("by text, any case") << "sPHere" << QStringList({"Sphere"});
    QTest::newRow("by id") << "View" << QStringList({"TopView", "FrontView"});
    QTest::newRow("by shortcut") << "Ctrl+3" << QStringList({"FrontView"});
    QTest::newRow("nothing") << "no such" << QStringList();
    // Blanks alone do not count as a filter, so every row stays.
    QTest::newRow("blank is all") << "  " << QStringList({"New", "Open", "Save", "Quit", "Box", "Sphere", "TopView",
                                                          "FrontView", "ZoomToFit", "Pick"});
}

void TestShortcutEditor::filterBox()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, shown);
    KyMainWindow window;
    window.InitializeWindow(QStringLiteral("T"), UiFile(QStringLiteral("full.xml")));
    KyShortcutEditor editor(&window, Group);
    // Typed key by key, so the field passes through the partial texts on the way to the whole
    // filter.
    QTest::keyClicks(Inside(editor).GetForm()->filterEdit, filter);
    QTreeWidget* tree = Inside(editor).GetForm()->commandTree;
    QStringList visible;
    // Filtered rows are hidden, not removed, so the loop has to ask each row.
    for (int row = 0; row < tree->topLevelItemCount(); ++row) {
        if (!tree->topLevelItem(row)->isHidden())
            visible << tree->topLevelItem(row)->text(1);
    }
    QCOMPARE(visible, shown);
    // The row being edited is always one that is shown.
    if (shown.isEmpty()) {
        // With no row shown there is nothing to record for, so the field is disabled.
        QVERIFY(!Inside(editor).GetForm()->sequenceEdit->isEnabled());
    } else {
        QVERIFY(tree->currentItem());
        // Otherwise the current row is the first one still shown. For "View" that is TopView, so a
        // sequence typed next cannot go to a hidden row.
        QCOMPARE(tree->currentItem()->text(1), shown.first());
    }
}

void TestShortcutEditor::recordAndKeep()
{
    KyMainWindow window;
    window.InitializeWindow(QStringLiteral("T"), UiFile(QStringLiteral("full.xml")));
    KyShortcutEditor editor(&window, Group);
    Record(editor, QStringLiteral("Save"), Qt::Key_F5, Qt::NoModifier);
    // The recorded sequence is pending and already visible in the row, while the window keeps
    // Ctrl+S until OK.
    QCOMPARE(Inside(editor).GetPendingShortcut("Save"), Keys("F5"));
    QCOMPARE(Row(editor, "Save")->text(2), QStringLiteral("F5"));
    // Nothing changes in the window before OK.
    QCOMPARE(WindowAction(&window, "Save")->shortcut(), Keys("Ctrl+S"));
    Press(Ok(editor));
    QCOMPARE(editor.result(), int(QDialog::Accepted));
    QCOMPARE(WindowAction(&window, "Save")->shortcut(), Keys("F5"));
    QCOMPARE(Kept("Save"), QStringLiteral("F5"));
    // Only what differs from the file is kept.
    QCOMPARE(Kept("New"), QStringLiteral("<none>"));
}

void TestShortcutEditor::conflict_data()
{
    QTest::addColumn<bool>("takeOver");
    QTest::newRow("taken over") << true;
    QTest::newRow("cancelled") << false;
}

void TestShortcutEditor::conflict()
{
    QFETCH(bool, takeOver);
    KyMainWindow window;
    window.InitializeWindow(QStringLiteral("T"), UiFile(QStringLiteral("full.xml")));
    KyShortcutEditor editor(&window, Group);
    // A child widget counts as visible only when its window is shown, so the checks of the
    // conflict frame need the editor on screen.
    editor.show();
    // Ctrl+N is New's shortcut in the file, so recording it for Save raises the conflict.
    Record(editor, QStringLiteral("Save"), Qt::Key_N, Qt::ControlModifier);
    QVERIFY(Inside(editor).HasConflict());
    QVERIFY(Inside(editor).GetForm()->conflictFrame->isVisible());
    // The holder is named by its text and id.
    QVERIFY2(Inside(editor).GetForm()->conflictLabel->text().contains(QStringLiteral("\"New\" (New)")),
             qPrintable(Inside(editor).GetForm()->conflictLabel->text()));
    // Until the user decides, nothing else can be done and nothing is ambiguous.
    QVERIFY(!Ok(editor)->isEnabled());
    QVERIFY(!Inside(editor).GetForm()->commandTree->isEnabled());
    // The typed sequence is held apart from the pending ones: Save still has Ctrl+S and New still
    // has Ctrl+N until a button is pressed.
    QCOMPARE(Inside(editor).GetPendingShortcut("Save"), Keys("Ctrl+S"));
    QCOMPARE(Inside(editor).GetPendingShortcut("New"), Keys("Ctrl+N"));

    Press(takeOver ? Inside(editor).GetForm()->takeOverButton : Inside(editor).GetForm()->keepButton);
    QVERIFY(!Inside(editor).HasConflict());
    QVERIFY(!Inside(editor).GetForm()->conflictFrame->isVisible());
    QCOMPARE(Inside(editor).GetPendingShortcut("Save"), takeOver ? Keys("Ctrl+N") : Keys("Ctrl+S"));
    // Taking over moves Ctrl+N to Save and leaves New with none, so the two do not share it for a
    // moment.
    QCOMPARE(Inside(editor).GetPendingShortcut("New"), takeOver ? QKeySequence() : Keys("Ctrl+N"));
    Press(Ok(editor));
    QCOMPARE(WindowAction(&window, "Save")->shortcut(), takeOver ? Keys("Ctrl+N") : Keys("Ctrl+S"));
    QCOMPARE(WindowAction(&window, "New")->shortcut(), takeOver ? QKeySequence() : Keys("Ctrl+N"));
    // New is kept as an empty text. With no key at all, the next start would give it the file's
    // Ctrl+N again, and it would clash with Save. After a cancelled conflict nothing differs from
    // the file, so nothing is kept.
    QCOMPARE(Kept("New"), takeOver ? QString() : QStringLiteral("<none>"));
    QCOMPARE(Kept("Save"), takeOver ? QStringLiteral("Ctrl+N") : QStringLiteral("<none>"));
}

void TestShortcutEditor::prefixIsAConflict()
{
    // Ctrl+1 of TopView would start the chord Ctrl+1, Ctrl+2: Qt could not
    // tell them apart while the keys are pressed.
    KyMainWindow window;
    window.InitializeWindow(QStringLiteral("T"), UiFile(QStringLiteral("full.xml")));
    KyShortcutEditor editor(&window, Group);
    // Record is not used here because it waits for the field to finish after one key.
    Select(editor, QStringLiteral("Quit"));
    QKeySequenceEdit* edit = Inside(editor).GetForm()->sequenceEdit;
    QSignalSpy finished(edit, SIGNAL(editingFinished()));
    // Both key presses fall within the field's waiting time and so become one sequence of two
    // steps. That is why the signal is expected once.
    QTest::keyClick(edit, Qt::Key_1, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_2, Qt::ControlModifier);
    QTRY_COMPARE(finished.count(), 1);
    QVERIFY(Inside(editor).HasConflict());
    QVERIFY(Inside(editor).GetForm()->conflictLabel->text().contains(QStringLiteral("(TopView)")));
}

void TestShortcutEditor::clearResetAndResetAll()
{
    KyMainWindow window;
    window.InitializeWindow(QStringLiteral("T"), UiFile(QStringLiteral("full.xml")));
    KyShortcutEditor editor(&window, Group);
    Record(editor, QStringLiteral("Save"), Qt::Key_F6, Qt::NoModifier);
    Select(editor, QStringLiteral("Open"));
    Press(Inside(editor).GetForm()->clearButton);
    // A cleared row has an empty sequence, which is a choice of its own and not a return to the
    // file's Ctrl+O.
    QCOMPARE(Inside(editor).GetPendingShortcut("Open"), QKeySequence());
    // Reset of one row brings back the file's sequence of that row only.
    Select(editor, QStringLiteral("Save"));
    Press(Inside(editor).GetForm()->resetButton);
    QCOMPARE(Inside(editor).GetPendingShortcut("Save"), Keys("Ctrl+S"));
    QCOMPARE(Inside(editor).GetPendingShortcut("Open"), QKeySequence());
    // The row is back at the file's sequence, so there is nothing left to reset.
    QVERIFY(!Inside(editor).GetForm()->resetButton->isEnabled());

    // Reset of a row whose file sequence another row has taken meanwhile asks first.
    Record(editor, QStringLiteral("Quit"), Qt::Key_O, Qt::ControlModifier);
    // Ctrl+O was free because Open had been cleared, so Quit got it without a question. Resetting
    // Open now wants it back, and that is the clash.
    Select(editor, QStringLiteral("Open"));
    Press(Inside(editor).GetForm()->resetButton);
    QVERIFY(Inside(editor).HasConflict());
    QVERIFY(Inside(editor).GetForm()->conflictLabel->text().contains(QStringLiteral("(Quit)")));
    Press(Inside(editor).GetForm()->keepButton);
    // Keeping leaves Open cleared and Quit with Ctrl+O; the reset is given up as a whole.
    QCOMPARE(Inside(editor).GetPendingShortcut("Open"), QKeySequence());

    Press(Ok(editor));
    QCOMPARE(Kept("Open"), QString());
    QCOMPARE(Kept("Quit"), QStringLiteral("Ctrl+O"));

    // A new editor on the same window starts from the shortcuts now in force, not from the file's.
    KyShortcutEditor again(&window, Group);
    QCOMPARE(Inside(again).GetPendingShortcut("Quit"), Keys("Ctrl+O"));
    // Resetting all rows needs no question: the file gives Ctrl+O to Open and nothing to Quit, so
    // returning both together leaves no clash.
    Press(Inside(again).GetForm()->resetAllButton);
    QCOMPARE(Inside(again).GetPendingShortcut("Open"), Keys("Ctrl+O"));
    QCOMPARE(Inside(again).GetPendingShortcut("Quit"), QKeySequence());
    Press(Ok(again));
    QCOMPARE(WindowAction(&window, "Open")->shortcut(), Keys("Ctrl+O"));
    QCOMPARE(WindowAction(&window, "Quit")->shortcut(), QKeySequence());
    // With every row equal to the file, OK removes the kept entries too, both Open's empty text
    // and Quit's Ctrl+O.
    QCOMPARE(Tarvo::QtUi::KySettingsStore().ChildKeys(Group + QStringLiteral("/Shortcuts")), QStringList());
}

void TestShortcutEditor::cancelChangesNothing()
{
    KyMainWindow window;
    window.InitializeWindow(QStringLiteral("T"), UiFile(QStringLiteral("full.xml")));
    KyShortcutEditor editor(&window, Group);
    Record(editor, QStringLiteral("Save"), Qt::Key_F7, Qt::NoModifier);
    // Rejecting drops the pending F7: neither the window's action nor the settings see it.
    editor.reject();
    QCOMPARE(WindowAction(&window, "Save")->shortcut(), Keys("Ctrl+S"));
    QCOMPARE(Kept("Save"), QStringLiteral("<none>"));
}

void TestShortcutEditor::appliedOnTheNextStart()
{
    {
        KyMainWindow window;
        window.InitializeWindow(QStringLiteral("T"), UiFile(QStringLiteral("full.xml")));
        // Nothing is kept yet, so no command is changed. The result counts the commands that got a
        // kept shortcut.
        QCOMPARE(KyShortcutEditor::ApplySavedShortcuts(&window, Group), 0);
        KyShortcutEditor editor(&window, Group);
        Record(editor, QStringLiteral("Quit"), Qt::Key_Q, Qt::ControlModifier);
        Select(editor, QStringLiteral("Box"));
        Press(Inside(editor).GetForm()->clearButton);
        Press(Ok(editor));
    }
    KyMainWindow window;
    window.InitializeWindow(QStringLiteral("T"), UiFile(QStringLiteral("full.xml")));
    // Building the window gives the file's shortcuts only; the kept ones come with the call below.
    QCOMPARE(WindowAction(&window, "Quit")->shortcut(), QKeySequence());
    // Quit with Ctrl+Q and Box with none make two: a cleared shortcut counts as applied.
    QCOMPARE(KyShortcutEditor::ApplySavedShortcuts(&window, Group), 2);
    QCOMPARE(WindowAction(&window, "Quit")->shortcut(), Keys("Ctrl+Q"));
    QCOMPARE(WindowAction(&window, "Box")->shortcut(), QKeySequence());
    // The editor shows the kept ones beside the file's.
    KyShortcutEditor editor(&window, Group);
    // Column 2 shows the cleared shortcut in force and column 3 the file's Ctrl+B, so the user can
    // see what a reset would bring back.
    QCOMPARE(Row(editor, "Box")->text(2), QString());
    QCOMPARE(Row(editor, "Box")->text(3), Keys("Ctrl+B").toString(QKeySequence::NativeText));
}

void TestShortcutEditor::absentCommandKeepsItsKeptShortcut()
{
    {
        // Written straight to the settings, as an earlier run would have left them.
        SetKept(Group + QStringLiteral("/Shortcuts/Sphere"), QStringLiteral("Ctrl+P"));
        SetKept(Group + QStringLiteral("/Shortcuts/Box"), QStringLiteral("Ctrl+Shift+B"));
    }
    // The later file has no Sphere.
    KyMainWindow window;
    window.InitializeWindow(QStringLiteral("T"), UiFile(QStringLiteral("fewer.xml")));
    // Only Box is in fewer.xml, so one of the two kept shortcuts is applied.
    QCOMPARE(KyShortcutEditor::ApplySavedShortcuts(&window, Group), 1);
    QCOMPARE(WindowAction(&window, "Box")->shortcut(), Keys("Ctrl+Shift+B"));
    QCOMPARE(Kept("Box"), QStringLiteral("Ctrl+Shift+B"));
    // Absent this time is not removed by the user: Sphere's shortcut stays
    // kept, through the editor's OK too, and comes back with a file that has it.
    QCOMPARE(Kept("Sphere"), QStringLiteral("Ctrl+P"));
    {
        KyShortcutEditor editor(&window, Group);
        // Changing Box makes OK write to the settings, which is the moment when Sphere's entry
        // could be lost.
        Record(editor, QStringLiteral("Box"), Qt::Key_F8, Qt::NoModifier);
        Press(Ok(editor));
    }
    QCOMPARE(Kept("Sphere"), QStringLiteral("Ctrl+P"));
    QCOMPARE(Kept("Box"), QStringLiteral("F8"));
    KyMainWindow later;
    later.InitializeWindow(QStringLiteral("T"), UiFile(QStringLiteral("full.xml")));
    // Both commands exist again, so Box gets F8 and Sphere gets Ctrl+P.
    QCOMPARE(KyShortcutEditor::ApplySavedShortcuts(&later, Group), 2);
    QCOMPARE(WindowAction(&later, "Sphere")->shortcut(), Keys("Ctrl+P"));
}

void TestShortcutEditor::keptShortcutTakesItFromTheFile()
{
    {
        // A later file gave Open's sequence to Save, which the user had
        // given to another command meanwhile; and two kept ones clash (a
        // file edited by hand).
        SetKept(Group + QStringLiteral("/Shortcuts/Quit"), QStringLiteral("Ctrl+S"));
        SetKept(Group + QStringLiteral("/Shortcuts/Box"), QStringLiteral("F9"));
        SetKept(Group + QStringLiteral("/Shortcuts/Sphere"), QStringLiteral("F9"));
    }
    KyMainWindow window;
    window.InitializeWindow(QStringLiteral("T"), UiFile(QStringLiteral("full.xml")));
    KyShortcutEditor::ApplySavedShortcuts(&window, Group);
    QCOMPARE(WindowAction(&window, "Quit")->shortcut(), Keys("Ctrl+S"));
    // The kept Ctrl+S of Quit wins over the file's. Save loses it, because two actions with the
    // same shortcut would be ambiguous to Qt and neither would fire.
    QCOMPARE(WindowAction(&window, "Save")->shortcut(), QKeySequence());
    // The first in the file's order gets it; the other is not applied (and
    // is forgotten once the editor's OK finds it at the file's shortcut).
    QCOMPARE(WindowAction(&window, "Box")->shortcut(), Keys("F9"));
    QCOMPARE(WindowAction(&window, "Sphere")->shortcut(), QKeySequence());
    // Applying reads the settings without writing them, so the entry that lost is still there
    // until the editor's OK.
    QCOMPARE(Kept("Sphere"), QStringLiteral("F9"));
    KyShortcutEditor editor(&window, Group);
    Press(Ok(editor));
    // Sphere stands at no shortcut, which is also what the file gives it. It does not differ, so
    // its entry is removed, while Box still differs and keeps F9.
    QCOMPARE(Kept("Sphere"), QStringLiteral("<none>"));
    QCOMPARE(Kept("Box"), QStringLiteral("F9"));
}

void TestShortcutEditor::viewCopiesFollow()
{
    KyMainWindow window;
    window.InitializeWindow(QStringLiteral("T"), UiFile(QStringLiteral("full.xml")));
    KyWindow3d* view = window.GetActiveView();
    QVERIFY(view);
    // As the file made them: TopView and ZoomToFit are in a menu, whose
    // entry carries the shortcut; FrontView's only home is the view.
    QCOMPARE(CopyShortcut(view, "TopView"), QKeySequence());
    // FrontView has no menu entry to carry its shortcut, so the view's copy must have it and be
    // able to act. For TopView the copy stays empty, because a second holder of Ctrl+1 would make
    // it ambiguous.
    QCOMPARE(CopyShortcut(view, "FrontView"), Keys("Ctrl+3"));
    QCOMPARE(CopyShortcut(view, "Pick"), QKeySequence());

    KyShortcutEditor editor(&window, Group);
    Record(editor, QStringLiteral("FrontView"), Qt::Key_F, Qt::ControlModifier);
    Record(editor, QStringLiteral("TopView"), Qt::Key_T, Qt::ControlModifier);
    Record(editor, QStringLiteral("Pick"), Qt::Key_P, Qt::NoModifier);
    Select(editor, QStringLiteral("ZoomToFit"));
    Press(Inside(editor).GetForm()->clearButton);
    Press(Ok(editor));

    QCOMPARE(WindowAction(&window, "TopView")->shortcut(), Keys("Ctrl+T"));
    // The new sequence goes to the menu's action, and the copy must stay empty as before; setting
    // both would make Ctrl+T ambiguous.
    QCOMPARE(CopyShortcut(view, "TopView"), QKeySequence());
    QCOMPARE(CopyShortcut(view, "FrontView"), Keys("Ctrl+F"));
    // Pick had no shortcut in the file. Its copy now receives one and must also be reachable in
    // the view, which CopyShortcut checks.
    QCOMPARE(CopyShortcut(view, "Pick"), Keys("P"));
    QCOMPARE(CopyShortcut(view, "ZoomToFit"), QKeySequence());
    QCOMPARE(WindowAction(&window, "ZoomToFit")->shortcut(), QKeySequence());
}

void TestShortcutEditor::newViewTabsFollow()
{
    {
        // One command that lives only in the views and one that is also in a menu, so that both
        // rules are tried in new tabs.
        SetKept(Group + QStringLiteral("/Shortcuts/FrontView"), QStringLiteral("Alt+F"));
        SetKept(Group + QStringLiteral("/Shortcuts/TopView"), QStringLiteral("Alt+T"));
    }
    KyMainWindowMDI window;
    window.InitializeWindow(QStringLiteral("T"), UiFile(QStringLiteral("full.xml")));
    // Applied before a tab is added, so the tabs made later must take over the changed shortcuts
    // and not the file's.
    KyShortcutEditor::ApplySavedShortcuts(&window, Group);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Views made after the start, with the file's records, follow too.
    KyWindow3d* first = window.AddViewTab(QStringLiteral("one"));
    KyWindow3d* second = window.AddViewTab(QStringLiteral("two"));
    for (KyWindow3d* view : {first, second}) {
        QVERIFY(view);
        // The copies are waited for, since a new tab may not have them at once. By the time this
        // holds, the menu commands' copies can be checked directly.
        QTRY_COMPARE(CopyShortcut(view, "FrontView"), Keys("Alt+F"));
        QCOMPARE(CopyShortcut(view, "TopView"), QKeySequence());
        QCOMPARE(CopyShortcut(view, "ZoomToFit"), QKeySequence());
    }
    // A change in the editor reaches every open tab.
    KyShortcutEditor editor(&window, Group);
    Select(editor, QStringLiteral("FrontView"));
    Press(Inside(editor).GetForm()->resetButton);
    Press(Ok(editor));
    // The reset returns FrontView to the file's Ctrl+3 in both tabs, not only in the active one.
    QCOMPARE(CopyShortcut(first, "FrontView"), Keys("Ctrl+3"));
    QCOMPARE(CopyShortcut(second, "FrontView"), Keys("Ctrl+3"));
}

namespace {
// Records the ids of the commands a window is asked to run, so a test can tell which command a key
// press reached. The base class still handles the command and its result is passed on, so the
// window behaves as usual.
class CommandLog : public KyMainWindow
{
public:
    QStringList commands;
    bool ExecuteCommand(const QString& commandId, const QString& params) override
    {
        commands << commandId;
        return KyMainWindow::ExecuteCommand(commandId, params);
    }
};
} // namespace

void TestShortcutEditor::changedShortcutsFire()
{
    CommandLog window;
    window.InitializeWindow(QStringLiteral("T"), UiFile(QStringLiteral("full.xml")));
    {
        KyShortcutEditor editor(&window, Group);
        Record(editor, QStringLiteral("Save"), Qt::Key_N, Qt::ControlModifier);
        // Save takes Ctrl+N from New. If New still answered to it as well, the key press below
        // would be ambiguous.
        Press(Inside(editor).GetForm()->takeOverButton);
        Record(editor, QStringLiteral("Open"), Qt::Key_F5, Qt::NoModifier);
        Press(Ok(editor));
    }
    // Qt delivers a shortcut only in the active window, so the window has to be active before keys
    // are sent.
    QVERIFY(TestSupport::ShowActive(window, QSize(800, 600)));

    QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_F5);
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);  // Open's old one: nothing
    // Ctrl+N runs Save and not New, F5 runs Open, and Ctrl+O adds nothing, which leaves these two
    // ids in this order.
    QCOMPARE(window.commands, QStringList({"Save", "Open"}));
}

QTEST_MAIN(TestShortcutEditor)
#include "tst_shortcuteditor.moc"
