/*
 * Drives the toolbar editor as a user would, against windows built from the command files full.xml
 * and fewer.xml. A test builds a window, opens an editor on it, presses the editor's buttons
 * through its form, and then compares three things: the pending list inside the editor, the
 * entries of the real toolbar, and what is kept in the settings. An edit stays in the editor until
 * OK is pressed, and a later window gets it back through ApplySavedToolBars, which runs after
 * InitializeWindow has made the toolbars. The settings are shared by all tests, so they are
 * cleared before every one.
 */
#include <KyAction.h>
#include <KyMainWindow.h>
#include <KyToolBarEditor.h>
#include <KyWindow3d.h>

#include "customisation/CustomisationSupport.h"
#include "support/ActiveWindow.h"
#include "customisation/KyCustomisationStore.h"
#include "customisation/KyToolBarEditorPrivate.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

using Tarvo::QtUi::KyAction;
using Tarvo::QtUi::KyMainWindow;
using Tarvo::QtUi::KyToolBarEditor;
using Tarvo::QtUi::KyWindow3d;
using namespace CustomisationSupport;
using Tarvo::QtUi::KyCustomisationStore;

namespace {

// Settings group handed to the editor. The tests that read or write kept values directly build
// their keys from it, such as Custom/ToolBars/Main/entries.
const QString Group = QStringLiteral("Custom");

// Selects the first visible row whose UserRole data equals id. Rows hidden by the command filter
// are passed over, so a command must pass the filter before it can be selected.
void SelectRow(QListWidget* list, const QString& id)
{
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->data(Qt::UserRole).toString() == id && !list->item(row)->isHidden()) {
            list->setCurrentRow(row);
            return;
        }
    }
    // QFAIL records the failure but returns from this helper alone. The calling test goes on with
    // whatever row was current before.
    QFAIL(qPrintable(QStringLiteral("no row ") + id));
}

// Main: New, Open, separator, Save. Tools: Box, Sphere.
QString CurrentToolBarName(const KyToolBarEditor& editor)
{
    // An empty name stands for no current row, so a comparison with a toolbar's name fails instead
    // of reading a null item.
    const QListWidgetItem* item = Inside(editor).GetForm()->toolBarList->currentItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}

// Leaves the editor with a changed Main and an unticked Tools but presses neither OK nor Cancel,
// so the caller decides what becomes of the edit. The order of the steps matters: every button
// works on the row selected just before it.
void Edit(const KyToolBarEditor& editor)
{
    const Ui::ToolBarEditor* form = Inside(editor).GetForm();
    SelectRow(form->toolBarList, QStringLiteral("Main"));
    SelectRow(form->entryList, QStringLiteral("Open"));
    Press(form->removeButton);                // New, -, Save
    SelectRow(form->entryList, QStringLiteral("Save"));
    Press(form->upButton);                    // New, Save, -
    Press(form->upButton);                    // Save, New, -
    // Save has reached the top row, so there is nowhere further up to go.
    QVERIFY(!form->upButton->isEnabled());
    QTest::keyClicks(form->commandFilter, QStringLiteral("quit"));
    SelectRow(form->commandList, QStringLiteral("Quit"));
    // The new command goes in after the current entry. With New current, Quit lands between New
    // and the separator.
    SelectRow(form->entryList, QStringLiteral("New"));
    Press(form->addButton);                   // Save, New, Quit, -
    // A command already in the toolbar is not added twice.
    form->commandFilter->clear();
    // The filter has to be cleared first: SelectRow would not find Save while the text "quit"
    // hides it.
    SelectRow(form->commandList, QStringLiteral("Save"));
    QVERIFY(!form->addButton->isEnabled());
    Press(form->separatorButton);             // Save, New, Quit, -, -   (after Quit)
    SelectRow(form->toolBarList, QStringLiteral("Tools"));
    form->toolBarList->currentItem()->setCheckState(Qt::Unchecked);
}

// What Main holds after Edit, top to bottom. The two separators at the end stay two; neighbouring
// ones are not merged.
const QStringList Edited = {"Save", "New", "Quit", "-", "-"};

} // namespace

class TestToolBarEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void listsToolBarsAndCommands();
    void editAppliesOnOk();
    void cancelChangesNothing();
    void survivesARestart();
    void olderCommandFile();
    void resetToTheCommandFile();
    void removedCommandKeepsItsShortcut();
    void keptEntriesAreBounded_data();
    void keptEntriesAreBounded();

private:
    // Member rather than local, because the folder is removed with the object and has to outlast
    // every test function.
    QTemporaryDir m_Settings;
};

void TestToolBarEditor::initTestCase()
{
    // A failure in initTestCase keeps Qt Test from running the test functions, so none of them
    // works on settings outside the folder.
    QVERIFY(m_Settings.isValid());
    UseSettingsIn(m_Settings);
}

// Runs before every test function and data row. Several tests end with an edit kept, and without
// the clearing the next ApplySavedToolBars would find it.
void TestToolBarEditor::init()
{
    ClearSettings();
}

void TestToolBarEditor::listsToolBarsAndCommands()
{
    KyMainWindow window;
    window.InitializeWindow(QStringLiteral("T"), UiFile(QStringLiteral("full.xml")));
    KyToolBarEditor editor(&window, Group);
    const Ui::ToolBarEditor* form = Inside(editor).GetForm();
    // The window's toolbars only, not the views' ones.
    QCOMPARE(form->toolBarList->count(), 2);
    QCOMPARE(form->toolBarList->item(0)->text(), QStringLiteral("Main"));
    QCOMPARE(form->toolBarList->item(1)->text(), QStringLiteral("Tools"));
    QCOMPARE(form->toolBarList->item(0)->checkState(), Qt::Checked);
    // Pending entries are command ids, with "-" for a separator. The rows show the command's label
    // instead, which is why Open appears as "Open..." below.
    QCOMPARE(Inside(editor).GetPendingEntries("Main"), QStringList({"New", "Open", "-", "Save"}));
    QCOMPARE(form->entryList->count(), 4);
    QCOMPARE(form->entryList->item(1)->text(), QStringLiteral("Open..."));
    // Tied to full.xml: adding a command to that file or taking one away changes this count.
    QCOMPARE(form->commandList->count(), 10);
}

void TestToolBarEditor::editAppliesOnOk()
{
    KyMainWindow window;
    window.InitializeWindow(QStringLiteral("T"), UiFile(QStringLiteral("full.xml")));
    // The window is shown because a child of a hidden window is not visible either. Without this
    // the check below that Tools is gone would pass whatever OK did.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    KyToolBarEditor editor(&window, Group);
    Edit(editor);
    QCOMPARE(Inside(editor).GetPendingEntries("Main"), Edited);
    // Before OK the real toolbar still has the file's entries, although the pending list has
    // changed.
    QCOMPARE(Entries(ToolBar(window, "Main")), QStringList({"New", "Open", "-", "Save"}));
    Press(Ok(editor));
    QCOMPARE(Entries(ToolBar(window, "Main")), Edited);
    QVERIFY(!ToolBar(window, "Tools")->isVisible());
    // Hiding a toolbar leaves its entries alone.
    QCOMPARE(Entries(ToolBar(window, "Tools")), QStringList({"Box", "Sphere"}));
    // The command triggered from its new place reaches the window.
    QCOMPARE(ToolBar(window, "Main")->actions().at(2), static_cast<QAction*>(WindowAction(&window, "Quit")));
}

void TestToolBarEditor::cancelChangesNothing()
{
    KyMainWindow window;
    window.InitializeWindow(QStringLiteral("T"), UiFile(QStringLiteral("full.xml")));
    {
        // The editor lives in a block of its own, so the checks also cover what its destruction
        // might write.
        KyToolBarEditor editor(&window, Group);
        Edit(editor);
        editor.reject();
    }
    QCOMPARE(Entries(ToolBar(window, "Main")), QStringList({"New", "Open", "-", "Save"}));
    // This window is not shown, so isVisible would be false for any toolbar. isHidden tells
    // whether the toolbar itself was hidden.
    QVERIFY(!ToolBar(window, "Tools")->isHidden());
    QCOMPARE(Tarvo::QtUi::KySettingsStore().ChildGroups(Group), QStringList());
}

// Two windows, one after the other, stand for two runs of the program. The first is destroyed at
// the end of its block, so the settings are the link between them.
void TestToolBarEditor::survivesARestart()
{
    {
        KyMainWindow window;
        window.InitializeWindow(QStringLiteral("T"), UiFile(QStringLiteral("full.xml")));
        // Returns the number of toolbars that kept settings were applied to, here none.
        QCOMPARE(KyToolBarEditor::ApplySavedToolBars(&window, Group), 0);
        KyToolBarEditor editor(&window, Group);
        Edit(editor);
        Press(Ok(editor));
    }
    KyMainWindow window;
    window.InitializeWindow(QStringLiteral("T"), UiFile(QStringLiteral("full.xml")));
    // Two toolbars were changed: Main by its entries, Tools by its visibility.
    QCOMPARE(KyToolBarEditor::ApplySavedToolBars(&window, Group), 2);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(Entries(ToolBar(window, "Main")), Edited);
    QVERIFY(!ToolBar(window, "Tools")->isVisible());
    QCOMPARE(Entries(ToolBar(window, "Tools")), QStringList({"Box", "Sphere"}));
    // The editor starts from what is applied, and its reset still knows the file.
    KyToolBarEditor editor(&window, Group);
    QCOMPARE(Inside(editor).GetPendingEntries("Main"), Edited);
    Press(Inside(editor).GetForm()->resetButton);
    QCOMPARE(Inside(editor).GetPendingEntries("Main"), QStringList({"New", "Open", "-", "Save"}));
}

void TestToolBarEditor::olderCommandFile()
{
    // Sphere and Gone are not commands of fewer.xml. Gone is missing from full.xml too, so it is
    // not applied in any of the three windows below.
    const QStringList kept({"Sphere", "Save", "-", "Gone", "New"});
    SetKeptList(Group + QStringLiteral("/ToolBars/Main/entries"), kept);
    SetKept(Group + QStringLiteral("/ToolBars/Tools/visible"), QStringLiteral("false"));
    {
        // The file lost Tools and Sphere: what exists is applied, the rest
        // stays kept, also through an editor's OK that changes another toolbar.
        KyMainWindow window;
        window.InitializeWindow(QStringLiteral("T"), UiFile(QStringLiteral("fewer.xml")));
        // One, not two: the kept visibility of Tools has no toolbar to go to in this file.
        QCOMPARE(KyToolBarEditor::ApplySavedToolBars(&window, Group), 1);
        QCOMPARE(Entries(ToolBar(window, "Main")), QStringList({"Save", "-", "New"}));
        QCOMPARE(Entries(ToolBar(window, "Extra")), QStringList({"Quit"}));
        KyToolBarEditor editor(&window, Group);
        Inside(editor).GetForm()->toolBarList->setCurrentRow(1);
        QCOMPARE(CurrentToolBarName(editor), QStringLiteral("Extra"));
        Press(Inside(editor).GetForm()->separatorButton);
        Press(Ok(editor));
        QCOMPARE(KeptText(Group + QStringLiteral("/ToolBars/Tools/visible")), QStringLiteral("false"));
        // Main was not edited, so its kept list comes through OK unchanged, including the two
        // commands this window does not have.
        QCOMPARE(KeptList(Group + QStringLiteral("/ToolBars/Main/entries")), kept);
    }
    {
        // An edit of the toolbar keeps the absent commands where they stood
        // relative to the entries the user left.
        KyMainWindow window;
        window.InitializeWindow(QStringLiteral("T"), UiFile(QStringLiteral("fewer.xml")));
        KyToolBarEditor::ApplySavedToolBars(&window, Group);
        KyToolBarEditor editor(&window, Group);
        QCOMPARE(CurrentToolBarName(editor), QStringLiteral("Main"));
        // Row 0 is Save, because the absent Sphere is not listed.
        Inside(editor).GetForm()->entryList->setCurrentRow(0);
        Press(Inside(editor).GetForm()->removeButton);
        Press(Ok(editor));
        QCOMPARE(Entries(ToolBar(window, "Main")), QStringList({"-", "New"}));
        // Sphere and Gone are written back with the two entries the user left, and both still come
        // before New.
        QCOMPARE(KeptList(Group + QStringLiteral("/ToolBars/Main/entries")),
                 QStringList({"Sphere", "Gone", "-", "New"}));
    }
    KyMainWindow window;
    window.InitializeWindow(QStringLiteral("T"), UiFile(QStringLiteral("full.xml")));
    QCOMPARE(KyToolBarEditor::ApplySavedToolBars(&window, Group), 2);
    // With the fuller file Sphere is a command again and returns to the front; Save stays removed
    // by the user's edit.
    QCOMPARE(Entries(ToolBar(window, "Main")), QStringList({"Sphere", "-", "New"}));
    QVERIFY(ToolBar(window, "Tools")->isHidden());
}

void TestToolBarEditor::resetToTheCommandFile()
{
    KyMainWindow window;
    window.InitializeWindow(QStringLiteral("T"), UiFile(QStringLiteral("full.xml")));
    {
        KyToolBarEditor editor(&window, Group);
        Edit(editor);
        Press(Ok(editor));
    }
    KyToolBarEditor editor(&window, Group);
    Press(Inside(editor).GetForm()->resetButton);
    // Reset reaches beyond the selected toolbar: Main is the current row of a fresh editor, yet
    // Tools is ticked again as well.
    QCOMPARE(Inside(editor).GetForm()->toolBarList->item(1)->checkState(), Qt::Checked);
    Press(Ok(editor));
    QCOMPARE(Entries(ToolBar(window, "Main")), QStringList({"New", "Open", "-", "Save"}));
    QVERIFY(!ToolBar(window, "Tools")->isHidden());
    // Nothing is kept over the file any more.
    QCOMPARE(Tarvo::QtUi::KySettingsStore().ChildGroups(Group), QStringList());
    QCOMPARE(Tarvo::QtUi::KySettingsStore().ChildKeys(Group), QStringList());
}

namespace {
// Records commands instead of running them (the platform's Box would ask for sizes).
class CommandLog : public KyMainWindow
{
public:
    QStringList commands;
    // Returning true reports the command as handled, so the test can count triggers without a
    // dialog opening.
    bool ExecuteCommand(const QString& commandId, const QString&) override
    {
        commands << commandId;
        return true;
    }
};
} // namespace

// Taking a command off its last toolbar must not take its action off the window, because the
// shortcut depends on that action.
void TestToolBarEditor::removedCommandKeepsItsShortcut()
{
    // Box's only place is the Tools toolbar.
    CommandLog window;
    window.InitializeWindow(QStringLiteral("T"), UiFile(QStringLiteral("full.xml")));
    KyToolBarEditor editor(&window, Group);
    SelectRow(Inside(editor).GetForm()->toolBarList, QStringLiteral("Tools"));
    SelectRow(Inside(editor).GetForm()->entryList, QStringLiteral("Box"));
    Press(Inside(editor).GetForm()->removeButton);
    Press(Ok(editor));
    QCOMPARE(Entries(ToolBar(window, "Tools")), QStringList({"Sphere"}));

    // Qt delivers shortcuts to the active window, so the key press below would be lost without
    // this.
    QVERIFY(TestSupport::ShowActive(window, QSize(800, 600)));
    QTest::keyClick(&window, Qt::Key_B, Qt::ControlModifier);
    QCOMPARE(window.commands, QStringList({"Box"}));
}

// The generated main needs just the class declaration, so the two functions defined below it still
// run.
QTEST_MAIN(TestToolBarEditor)
void TestToolBarEditor::keptEntriesAreBounded_data()
{
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<QStringList>("applied");
    // Separators may repeat, so it is the limit that cuts this list. The long rows also show that
    // a huge kept list is handled in reasonable time.
    QTest::newRow("100,000 separators") << Copies(100000, QStringLiteral("-"))
                                        << Copies(KyCustomisationStore::MaximumToolBarEntries, QStringLiteral("-"));
    QTest::newRow("100,000 copies of one command") << Copies(100000, QStringLiteral("New"))
                                                   << QStringList({"New"});
    // The second Save and the second New are dropped where they stand, and both separators stay:
    // seven entries become five.
    QStringList repeated({"Save", "-", "New", "Save", "Box", "New", "-"});
    QTest::newRow("commands repeated among others") << repeated << QStringList({"Save", "-", "New", "Box", "-"});
}

void TestToolBarEditor::keptEntriesAreBounded()
{
    QFETCH(QStringList, kept);
    QFETCH(QStringList, applied);
    SetKeptList(Group + QStringLiteral("/ToolBars/Main/entries"), kept);
    KyMainWindow window;
    window.InitializeWindow(QStringLiteral("T"), UiFile(QStringLiteral("full.xml")));
    // Has to be set before the call that warns. Qt Test fails the test if the expected message
    // does not arrive.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("toolbar \"Main\" repeat commands or go past 400")));
    QCOMPARE(KyToolBarEditor::ApplySavedToolBars(&window, Group), 1);
    QCOMPARE(Entries(ToolBar(window, "Main")), applied);
    // A command stands once, also when taken from another toolbar.
    QCOMPARE(ToolBar(window, "Main")->actions().size(), applied.size());
}

#include "tst_toolbareditor.moc"
