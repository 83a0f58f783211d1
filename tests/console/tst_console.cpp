/*
 * Checks the console dock from the outside: a test puts a line into the pane's line edit, presses
 * Return, and reads back the list items, the commands and handlers the recording window noted, the
 * label and the loop id. Type is the way in, and Console or a RecordingWindow built in the test is
 * the ground it runs on. A line typed while idle is tried as a command and, if refused, as an
 * expression; one typed after WantInput is held as the answer until GetInput collects it and
 * returns the pane to idle. Other tests pin the form's widget tree, the vtable place of
 * ProcessCommand and the suggestions made by CloseCommandIds.
 */
#include <KyMainWindow.h>

#include "mainwindow/TestSupport.h"
#include "panes/KyCommandSuggestions.h"
#include "panes/KyOutputDockPane.h"
#include "support/ActiveWindow.h"
#include "ui_OutputDockWidget.h"

#include <VelmoraAPI/Probe.h>

#include <QAction>
#include <QScrollBar>
#include <QTranslator>
#include <QtTest>

#include <cstddef>
#include <cstring>

using Tarvo::API::Probe;
using Tarvo::QtUi::KyMainWindow;
using Tarvo::QtUi::KyOutputDockPane;
using TestSupport::FixtureUiFile;
using TestSupport::Items;
using TestSupport::RecordingWindow;

namespace {

// Replaces whatever the edit held, so lines typed one after another never run together. QTest
// delivers the key straight to the widget, so a caller can look at the list as soon as this
// returns.
void Type(KyOutputDockPane* pane, const QString& line)
{
    QLineEdit* edit = pane->GetForm()->lineEdit;
    edit->setText(line);
    QTest::keyClick(edit, Qt::Key_Return);
}

// A console window without a view, so that nothing but the console writes
// into the list and every command that is not built in is refused.
struct Console
{
    RecordingWindow window;
    // Both pointers are borrowed from the window and are good for as long as this Console lives;
    // nothing here deletes them.
    KyOutputDockPane* pane = nullptr;
    QListWidget* list = nullptr;

    Console()
    {
        // Has to come before InitializeWindow, which builds the window, and the pane can be
        // fetched after that call.
        window.withCentralView = false;
        window.InitializeWindow(QStringLiteral("T"), FixtureUiFile(QStringLiteral("commands/frame.xml")));
        pane = window.GetOutputPane();
        list = pane->GetForm()->listWidget;
    }
};

// Under the Itanium C++ ABI a pointer to a virtual member function holds its
// vtable offset in bytes plus one.
template <class Pointer>
long Slot(Pointer pointer)
{
    // Such a pointer is a pair of words, the function part and an adjustment to this. The copy
    // below takes both, so the sizes have to agree.
    static_assert(sizeof(Pointer) == 2 * sizeof(std::ptrdiff_t), "Itanium member function pointer");
    std::ptrdiff_t words[2];
    std::memcpy(words, &pointer, sizeof(words));
    // An even first word is the plain address of a function that is not virtual, so there is no
    // slot to report and -1 stands for that.
    if ((words[0] & 1) == 0)
        return -1;
    // Takes off the one and turns bytes into an index: with 8-byte pointers a first word of 17 is
    // offset 16, which is slot 2.
    return static_cast<long>((words[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void*)));
}

// The first virtual that a class derived from QDockWidget adds.
class FirstNewVirtual : public QDockWidget
{
public:
    // Never called; it exists for its place in the vtable, right behind everything QDockWidget
    // brings along.
    virtual void First() {}
};

// Translates "Input:" differently in the form's context and in the pane's.
class InputTranslator : public QTranslator
{
public:
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override
    {
        (void)disambiguation;
        (void)n;
        // A null string tells Qt that this translator has no entry, so the source text is shown
        // unless another translator knows it.
        if (qstrcmp(sourceText, "Input:") != 0)
            return QString();
        if (qstrcmp(context, "OutputDockWidget") == 0)
            return QStringLiteral("Form input:");
        if (qstrcmp(context, "Tarvo::QtUi::KyOutputDockPane") == 0)
            return QStringLiteral("Pane input:");
        return QString();
    }
    // The base class counts as empty until a file is loaded, and installTranslator returns false
    // for an empty translator. This one has its texts in code, so it has to say that it is not
    // empty.
    bool isEmpty() const override { return false; }
};

// A pane whose own line handling answers with a text for the list.
class AnsweringPane : public KyOutputDockPane
{
public:
    explicit AnsweringPane(KyMainWindow* window) : KyOutputDockPane(window) {}
    QStringList lines;
    QString answer;

    // Notes the line and hands back the preset answer without calling the base class, so neither
    // the window nor the evaluator sees the line.
    QString ProcessCommand(const QString& line) override
    {
        lines << line;
        return answer;
    }
};

} // namespace

// QtTest runs the private slots in the order they are declared. A slot ending in _data is not a
// test itself: it fills the table for its namesake, which then runs once for each row.
class TestConsole : public QObject
{
    Q_OBJECT

private slots:
    void formRecord();
    void processCommandFollowsTheDocksVirtuals();
    void idleLines_data();
    void idleLines();
    void clearEmptiesTheList();
    void derivedLineHandling();
    void executeButtonActsOnPress();
    void promptingLines_data();
    void promptingLines();
    void getInputWithoutAnswer();
    void inputLabelContexts();
    void warnings();
    void scrolling();
    void expressionsReachThePlatform();
    void applicationLines_data();
    void applicationLines();
    void applicationLinesNeedAConsole();
    void unknownCommands_data();
    void unknownCommands();
    void wordsTheEvaluatorKnows_data();
    void wordsTheEvaluatorKnows();
    void closeCommandIds_data();
    void closeCommandIds();
};

// Builds a bare pane on a window that was never initialized and compares it property by property
// with the form: the dock itself, its meta-object, the nesting of the layouts, then the widgets. A
// change to the form that moves or renames something shows up here first.
void TestConsole::formRecord()
{
    KyMainWindow window;
    // Declared after the window so that it is destroyed first and leaves its parent's list of
    // children; the parent would otherwise try to delete an object on the stack.
    KyOutputDockPane pane(&window);
    const Ui::OutputDockWidget* form = pane.GetForm();
    QCOMPARE(pane.objectName(), QStringLiteral("OutputDockWidget"));
    QCOMPARE(pane.windowTitle(), QStringLiteral("Output"));
    QCOMPARE(pane.toggleViewAction()->text(), QStringLiteral("Output"));
    QCOMPARE(pane.parentWidget(), static_cast<QWidget*>(&window));
    QCOMPARE(pane.size(), QSize(657, 174));
    QCOMPARE(pane.maximumSize(), QSize(524287, 400));
    QCOMPARE(pane.baseSize(), QSize(0, 100));
    QCOMPARE(pane.sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
    QCOMPARE(pane.sizePolicy().verticalPolicy(), QSizePolicy::Preferred);
    QCOMPARE(pane.metaObject()->className(), "Tarvo::QtUi::KyOutputDockPane");
    // One private slot and no signals of its own.
    const QMetaObject* meta = pane.metaObject();
    QCOMPARE(meta->superClass(), &QDockWidget::staticMetaObject);
    // methodCount includes the inherited methods and methodOffset is the index where the pane's
    // own begin, so the difference is the number the pane itself declares.
    QCOMPARE(meta->methodCount() - meta->methodOffset(), 1);
    QCOMPARE(meta->method(meta->methodOffset()).methodSignature(), QByteArray("InputCommand()"));
    QCOMPARE(meta->method(meta->methodOffset()).methodType(), QMetaMethod::Slot);
    QCOMPARE(meta->method(meta->methodOffset()).access(), QMetaMethod::Private);

    QCOMPARE(pane.widget(), form->dockWidgetContents);
    QCOMPARE(form->dockWidgetContents->objectName(), QStringLiteral("dockWidgetContents"));
    QCOMPARE(form->dockWidgetContents->layout(), static_cast<QLayout*>(form->horizontalLayout));
    QCOMPARE(form->horizontalLayout->objectName(), QStringLiteral("horizontalLayout"));
    QCOMPARE(form->horizontalLayout->spacing(), 2);
    QCOMPARE(form->horizontalLayout->contentsMargins(), QMargins(2, 2, 2, 2));
    QCOMPARE(form->horizontalLayout->count(), 1);
    QCOMPARE(form->horizontalLayout->itemAt(0)->layout(), static_cast<QLayout*>(form->verticalLayout_5));

    QCOMPARE(form->verticalLayout_5->objectName(), QStringLiteral("verticalLayout_5"));
    QCOMPARE(form->verticalLayout_5->spacing(), 1);
    QCOMPARE(form->verticalLayout_5->sizeConstraint(), QLayout::SetDefaultConstraint);
    QCOMPARE(form->verticalLayout_5->count(), 2);
    QCOMPARE(form->verticalLayout_5->itemAt(0)->widget(), static_cast<QWidget*>(form->listWidget));
    QCOMPARE(form->verticalLayout_5->itemAt(1)->layout(), static_cast<QLayout*>(form->horizontalLayout_2));

    QCOMPARE(form->listWidget->objectName(), QStringLiteral("listWidget"));
    QCOMPARE(form->listWidget->baseSize(), QSize(0, 200));
    QCOMPARE(form->horizontalLayout_2->objectName(), QStringLiteral("horizontalLayout_2"));
    QCOMPARE(form->horizontalLayout_2->spacing(), 1);
    QCOMPARE(form->horizontalLayout_2->sizeConstraint(), QLayout::SetFixedSize);
    QCOMPARE(form->horizontalLayout_2->count(), 3);
    QCOMPARE(form->horizontalLayout_2->itemAt(0)->widget(), static_cast<QWidget*>(form->label));
    QCOMPARE(form->horizontalLayout_2->itemAt(1)->widget(), static_cast<QWidget*>(form->lineEdit));
    QCOMPARE(form->horizontalLayout_2->itemAt(2)->widget(), static_cast<QWidget*>(form->execCommand));
    for (QLayout* layout : {static_cast<QLayout*>(form->horizontalLayout), static_cast<QLayout*>(form->verticalLayout_5),
                            static_cast<QLayout*>(form->horizontalLayout_2)}) {
        // stretch belongs to QBoxLayout, not to QLayout, hence the cast back for all three
        // layouts.
        auto* box = qobject_cast<QBoxLayout*>(layout);
        for (int index = 0; index < box->count(); ++index) {
            QCOMPARE(box->stretch(index), 0);
            QCOMPARE(int(box->itemAt(index)->alignment()), 0);
        }
    }

    QCOMPARE(form->label->objectName(), QStringLiteral("label"));
    QCOMPARE(form->label->text(), QStringLiteral("Input:"));
    QCOMPARE(form->lineEdit->objectName(), QStringLiteral("lineEdit"));
    QCOMPARE(form->lineEdit->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(form->lineEdit->sizePolicy().verticalPolicy(), QSizePolicy::Maximum);
    QCOMPARE(form->execCommand->objectName(), QStringLiteral("execCommand"));
    // The height is Qt's QWIDGETSIZE_MAX, that is, no limit; the width alone is held to 40.
    QCOMPARE(form->execCommand->maximumSize(), QSize(40, 16777215));
    QCOMPARE(form->execCommand->text(), QStringLiteral(">"));
    QCOMPARE(form->execCommand->toolTip(), QStringLiteral("Execute"));
    QCOMPARE(form->execCommand->statusTip(), QStringLiteral("Execute the command."));
    // Widgets inside nested layouts still become children of the widget that carries the outermost
    // layout, so all four share one parent.
    for (QWidget* widget : {static_cast<QWidget*>(form->listWidget), static_cast<QWidget*>(form->label),
                            static_cast<QWidget*>(form->lineEdit), static_cast<QWidget*>(form->execCommand)})
        QCOMPARE(widget->parentWidget(), form->dockWidgetContents);
    // Zero means that no prompt is waiting. The L suffix is needed because QCOMPARE wants both
    // sides to have the same type.
    QCOMPARE(pane.GetLoopId(), 0L);
}

// Equal slots show that the pane adds no virtual function ahead of ProcessCommand. The first check
// guards the second: if Slot answered -1 for both pointers, they would compare equal without
// proving anything.
void TestConsole::processCommandFollowsTheDocksVirtuals()
{
    QVERIFY(Slot(&FirstNewVirtual::First) > 0);
    QCOMPARE(Slot(&KyOutputDockPane::ProcessCommand), Slot(&FirstNewVirtual::First));
}

void TestConsole::idleLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("items");
    // A recorded command reads as id, bar, argument. A refused line therefore leaves two entries,
    // such as "x = 1|" for the line taken as an id and "expr|x = 1" for the second try.
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QStringList>("handlers");
    QTest::newRow("built-in Open") << "Open" << QStringList{">> Open"} << QStringList{"Open|"}
                                   << QStringList{"OnOpenDocument"};
    QTest::newRow("expression retried as expr") << "x = 1" << QStringList{">> x = 1"}
                                                << QStringList{"x = 1|", "expr|x = 1"} << QStringList{};
    // A single word that is no command id is one the evaluator refuses too.
    QTest::newRow("capital Clear") << "Clear" << QStringList{">> Clear", "Unknown command: Clear"}
                                   << QStringList{"Clear|", "expr|Clear"} << QStringList{};
    // The word clear is matched exactly, so a trailing blank turns it into an ordinary line. The
    // echo and both commands keep the blank, while the message shows the word trimmed.
    QTest::newRow("clear and a blank") << "clear " << QStringList{">> clear ", "Unknown command: clear"}
                                       << QStringList{"clear |", "expr|clear "} << QStringList{};
    // Nothing is left of this line once trimmed, so there is no word to report: it is echoed and
    // tried twice, but no message follows.
    QTest::newRow("blanks are a line") << "   " << QStringList{">>    "} << QStringList{"   |", "expr|   "}
                                       << QStringList{};
    QTest::newRow("empty line") << "" << QStringList{} << QStringList{} << QStringList{};
}

// Each row gets a fresh Console, so the recorded lists hold the traces of one line. The edit is
// expected to be empty afterwards even when the line was refused.
void TestConsole::idleLines()
{
    QFETCH(QString, line);
    QFETCH(QStringList, items);
    QFETCH(QStringList, commands);
    QFETCH(QStringList, handlers);
    Console console;
    Type(console.pane, line);
    QCOMPARE(Items(console.list), items);
    QCOMPARE(console.window.commands, commands);
    QCOMPARE(console.window.handlers, handlers);
    QCOMPARE(console.pane->GetForm()->lineEdit->text(), QString());
    QCOMPARE(console.pane->GetLoopId(), 0L);
}

// The echo of Open and the warning make two items. Clearing removes both, leaves no echo of its
// own, and is not passed to the window as a command.
void TestConsole::clearEmptiesTheList()
{
    Console console;
    Type(console.pane, QStringLiteral("Open"));
    console.pane->OnDebugWarning(QStringLiteral("warning"));
    QCOMPARE(console.list->count(), 2);
    Type(console.pane, QStringLiteral("clear"));
    QCOMPARE(console.list->count(), 0);
    QCOMPARE(console.window.commands, QStringList{QStringLiteral("Open|")});
    QCOMPARE(console.pane->GetForm()->lineEdit->text(), QString());
}

// InputCommand goes through the virtual ProcessCommand and appends what it
// returns; empty lines and "clear" never reach it.
void TestConsole::derivedLineHandling()
{
    RecordingWindow window;
    AnsweringPane pane(&window);
    QListWidget* list = pane.GetForm()->listWidget;
    pane.answer = QStringLiteral("= 3");
    Type(&pane, QStringLiteral("1 + 2"));
    // There is no ">> 1 + 2" in front: the echo is made by the base ProcessCommand, which the
    // override replaces, and not by InputCommand.
    QCOMPARE(Items(list), QStringList{QStringLiteral("= 3")});
    // An empty answer is not appended, so the list still holds the one item after the next two
    // lines.
    pane.answer.clear();
    Type(&pane, QStringLiteral("quiet"));
    Type(&pane, QString());
    QCOMPARE(Items(list), QStringList{QStringLiteral("= 3")});
    Type(&pane, QStringLiteral("clear"));
    QCOMPARE(list->count(), 0);
    QCOMPARE(pane.lines, (QStringList{"1 + 2", "quiet"}));
    QVERIFY(window.commands.isEmpty());
}

// The command has to be recorded while the button is still held down. The count after the release
// makes sure that one click does not run the line twice.
void TestConsole::executeButtonActsOnPress()
{
    Console console;
    QToolButton* button = console.pane->GetForm()->execCommand;
    console.pane->GetForm()->lineEdit->setText(QStringLiteral("Save"));
    QTest::mousePress(button, Qt::LeftButton);
    QCOMPARE(console.window.commands, QStringList{QStringLiteral("Save|")});
    QTest::mouseRelease(button, Qt::LeftButton);
    QCOMPARE(console.window.commands.size(), 1);
    QCOMPARE(Items(console.list), QStringList{QStringLiteral(">> Save")});
}

// The prompt appears behind an arrow and the answer under it, indented by seven blanks and without
// the ">> " of an executed line. Anything but an empty line or the exact word clear counts as an
// answer, even the id of a built-in command.
void TestConsole::promptingLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<bool>("answered");
    QTest::newRow("answer") << "42" << QStringList{"---> Width?", "       42"} << true;
    QTest::newRow("capital Clear is an answer") << "Clear" << QStringList{"---> Width?", "       Clear"} << true;
    QTest::newRow("clear and a blank is an answer") << "clear " << QStringList{"---> Width?", "       clear "}
                                                    << true;
    QTest::newRow("built-in id is an answer") << "Open" << QStringList{"---> Width?", "       Open"} << true;
    QTest::newRow("clear keeps the prompt") << "clear" << QStringList{} << false;
    QTest::newRow("empty line") << "" << QStringList{"---> Width?"} << false;
}

// The console's half of a prompt, with the loop id of a wait that is not
// running: the pane asks the platform to end it, which finds nothing to end.
void TestConsole::promptingLines()
{
    QFETCH(QString, line);
    QFETCH(QStringList, items);
    QFETCH(bool, answered);
    Console console;
    Probe::SetRecording(true);
    console.pane->WantInput(QStringLiteral("Width?"), 3, 77);
    QCOMPARE(console.pane->GetLoopId(), 77L);
    QCOMPARE(console.pane->GetForm()->label->text(), QStringLiteral("Width?"));
    // Drops the calls made by WantInput, so an ExitEventLoop found later can have come from the
    // typed line alone.
    Probe::ClearJournal();
    Type(console.pane, line);
    QCOMPARE(Items(console.list), items);
    QVERIFY(console.window.commands.isEmpty());
    QCOMPARE(TestSupport::ApplicationCalls().contains(QStringLiteral("ExitEventLoop")), answered);
    // Entering an answer does not leave prompt mode; collecting it does.
    QCOMPARE(console.pane->GetLoopId(), 77L);
    QCOMPARE(console.pane->GetForm()->label->text(), QStringLiteral("Width?"));
    QCOMPARE(console.window.GetInput(), answered ? line : QString());
    QCOMPARE(console.pane->GetLoopId(), 0L);
    QCOMPARE(console.pane->GetForm()->label->text(), QStringLiteral("Input:"));
    // An answer is handed out once: the first GetInput took it, and a second finds nothing.
    QCOMPARE(console.window.GetInput(), QString());
    Probe::SetRecording(false);
}

// Collecting without an answer gives an empty string and still ends prompt mode. The Undo typed
// afterwards proves it: it reaches its handler instead of being kept as an answer.
void TestConsole::getInputWithoutAnswer()
{
    Console console;
    console.pane->WantInput(QStringLiteral("Name?"), 0, 5);
    QCOMPARE(console.pane->GetInput(), QString());
    QCOMPARE(console.pane->GetLoopId(), 0L);
    QCOMPARE(console.pane->GetForm()->label->text(), QStringLiteral("Input:"));
    Type(console.pane, QStringLiteral("Undo"));
    QCOMPARE(console.window.handlers, QStringList{QStringLiteral("OnUndo")});
}

// The form sets the label in the form's context; GetInput sets it back in
// the pane's own context. A prompt is shown untranslated.
void TestConsole::inputLabelContexts()
{
    // Installed before the Console is built, because the form translates its label during
    // construction and the first comparison depends on that.
    InputTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    Console console;
    QLabel* label = console.pane->GetForm()->label;
    QCOMPARE(label->text(), QStringLiteral("Form input:"));
    // The prompt is deliberately the very text that the translator knows in both contexts; if the
    // pane translated prompts, the label would read differently here.
    console.pane->WantInput(QStringLiteral("Input:"), 0, 3);
    QCOMPARE(label->text(), QStringLiteral("Input:"));
    console.pane->GetInput();
    QCOMPARE(label->text(), QStringLiteral("Pane input:"));
    QCoreApplication::removeTranslator(&translator);
}

// Both ways in, the direct call and the platform's own warning, end in the same list. Each text
// stays a single item with its line breaks as they came, CRLF included.
void TestConsole::warnings()
{
    Console console;
    console.pane->OnDebugWarning(QStringLiteral("first line\nsecond line"));
    Probe::TriggerDebugWarning("from the platform\r\nwith CRLF");
    QCOMPARE(Items(console.list), (QStringList{"first line\nsecond line", "from the platform\r\nwith CRLF"}));
}

void TestConsole::scrolling()
{
    Console console;
    // Needs a window that is really shown and active: the scroll range depends on laid out
    // geometry, and focusWidget gives null while no window of the application has the focus.
    QVERIFY(TestSupport::ShowActive(console.window, QSize(700, 500)));
    QScrollBar* bar = console.list->verticalScrollBar();
    for (int index = 0; index < 60; ++index)
        console.pane->OnDebugWarning(QStringLiteral("warning %1").arg(index));
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), bar->maximum());

    console.list->scrollToTop();
    QCOMPARE(bar->value(), 0);
    console.pane->WantInput(QStringLiteral("Height?"), 0, 12);
    // Gives a delayed scroll the chance to happen before the check that the prompt left the list
    // at the top.
    QCoreApplication::processEvents();
    QCOMPARE(bar->value(), 0);
    QCOMPARE(console.list->item(console.list->count() - 1)->text(), QStringLiteral("---> Height?"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(console.pane->GetForm()->lineEdit));

    Type(console.pane, QStringLiteral("7"));
    QCoreApplication::processEvents();
    QCOMPARE(bar->value(), bar->maximum());
    QCOMPARE(console.list->item(console.list->count() - 1)->text(), QStringLiteral("       7"));
    // Collecting the answer also ends the prompt; without it the Redo below would be taken as
    // another answer and not be executed.
    QCOMPARE(console.window.GetInput(), QStringLiteral("7"));

    // An executed line scrolls to the bottom as well.
    console.list->scrollToTop();
    Type(console.pane, QStringLiteral("Redo"));
    QCOMPARE(bar->value(), bar->maximum());
}

// With a view, a refused line reaches the platform's expression evaluator.
void TestConsole::expressionsReachThePlatform()
{
    // The view is left switched on here, unlike in Console, so the second try as an expression
    // succeeds. The evaluator keeps x between the two lines: 21 times 2 gives the 42 looked for in
    // the last item.
    RecordingWindow window;
    window.InitializeWindow(QStringLiteral("T"), FixtureUiFile(QStringLiteral("commands/frame.xml")));
    KyOutputDockPane* pane = window.GetOutputPane();
    Type(pane, QStringLiteral("x = 21"));
    Type(pane, QStringLiteral("x * 2"));
    QCOMPARE(window.commands, (QStringList{"x = 21|", "expr|x = 21", "x * 2|", "expr|x * 2"}));
    const QStringList items = Items(pane->GetForm()->listWidget);
    QVERIFY2(items.contains(QStringLiteral(">> x * 2")), qPrintable(items.join(QLatin1Char('/'))));
    QVERIFY2(items.last().contains(QStringLiteral("42")), qPrintable(items.join(QLatin1Char('/'))));
}

void TestConsole::applicationLines_data()
{
    // Both enums travel through the table as int, which needs no metatype registration; the test
    // casts the first one back.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("lineKind");
    QTest::newRow("information") << int(KyMainWindow::ConsoleLine::Information) << int(KyOutputDockPane::InformationLine);
    QTest::newRow("warning") << int(KyMainWindow::ConsoleLine::Warning) << int(KyOutputDockPane::WarningLine);
    QTest::newRow("error") << int(KyMainWindow::ConsoleLine::Error) << int(KyOutputDockPane::ErrorLine);
    QTest::newRow("result") << int(KyMainWindow::ConsoleLine::Result) << int(KyOutputDockPane::ResultLine);
}

// The application's lines carry their kind in the kind role, as the
// console's own do, and the text as it was given.
void TestConsole::applicationLines()
{
    QFETCH(int, kind);
    QFETCH(int, lineKind);
    Console console;
    console.window.AppendConsoleLine(static_cast<KyMainWindow::ConsoleLine>(kind), QStringLiteral("Opened part.stl\nline 2"));
    QCOMPARE(Items(console.list), QStringList{"Opened part.stl\nline 2"});
    QCOMPARE(console.list->item(0)->data(KyOutputDockPane::LineKindRole).toInt(), lineKind);
    // A platform warning is still a warning line.
    Probe::TriggerDebugWarning("from the platform");
    QCOMPARE(console.list->item(1)->data(KyOutputDockPane::LineKindRole).toInt(), int(KyOutputDockPane::WarningLine));
}

// With no pane the line is simply dropped. Returning from AppendConsoleLine is half of the test,
// and the missing pane confirms that the setup was the intended one.
void TestConsole::applicationLinesNeedAConsole()
{
    RecordingWindow window;
    window.withConsole = false;
    window.InitializeWindow(QStringLiteral("T"), FixtureUiFile(QStringLiteral("commands/frame.xml")));
    window.AppendConsoleLine(KyMainWindow::ConsoleLine::Error, QStringLiteral("nowhere to go"));
    QVERIFY(!window.GetOutputPane());
}

void TestConsole::unknownCommands_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("message");
    // Two letters are swapped and the case differs, yet Open is offered: closeness is judged
    // without regard to case.
    QTest::newRow("a slip") << "opne" << "Unknown command: opne (did you mean Open?)";
    // A beginning can fit several ids, and all that are offered stand in one message, separated by
    // commas.
    QTest::newRow("a beginning") << "sav" << "Unknown command: sav (did you mean Save, SaveAs?)";
    QTest::newRow("letter case aside") << "ZOOMTOFIT2" << "Unknown command: ZOOMTOFIT2 (did you mean ZoomToFit?)";
    QTest::newRow("nothing close") << "frobnicate" << "Unknown command: frobnicate";
    QTest::newRow("one letter") << "q" << "Unknown command: q";
    // The message and the search use the trimmed word, while the echo and the recorded expression
    // keep the blanks.
    QTest::newRow("blanks around") << "  opne " << "Unknown command: opne (did you mean Open?)";
}

// With a view, a single word that is no command id and no name the evaluator
// knows is told as an unknown command, in the error kind, instead of the
// evaluator's parse error.
void TestConsole::unknownCommands()
{
    QFETCH(QString, line);
    QFETCH(QString, message);
    RecordingWindow window;
    window.InitializeWindow(QStringLiteral("T"), FixtureUiFile(QStringLiteral("commands/frame.xml")));
    QListWidget* list = window.GetOutputPane()->GetForm()->listWidget;
    Type(window.GetOutputPane(), line);
    // Exactly two items, the echo and the message, so the evaluator's own error must not show up
    // as a third.
    QCOMPARE(Items(list), (QStringList{QStringLiteral(">> ") + line, message}));
    QCOMPARE(list->item(1)->data(KyOutputDockPane::LineKindRole).toInt(), int(KyOutputDockPane::ErrorLine));
    // It was asked as an expression all the same: a variable could have been meant.
    QCOMPARE(window.commands.last(), QStringLiteral("expr|") + line);
}

void TestConsole::wordsTheEvaluatorKnows_data()
{
    QTest::addColumn<QString>("line");
    // Holds the beginning of the last item, not all of it, so the wording after "Error: " is left
    // open.
    QTest::addColumn<QString>("last");
    QTest::newRow("a variable") << "x" << "21";
    QTest::newRow("a constant") << "_pi" << "3.14159265359";
    // Expressions keep the evaluator's own message.
    QTest::newRow("an expression with an unknown name") << "nothing + 1" << "Error: ";
    QTest::newRow("a broken expression") << "2 * * 3" << "Error: ";
}

void TestConsole::wordsTheEvaluatorKnows()
{
    QFETCH(QString, line);
    QFETCH(QString, last);
    RecordingWindow window;
    window.InitializeWindow(QStringLiteral("T"), FixtureUiFile(QStringLiteral("commands/frame.xml")));
    QListWidget* list = window.GetOutputPane()->GetForm()->listWidget;
    Type(window.GetOutputPane(), QStringLiteral("x = 21"));
    // Empties the widget directly to drop what the assignment wrote. The two items counted below
    // are then the echo and the evaluator's reply to the line under test.
    list->clear();
    Type(window.GetOutputPane(), line);
    const QStringList items = Items(list);
    QCOMPARE(items.size(), 2);
    QVERIFY2(items.last().startsWith(last), qPrintable(items.join(QLatin1Char('/'))));
    // What the evaluator says arrives in the warning kind whether it is a value or an error,
    // unlike the console's own message about an unknown command, which has the error kind.
    QCOMPARE(list->item(1)->data(KyOutputDockPane::LineKindRole).toInt(), int(KyOutputDockPane::WarningLine));
}

void TestConsole::closeCommandIds_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("close");
    const QStringList ids{"Box", "Cylinder", "Open", "Save", "SaveAs", "SaveAll", "SaveCopy", "Sphere", "Undo"};
    QTest::addColumn<QStringList>("ids");
    // Four ids begin with Sav. The first three are taken in the order of the list, so SaveAs stays
    // ahead of SaveAll and SaveCopy falls away.
    QTest::newRow("at most three, in order") << "Sav" << QStringList{"Save", "SaveAs", "SaveAll"} << ids;
    // Sphee begins no id, so the search by slips has to find it: one inserted r makes it Sphere.
    QTest::newRow("beginnings before slips") << "Sphee" << QStringList{"Sphere"} << ids;
    QTest::newRow("swapped letters") << "Udno" << QStringList{"Undo"} << ids;
    // Swapping two letters of Bxo gives Box, while Boxes needs two more. The nearer id wins
    // although it stands later in the list.
    QTest::newRow("the closest first") << "Bxo" << QStringList{"Box"} << QStringList{"Boxes", "Box"};
    // The word equals Box apart from case, and suggesting what was typed would help nobody, so the
    // result is empty.
    QTest::newRow("the word itself is no suggestion") << "box" << QStringList{} << ids;
    QTest::newRow("too far") << "Cone" << QStringList{} << ids;
    QTest::newRow("no ids") << "Open" << QStringList{} << QStringList{};
}

// CloseCommandIds is a free function that works on the given list alone, so the rows need neither
// a window nor the platform.
void TestConsole::closeCommandIds()
{
    QFETCH(QString, word);
    QFETCH(QStringList, close);
    QFETCH(QStringList, ids);
    QCOMPARE(Tarvo::QtUi::CloseCommandIds(word, ids), close);
}

// Supplies a main with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestConsole)
#include "tst_console.moc"
