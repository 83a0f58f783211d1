#include "panes/console/KyOutputDockPane.h"

#include "ui_OutputDockWidget.h"

#include <KyAction.h>
#include <KyMainWindow.h>

#include "core/KyEventLoop.h"
#include "mainwindow/KyBuiltInCommands.h"
#include "panes/console/KyCommandSuggestions.h"
#include "panes/console/KyConsoleCompletion.h"
#include "panes/console/KyConsoleItem.h"
#include "panes/console/KyConsoleItemDelegate.h"

#include <VelmoraAPI/GlobalInstance.h>

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QSaveFile>
#include <QStringList>
#include <QStringListModel>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace Tarvo {
namespace QtUi {

namespace {

// True when an action of the window reacts to the keys anywhere in it.
bool WindowActionCarries(const QWidget* window, const QKeySequence& keys)
{
    if (!window)
        return false;
    QList<QAction*> actions = window->findChildren<QAction*>();
    actions += window->actions();
    return std::any_of(actions.cbegin(), actions.cend(), [&keys](const QAction* action) {
        const Qt::ShortcutContext context = action->shortcutContext();
        return (context == Qt::WindowShortcut || context == Qt::ApplicationShortcut)
               && action->shortcuts().contains(keys);
    });
}

} // namespace

KyOutputDockPane::KyOutputDockPane(KyMainWindow* parent)
    : QDockWidget(tr("Console"), parent, Qt::WindowFlags()),
      m_Form(new Ui::OutputDockWidget),
      m_Window(parent),
      m_Delegate(nullptr),
      m_Prompts(),
      m_LoopId(0),
      m_InputDepth(0),
      m_ScrollPending(false),
      m_TrimPending(false),
      m_MaximumLines(DefaultMaximumLines),
      m_RemovedLines(0),
      m_FullLineTold(false),
      m_Completer(nullptr),
      m_CopyAction(nullptr),
      m_SelectAllAction(nullptr),
      m_SaveAction(nullptr),
      m_ClearAction(nullptr),
      m_FocusAction(nullptr),
      m_Repolishing(false)
{
    // The form renames the dock to "Output".
    m_Form->setupUi(this);
    connect(m_Form->lineEdit, SIGNAL(returnPressed()), this, SLOT(InputCommand()));
    connect(m_Form->execCommand, SIGNAL(pressed()), this, SLOT(InputCommand()));

    QListWidget* list = m_Form->listWidget;
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_Delegate = new KyConsoleItemDelegate(list);
    list->setItemDelegate(m_Delegate);
    list->installEventFilter(this);
    m_Form->lineEdit->installEventFilter(this);

    LimitInputLine();
    CreateCompleter();
    CreateListActions();
    CreateFocusAction(parent);
}

void KyOutputDockPane::LimitInputLine()
{
    // Text pasted beyond the line edit's limit is dropped by the line edit
    // without a word: say so at once, and refuse such a line (InputCommand).
    QLineEdit* edit = m_Form->lineEdit;
    edit->setMaxLength(MaximumInputLength);
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.length() < m_Form->lineEdit->maxLength()) {
            m_FullLineTold = false;
            return;
        }
        if (m_FullLineTold)
            return;
        m_FullLineTold = true;
        AppendLine(MessageLine, tr("The input line is full: it takes %1 characters, and text beyond that was not taken.")
                                    .arg(QLocale().toString(m_Form->lineEdit->maxLength())));
        ScrollToBottom();
    });
}

void KyOutputDockPane::CreateCompleter()
{
    m_Completer = new QCompleter(this);
    m_Completer->setModel(new QStringListModel(m_Completer));
    m_Completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_Completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_Completer->setWidget(m_Form->lineEdit);
    connect(m_Completer, qOverload<const QString&>(&QCompleter::activated), this, [this](const QString& line) {
        m_Form->lineEdit->setText(line);
    });
}

void KyOutputDockPane::CreateListActions()
{
    QListWidget* list = m_Form->listWidget;
    auto addListAction = [list](const QString& text, const QString& name, const QKeySequence& keys) {
        auto* action = new QAction(text, list);
        action->setObjectName(name);
        if (!keys.isEmpty()) {
            // Shown in the menu; the keys themselves are handled by the list
            // (eventFilter), so that a window shortcut cannot take them.
            action->setShortcut(keys);
            action->setShortcutContext(Qt::WidgetShortcut);
        }
        list->addAction(action);
        return action;
    };
    auto addSeparator = [list] {
        auto* separator = new QAction(list);
        separator->setSeparator(true);
        list->addAction(separator);
    };
    m_CopyAction = addListAction(tr("Copy"), QStringLiteral("copyAction"), QKeySequence::Copy);
    m_SelectAllAction = addListAction(tr("Select All"), QStringLiteral("selectAllAction"), QKeySequence::SelectAll);
    addSeparator();
    m_SaveAction = addListAction(tr("Save Output As…"), QStringLiteral("saveOutputAction"), QKeySequence());
    addSeparator();
    m_ClearAction = addListAction(tr("Clear"), QStringLiteral("clearAction"), QKeySequence());
    list->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(m_CopyAction, &QAction::triggered, this, [this] { CopySelection(); });
    connect(m_SelectAllAction, &QAction::triggered, list, &QListWidget::selectAll);
    connect(m_SaveAction, &QAction::triggered, this, [this] { SaveOutputAs(); });
    connect(m_ClearAction, &QAction::triggered, this, [this] { ClearList(); });
}

void KyOutputDockPane::CreateFocusAction(KyMainWindow* window)
{
    // From anywhere in the window (and in the dock when it floats). A key
    // that an action of the window already carries (a command file's) stays
    // that action's: two actions on one key would make Qt run neither.
    m_FocusAction = new QAction(tr("Go to Console"), this);
    m_FocusAction->setObjectName(QStringLiteral("focusConsoleAction"));
    const QKeySequence focusKeys(QStringLiteral("Ctrl+Shift+O"), QKeySequence::PortableText);
    if (!WindowActionCarries(window, focusKeys))
        m_FocusAction->setShortcut(focusKeys);
    m_FocusAction->setShortcutContext(Qt::WindowShortcut);
    addAction(m_FocusAction);
    if (window)
        window->addAction(m_FocusAction);
    connect(m_FocusAction, &QAction::triggered, this, [this] { FocusInputLine(); });
}

KyOutputDockPane::~KyOutputDockPane()
{
    // Nobody can answer these waits any more: end them as waits without an
    // answer (code 0), so that the platform calls waiting in them return. The
    // registry is asked directly, since the window that was the platform's
    // listener is being destroyed.
    for (const Prompt& prompt : m_Prompts) {
        if (!prompt.answered)
            KyEventLoopRegistry::Instance().Exit(static_cast<int>(prompt.loopId), 0);
    }
    // Destroyed from inside a command that was entered on the console: the
    // line edit's key handler that emitted returnPressed is still running and
    // goes on using the line edit when the command returns. Keep it alive,
    // out of the widget tree, until control is back in the event loop.
    if (m_InputDepth > 0) {
        QLineEdit* edit = m_Form->lineEdit;
        edit->removeEventFilter(this);
        edit->hide();
        edit->setParent(nullptr);
        edit->deleteLater();
    }
    delete m_Form;
}

void KyOutputDockPane::InputCommand()
{
    QLineEdit* edit = m_Form->lineEdit;
    // Not trimmed: a line of blanks is a line.
    if (edit->text().length() == 0)
        return;
    // Return in the completion pop-up chooses a completion; it does not
    // enter the line (the pop-up hands the key to the line edit as well).
    if (m_Completer->popup()->isVisible())
        return;
    if (edit->text().length() >= edit->maxLength()) {
        // The line edit drops whatever goes beyond its limit, so this line
        // may not be what was typed or pasted: it is neither run nor taken
        // as an answer, and stays in the input line.
        AppendLine(MessageLine, tr("The line was not run: it reached the input limit of %1 characters and may have "
                                   "been cut.")
                                    .arg(QLocale().toString(edit->maxLength())));
        ScrollToBottom();
        return;
    }
    const QString text = edit->text();
    edit->setText(QString());
    // A line that answers a prompt may be a password: only commands (and
    // "clear", which answers nothing) are remembered.
    if (m_Prompts.isEmpty() || text == QLatin1String("clear"))
        m_History.Add(text);
    else
        m_History.Leave();

    if (text == QLatin1String("clear")) {
        // A pending prompt stays pending.
        ClearList();
        return;
    }

    // A command can run nested loops in which the window, and this pane with
    // it, may be destroyed.
    QPointer<KyOutputDockPane> self(this);
    ++m_InputDepth;
    const QString result = ProcessCommand(text);
    if (!self)
        return;
    --m_InputDepth;
    if (!result.isEmpty())
        AppendLine(ResultLine, result);
    ScrollToBottom();
}

QString KyOutputDockPane::ProcessCommand(const QString& line)
{
    if (!m_Prompts.isEmpty()) {
        // Also when an answer was given and not yet collected: the later
        // line replaces it, so the last answer typed is the one delivered,
        // and the wait is asked again to end.
        Prompt& prompt = m_Prompts.last();
        AppendLine(AnswerLine, QStringLiteral("       ") + line);
        prompt.answer = line;
        prompt.answered = true;
        // GetInput leaves prompt mode when the answer is collected.
        API::GlobalInstance::application.ExitEventLoop(static_cast<int>(prompt.loopId), true);
    } else {
        AppendLine(CommandLine, QStringLiteral(">> ") + line);
        // Guarded: the command may destroy the window.
        QPointer<KyMainWindow> window = KyMainWindow::Instance();
        if (window && !window->ExecuteCommand(line, QString()) && window)
            RunAsExpression(window, line);
    }
    return QString();
}

void KyOutputDockPane::WantInput(const QString& prompt, int option, long loopId)
{
    (void)option;
    AppendLine(PromptLine, QStringLiteral("---> ") + prompt);
    // A repeated id replaces its earlier prompt; any other prompt nests.
    for (int index = 0; index < m_Prompts.size(); ++index) {
        if (m_Prompts[index].loopId == loopId) {
            m_Prompts.remove(index);
            break;
        }
    }
    m_Prompts.append(Prompt{loopId, prompt, QString(), false});
    ShowCurrentPrompt();
    m_Form->lineEdit->setFocus(Qt::OtherFocusReason);
}

QString KyOutputDockPane::GetInput()
{
    // Waits end innermost first, so the innermost prompt is the one collected.
    QString answer;
    if (!m_Prompts.isEmpty()) {
        Prompt prompt = m_Prompts.takeLast();
        if (prompt.answered)
            answer.swap(prompt.answer);
    }
    ShowCurrentPrompt();
    return answer;
}

void KyOutputDockPane::OnDebugWarning(const QString& text)
{
    if (m_HeldWarnings) {
        m_HeldWarnings->append(text);
        return;
    }
    // One item, line breaks and all.
    AppendLine(WarningLine, text);
    ScrollToBottom();
}

void KyOutputDockPane::AppendMessage(LineKind kind, const QString& text)
{
    AppendLine(kind, text);
    ScrollToBottom();
}

void KyOutputDockPane::ShowCurrentPrompt()
{
    if (m_Prompts.isEmpty()) {
        m_Form->label->setText(tr("Input:"));
        m_LoopId = 0;
    } else {
        m_Form->label->setText(m_Prompts.last().text);
        m_LoopId = m_Prompts.last().loopId;
    }
}

void KyOutputDockPane::AppendLine(LineKind kind, const QString& text)
{
    QListWidget* list = m_Form->listWidget;
    list->insertItem(list->count(), new KyConsoleItem(text, kind));
    AppendTrim();
}

QString KyOutputDockPane::ShownText(const QString& text)
{
    // A very long text would make every later layout of the list slow and
    // fill the view: it is shown shortened, at a character boundary, with a
    // note of how much is hidden.
    int end = std::min(static_cast<int>(text.size()), static_cast<int>(MaximumShownLength));
    int breaks = 0;
    for (int index = 0; index < end; ++index) {
        if (text.at(index) == QLatin1Char('\n') && ++breaks == MaximumShownLines) {
            end = index;
            break;
        }
    }
    if (end == text.size())
        return text;
    if (end > 0 && text.at(end - 1).isHighSurrogate() && text.at(end).isLowSurrogate())
        --end;
    const int hidden = text.size() - end;
    QString shown = text.left(end);
    if (!shown.endsWith(QLatin1Char('\n')))
        shown += QLatin1Char('\n');
    shown += hidden == 1 ? tr("… 1 more character not shown; Copy and Save keep the whole text")
                         : tr("… %1 more characters not shown; Copy and Save keep the whole text")
                               .arg(QLocale().toString(hidden));
    return shown;
}

void KyOutputDockPane::ScrollToBottom()
{
    // Scrolling lays the list out at once (instead of once per event loop
    // pass), so a scroll per line makes a burst of lines cost the square of
    // the list's length. A short list scrolls at once; a longer one is
    // scrolled once, for all lines added meanwhile, when control is back in
    // the event loop.
    QListWidget* list = m_Form->listWidget;
    if (list->count() <= ImmediateScrollLines) {
        list->scrollToBottom();
        return;
    }
    if (m_ScrollPending)
        return;
    m_ScrollPending = true;
    QTimer::singleShot(0, this, [this] {
        m_ScrollPending = false;
        m_Form->listWidget->scrollToBottom();
    });
}

void KyOutputDockPane::SetMaximumLines(int lines)
{
    m_MaximumLines = lines;
    TrimList();
}

int KyOutputDockPane::TrimChunk() const
{
    return std::max(1, m_MaximumLines / TrimChunkDivisor);
}

void KyOutputDockPane::AppendTrim()
{
    // Each removal is a change of the model that the view and the size cache
    // follow, at a cost that grows with the list: so lines are removed in
    // chunks, and what is left beyond the bound goes once control is back in
    // the event loop.
    const int excess = Excess();
    if (excess >= TrimChunk()) {
        TrimList();
        return;
    }
    if (excess <= 0 || m_TrimPending)
        return;
    m_TrimPending = true;
    QTimer::singleShot(0, this, [this] {
        m_TrimPending = false;
        TrimList();
    });
}

int KyOutputDockPane::Excess() const
{
    if (m_MaximumLines <= 0)
        return 0;
    const QListWidget* list = m_Form->listWidget;
    const bool hasNote = list->count() > 0 && list->item(0)->type() == KyConsoleItem::RemovedNoteType;
    return list->count() - (hasNote ? 1 : 0) - m_MaximumLines;
}

void KyOutputDockPane::TrimList()
{
    // A console left running for days keeps the newest lines; the first
    // item then says how many earlier ones went. Only the list is trimmed,
    // never the line being typed.
    const int excess = Excess();
    if (excess <= 0)
        return;
    QListWidget* list = m_Form->listWidget;
    const bool hasNote = list->item(0)->type() == KyConsoleItem::RemovedNoteType;
    // In one change; the note goes with them and comes back, since rows
    // leave the front of the list cheaply and the middle dearly.
    list->model()->removeRows(0, excess + (hasNote ? 1 : 0));
    m_RemovedLines += excess;
    const QString note = m_RemovedLines == 1
                             ? tr("… 1 earlier line removed")
                             : tr("… %1 earlier lines removed").arg(QLocale().toString(m_RemovedLines));
    list->insertItem(0, new KyConsoleItem(note, MessageLine, KyConsoleItem::RemovedNoteType));
}

void KyOutputDockPane::ClearList()
{
    m_Form->listWidget->clear();
    m_RemovedLines = 0;
}

bool KyOutputDockPane::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_Form->lineEdit) {
        if (event->type() == QEvent::ShortcutOverride) {
            // The line's own keys win over any shortcut of the window (a
            // command file may give a command the shortcut Return).
            auto* key = static_cast<QKeyEvent*>(event);
            if (IsLineKey(key, !m_Form->lineEdit->text().isEmpty(), IsPromptPending())) {
                event->accept();
                return true;
            }
        } else if (event->type() == QEvent::KeyPress) {
            return LineKeyPress(static_cast<QKeyEvent*>(event));
        }
    } else if (watched == m_Form->listWidget) {
        switch (event->type()) {
        case QEvent::ShortcutOverride: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll)) {
                event->accept();
                return true;
            }
            break;
        }
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
                CopySelection();
                return true;
            }
            break;
        case QEvent::FontChange:
        case QEvent::StyleChange:
        case QEvent::Polish:
            m_Delegate->Invalidate();
            break;
        default:
            break;
        }
    }
    return QDockWidget::eventFilter(watched, event);
}

bool KyOutputDockPane::IsLineKey(const QKeyEvent* event, bool hasText, bool promptPending)
{
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    switch (event->key()) {
    case Qt::Key_Escape:
        // Only while it has something to do: otherwise a window shortcut
        // (a command file's "Escape") gets it.
        return hasText || promptPending;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    case Qt::Key_Tab:
        return hasText;
    default:
        return false;
    }
}

bool KyOutputDockPane::LineKeyPress(QKeyEvent* event)
{
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    switch (event->key()) {
    case Qt::Key_Up:
        HistoryStep(-1);
        return true;
    case Qt::Key_Down:
        HistoryStep(1);
        return true;
    case Qt::Key_Tab:
        // On an empty line Tab moves the focus, as everywhere else.
        if (m_Form->lineEdit->text().isEmpty())
            return false;
        Complete();
        return true;
    case Qt::Key_Escape:
        // A loop id may be 0: the waiting prompt itself decides.
        if (IsPromptPending()) {
            CancelPrompt();
            return true;
        }
        if (m_Form->lineEdit->text().isEmpty())
            return false;
        m_Form->lineEdit->clear();
        return true;
    default:
        return false;
    }
}

void KyOutputDockPane::KeepHistory(const QString& group)
{
    m_History.Keep(group);
}

void KyOutputDockPane::HistoryStep(int direction)
{
    QLineEdit* edit = m_Form->lineEdit;
    const std::optional<QString> line = direction < 0 ? m_History.Older(edit->text()) : m_History.Newer();
    if (line)
        edit->setText(*line);
}

QStringList KyOutputDockPane::CommandIds() const
{
    QStringList ids = KyBuiltInCommandIds();
    // The command file's actions are the window's own children.
    if (m_Window) {
        for (const KyAction* action : m_Window->findChildren<KyAction*>(QString(), Qt::FindDirectChildrenOnly)) {
            const QString id = action->GetCommandId();
            if (!id.isEmpty() && id != QLatin1String("-"))
                ids << id;
        }
    }
    ids.sort();
    ids.removeDuplicates();
    return ids;
}

void KyOutputDockPane::Complete()
{
    QLineEdit* edit = m_Form->lineEdit;
    const KyConsoleCompletion completion =
        KyConsoleCompletion::Complete(edit->text(), edit->cursorPosition(), CommandIds(), m_History.Lines());
    // A line that is already complete stays as it is.
    if (completion.Line() != edit->text()) {
        edit->setText(completion.Line());
        edit->setCursorPosition(completion.Cursor());
    }
    if (completion.Completions().size() < 2)
        return;
    static_cast<QStringListModel*>(m_Completer->model())->setStringList(completion.Completions());
    m_Completer->complete();
}

void KyOutputDockPane::CancelPrompt()
{
    // The innermost wait ends without an answer (the platform's exit code 0:
    // its command gives up); collecting it shows the prompt before it, or
    // the idle label.
    if (m_Prompts.isEmpty())
        return;
    Prompt& prompt = m_Prompts.last();
    prompt.answered = true;
    prompt.answer.clear();
    API::GlobalInstance::application.ExitEventLoop(static_cast<int>(prompt.loopId), false);
}

QString KyOutputDockPane::SelectedText() const
{
    // In list order whatever the order of selection; by row, since looking
    // an item's row up is linear in the list's length.
    QListWidget* list = m_Form->listWidget;
    QList<int> rows;
    for (const QModelIndex& index : list->selectionModel()->selectedIndexes())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    QStringList texts;
    for (int row : rows) {
        if (QListWidgetItem* item = list->item(row))
            texts << item->text();
    }
    return texts.join(QLatin1Char('\n'));
}

void KyOutputDockPane::CopySelection() const
{
    const QString text = SelectedText();
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

bool KyOutputDockPane::SaveOutput(const QString& fileName)
{
    QSaveFile file(fileName);
    bool written = file.open(QIODevice::WriteOnly);
    QListWidget* list = m_Form->listWidget;
    for (int row = 0; written && row < list->count(); ++row) {
        QByteArray line = list->item(row)->text().toUtf8();
        line += '\n';
        written = file.write(line) == line.size();
    }
    if (written)
        written = file.commit();
    if (!written) {
        AppendLine(MessageLine, tr("Could not save the output to %1: %2")
                                    .arg(QDir::toNativeSeparators(fileName), file.errorString()));
        ScrollToBottom();
    }
    return written;
}

void KyOutputDockPane::SaveOutputAs()
{
    const QString fileName = QFileDialog::getSaveFileName(this, tr("Save Output As"), QString(),
                                                          tr("Text files (*.txt);;All files (*)"));
    if (!fileName.isEmpty())
        SaveOutput(fileName);
}

QColor KyOutputDockPane::LineColor(LineKind kind) const
{
    const QPalette palette = m_Form->listWidget->palette();
    return m_Delegate->Colours().For(kind, palette.color(QPalette::Base), palette.color(QPalette::Text));
}

QColor KyOutputDockPane::PreferredColor(LineKind kind) const
{
    return m_Delegate->Colours().Preferred(kind);
}

void KyOutputDockPane::SetPreferredColor(LineKind kind, const QColor& color)
{
    if (kind < CommandLine || kind > LastLineKind || PreferredColor(kind) == color)
        return;
    m_Delegate->Colours().SetPreferred(kind, color);
    m_Form->listWidget->viewport()->update();
}

void KyOutputDockPane::changeEvent(QEvent* event)
{
    // A style sheet sets the colour properties when it polishes the dock, and
    // a sheet that is replaced or removed leaves them as they were. So on a
    // new style every colour is unset and the dock is polished once more: the
    // sheets now in effect set the colours they define, and the others go
    // back to the console's own.
    if (event->type() == QEvent::StyleChange && !m_Repolishing) {
        m_Repolishing = true;
        for (int kind = CommandLine; kind <= LastLineKind; ++kind)
            SetPreferredColor(static_cast<LineKind>(kind), QColor());
        if (testAttribute(Qt::WA_WState_Polished)) {
            style()->unpolish(this);
            style()->polish(this);
        }
        m_Repolishing = false;
    }
    QDockWidget::changeEvent(event);
}

void KyOutputDockPane::FocusInputLine()
{
    if (!isVisible())
        show();
    raise();
    if (isFloating())
        activateWindow();
    m_Form->lineEdit->setFocus(Qt::ShortcutFocusReason);
}

void KyOutputDockPane::RunAsExpression(KyMainWindow* window, const QString& line)
{
    const QString word = line.trimmed();
    if (!IsCommandWord(word) || CommandIds().contains(word)) {
        window->ExecuteCommand(QStringLiteral("expr"), line);
        return;
    }
    // A lone name may be a variable: the evaluator is asked, and only when it
    // refuses the word is it told as an unknown command, in place of the
    // evaluator's parse error.
    // A line entered in a nested loop meanwhile holds its own, then hands
    // the hold back.
    QPointer<KyOutputDockPane> self(this);
    QStringList held;
    QStringList* const outer = m_HeldWarnings;
    m_HeldWarnings = &held;
    const bool evaluated = window->ExecuteCommand(QStringLiteral("expr"), line);
    if (!self)
        return;
    m_HeldWarnings = outer;
    if (!evaluated) {
        const QStringList close = CloseCommandIds(word, CommandIds());
        AppendLine(ErrorLine, close.isEmpty() ? tr("Unknown command: %1").arg(word)
                                              : tr("Unknown command: %1 (did you mean %2?)")
                                                    .arg(word, close.join(QStringLiteral(", "))));
        return;
    }
    for (const QString& text : held)
        AppendLine(WarningLine, text);
}

} // namespace QtUi
} // namespace Tarvo
