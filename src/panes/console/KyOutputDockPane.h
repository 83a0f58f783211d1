#pragma once

#include "panes/console/KyConsoleHistory.h"

#include <QColor>
#include <QDockWidget>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

class QAction;
class QCompleter;
class QKeyEvent;

namespace Ui {
class OutputDockWidget;
}

namespace Tarvo {
namespace QtUi {

class KyConsoleItemDelegate;
class KyMainWindow;

// The main window's console: a list of echoed commands, prompts and warnings
// above one input row. A line typed while the platform waits for an answer is
// that answer; any other line is executed through the main window.
//
// Prompts nest: a prompt raised while another waits is answered first, and
// collecting its answer brings the earlier prompt back. Every line is echoed
// the moment it is entered. A line entered after an answer but before the
// platform has collected it replaces that answer (and asks again to end the
// same wait): the last answer typed is the one delivered.
//
// Keys of the input line (the window's shortcuts never take them, Escape
// only while it has something to do):
//   Return, Enter  enter the line
//   Up, Down       walk the lines entered before, newest first; the line
//                  being typed comes back after Down past the newest
//   Tab            completes the word before the cursor from the window's
//                  command ids and the history (a pop-up when several match);
//                  on an empty line Tab moves the focus as usual
//   Escape         ends a waiting prompt without an answer (exit code 0);
//                  while idle, clears the line; on an idle, empty line it is
//                  left to the window's shortcuts
// Ctrl+Shift+O puts the focus into the input line from anywhere in the window,
// unless an action of the window already carries that key when the console is
// made (a command file's action keeps it).
//
// Each item holds its whole text (Qt::DisplayRole, what text() returns) and
// carries its kind (LineKindRole); a very long text is shortened only where
// the list draws and measures it (ShownText). Copy and Save use the whole text.
//
// Each kind is drawn in its colour property (commandColor ... messageColor),
// which a style sheet sets, e.g.
//   Tarvo--QtUi--KyOutputDockPane { qproperty-warningColor: #ff9e80; }
// An unset (invalid) colour leaves the kind in the console's own colour for
// the list's background. Either is moved towards white or black when its
// contrast against the list's background is below 4.5:1. The properties are
// taken again from the style sheets whenever the dock's style changes, so a
// colour a sheet no longer sets goes back to the console's own.
class KyOutputDockPane : public QDockWidget
{
    Q_OBJECT
    // How many lines the list keeps; the oldest go first beyond it, and the
    // first item then says how many were removed. 0 or less keeps every line.
    // A burst of lines is trimmed in chunks (TrimChunkDivisor), to the bound
    // when control is back in the event loop.
    Q_PROPERTY(int maximumLines READ MaximumLines WRITE SetMaximumLines)
    Q_PROPERTY(QColor commandColor READ CommandColor WRITE SetCommandColor)
    Q_PROPERTY(QColor promptColor READ PromptColor WRITE SetPromptColor)
    Q_PROPERTY(QColor answerColor READ AnswerColor WRITE SetAnswerColor)
    Q_PROPERTY(QColor resultColor READ ResultColor WRITE SetResultColor)
    Q_PROPERTY(QColor warningColor READ WarningColor WRITE SetWarningColor)
    Q_PROPERTY(QColor messageColor READ MessageColor WRITE SetMessageColor)
    Q_PROPERTY(QColor informationColor READ InformationColor WRITE SetInformationColor)
    Q_PROPERTY(QColor errorColor READ ErrorColor WRITE SetErrorColor)

public:
    enum LineKind {
        CommandLine = 1,  // an executed line, ">> " + line
        PromptLine,       // "---> " + prompt
        AnswerLine,       // seven blanks + answer
        ResultLine,       // a text that ProcessCommand returned
        WarningLine,      // a platform warning
        MessageLine,      // the console's own notes (removed lines, refused input, save errors)
        InformationLine,  // an application's information (KyMainWindow::AppendConsoleLine)
        ErrorLine         // an error: the application's, or a line that is no command
    };
    static constexpr int LastLineKind = ErrorLine;
    // Item data role: the LineKind (int).
    static constexpr int LineKindRole = Qt::UserRole + 1;

    // The default of maximumLines.
    static constexpr int DefaultMaximumLines = 200000;
    // A line is shown with at most this many characters and this many text
    // lines; the rest is replaced by a note of how much is hidden.
    static constexpr int MaximumShownLength = 2000;
    static constexpr int MaximumShownLines = 50;
    // The text the list draws for an item's whole text: the text itself, or
    // its start cut at a character boundary and a note of how many
    // characters are not shown. Called by the list's delegate for painting
    // and for the item's size.
    static QString ShownText(const QString& text);
    // The input line takes at most this many characters. A line that reaches
    // the limit may have been cut (pasted text beyond it is dropped by the
    // line edit), so it is refused with a message instead of being run.
    static constexpr int MaximumInputLength = 1 << 20;
    // The history keeps this many lines; lines longer than
    // MaximumHistoryLineLength are not kept (KyConsoleHistory).
    static constexpr int MaximumHistory = KyConsoleHistory::MaximumLines;
    static constexpr int MaximumHistoryLineLength = KyConsoleHistory::MaximumLineLength;
    // Up to this many lines the list scrolls at once; a longer list is
    // scrolled once per event loop pass (see ScrollToBottom).
    static constexpr int ImmediateScrollLines = 200;
    // During a burst the list may hold up to maximumLines / TrimChunkDivisor
    // lines beyond the bound until control is back in the event loop.
    static constexpr int TrimChunkDivisor = 64;

    explicit KyOutputDockPane(KyMainWindow* parent);
    ~KyOutputDockPane() override;

    // Handles one line that is neither empty nor "clear"; returns a text to
    // append to the list, empty for nothing.
    virtual QString ProcessCommand(const QString& line);

    // Begins a prompt: the next line entered answers it and ends the loop.
    void WantInput(const QString& prompt, int option, long loopId);
    // Ends the prompt and hands over the answer, leaving none behind.
    QString GetInput();
    void OnDebugWarning(const QString& text);
    // Appends a line of that kind, drawn in its colour, and scrolls to it.
    void AppendMessage(LineKind kind, const QString& text);

    // The form record (its widgets are owned by the dock).
    const Ui::OutputDockWidget* GetForm() const { return m_Form; }
    // The loop id of the pending prompt; 0 when idle.
    long GetLoopId() const { return m_LoopId; }
    // How many prompts wait for their answer to be collected (nested prompts count each).
    int GetPromptDepth() const { return m_Prompts.size(); }

    int MaximumLines() const { return m_MaximumLines; }
    void SetMaximumLines(int lines);
    // How many lines the bound has removed since the list was last cleared.
    qint64 GetRemovedLines() const { return m_RemovedLines; }

    // The commands entered before, oldest first; answers to prompts are
    // never among them.
    const QStringList& GetHistory() const { return m_History.Lines(); }
    // Keeps the history across runs under the group of the library's kept
    // values (KyMainWindow::EnableSavedHistory): loads what is kept there and
    // saves it with every command. Without it the history lives in memory only.
    void KeepHistory(const QString& group);
    // The group the history is kept under; empty when it is not kept.
    const QString& GetHistoryGroup() const { return m_History.Group(); }
    // The command ids Tab completes: the window's command file records and
    // the built-in ids, sorted.
    QStringList CommandIds() const;
    // The pop-up that shows several completions.
    QCompleter* GetCompleter() const { return m_Completer; }

    // The context menu's actions (also the list widget's actions).
    QAction* GetCopyAction() const { return m_CopyAction; }
    QAction* GetSelectAllAction() const { return m_SelectAllAction; }
    QAction* GetSaveAction() const { return m_SaveAction; }
    QAction* GetClearAction() const { return m_ClearAction; }
    // The window action that shows the console and focuses its input line;
    // it has no shortcut when the window's own actions already used it.
    QAction* GetFocusAction() const { return m_FocusAction; }

    // The whole texts of the selected lines, in list order, one per line.
    QString SelectedText() const;
    // Writes every line (whole texts) as UTF-8 text; on failure tells why in
    // the console and returns false.
    bool SaveOutput(const QString& fileName);
    // The colour a line of that kind is drawn in on the list's background.
    QColor LineColor(LineKind kind) const;
    // The colour asked for a kind (its colour property); invalid when unset.
    QColor PreferredColor(LineKind kind) const;
    void SetPreferredColor(LineKind kind, const QColor& color);

    QColor CommandColor() const { return PreferredColor(CommandLine); }
    void SetCommandColor(const QColor& color) { SetPreferredColor(CommandLine, color); }
    QColor PromptColor() const { return PreferredColor(PromptLine); }
    void SetPromptColor(const QColor& color) { SetPreferredColor(PromptLine, color); }
    QColor AnswerColor() const { return PreferredColor(AnswerLine); }
    void SetAnswerColor(const QColor& color) { SetPreferredColor(AnswerLine, color); }
    QColor ResultColor() const { return PreferredColor(ResultLine); }
    void SetResultColor(const QColor& color) { SetPreferredColor(ResultLine, color); }
    QColor WarningColor() const { return PreferredColor(WarningLine); }
    void SetWarningColor(const QColor& color) { SetPreferredColor(WarningLine, color); }
    QColor MessageColor() const { return PreferredColor(MessageLine); }
    void SetMessageColor(const QColor& color) { SetPreferredColor(MessageLine, color); }
    QColor InformationColor() const { return PreferredColor(InformationLine); }
    void SetInformationColor(const QColor& color) { SetPreferredColor(InformationLine, color); }
    QColor ErrorColor() const { return PreferredColor(ErrorLine); }
    void SetErrorColor(const QColor& color) { SetPreferredColor(ErrorLine, color); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private slots:
    void InputCommand();

private:
    struct Prompt
    {
        long loopId;
        QString text;
        QString answer;
        bool answered;
    };

    // Parts of the constructor.
    void LimitInputLine();
    void CreateCompleter();
    void CreateListActions();
    void CreateFocusAction(KyMainWindow* window);
    // Appends one line of that kind.
    void AppendLine(LineKind kind, const QString& text);
    // Shows the innermost waiting prompt, or the idle state.
    void ShowCurrentPrompt();
    // Scrolls the list to its last line.
    void ScrollToBottom();
    // After a new line: drops the oldest lines beyond the bound once they
    // make a chunk (TrimChunk), else at the next event loop pass.
    void AppendTrim();
    // Drops the oldest lines beyond the bound and updates the note that counts them.
    void TrimList();
    // How many lines the list holds beyond the bound (0 or less when none).
    int Excess() const;
    // How many lines beyond the bound are dropped at once during a burst.
    int TrimChunk() const;
    // Empties the list (the "clear" line and the context menu's Clear).
    void ClearList();

    bool LineKeyPress(QKeyEvent* event);
    static bool IsLineKey(const QKeyEvent* event, bool hasText, bool promptPending);
    // True while a prompt waits for its answer to be collected, whatever its loop id.
    bool IsPromptPending() const { return !m_Prompts.isEmpty(); }
    // Up (direction -1) and Down (+1): the line older or newer in the history.
    void HistoryStep(int direction);
    // Tab: completes the input line (KyConsoleCompletion), offering several completions in the pop-up.
    void Complete();
    void CancelPrompt();
    void CopySelection() const;
    void SaveOutputAs();
    void FocusInputLine();
    // Runs a line that no command took as an expression; a single word that
    // is no command id is reported as an unknown command instead.
    void RunAsExpression(KyMainWindow* window, const QString& line);

    Ui::OutputDockWidget* m_Form;
    QPointer<KyMainWindow> m_Window;
    KyConsoleItemDelegate* m_Delegate;
    // Waiting prompts, innermost last. The answer of the innermost one is
    // what GetInput hands over; m_LoopId is its loop id (0 when none waits).
    QVector<Prompt> m_Prompts;
    long m_LoopId;
    // How many InputCommand calls are running (a command can prompt, and
    // lines typed meanwhile run nested).
    int m_InputDepth;
    bool m_ScrollPending;
    // Set while a trim waits for the next event loop pass (AppendTrim).
    bool m_TrimPending;
    int m_MaximumLines;
    qint64 m_RemovedLines;
    KyConsoleHistory m_History;
    bool m_FullLineTold;
    QCompleter* m_Completer;
    QAction* m_CopyAction;
    QAction* m_SelectAllAction;
    QAction* m_SaveAction;
    QAction* m_ClearAction;
    QAction* m_FocusAction;
    // Set while the dock is polished again to take its colours from the style sheets.
    bool m_Repolishing;
    // While a single word runs as an expression: the warnings it gave, held
    // back until it is known whether it was one. Null otherwise.
    QStringList* m_HeldWarnings = nullptr;
};

} // namespace QtUi
} // namespace Tarvo
