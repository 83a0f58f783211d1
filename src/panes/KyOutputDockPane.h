#pragma once

#include <QDockWidget>
#include <QString>
#include <QStringList>
#include <QVector>

namespace Ui {
class OutputDockWidget;
}

namespace Tarvo {
namespace QtUi {

class KyMainWindow;

// The main window's console: a list of echoed commands, prompts and warnings
// above one input row. A line typed while the platform waits for an answer is
// that answer; any other line is executed through the main window.
//
// Prompts nest: a prompt raised while another waits is answered first, and
// collecting its answer brings the earlier prompt back. A line typed after an
// answer but before the platform has collected it is kept and handled once the
// answer is collected, so that nothing typed is lost or taken twice.
class KyOutputDockPane : public QDockWidget
{
    Q_OBJECT

public:
    // The list keeps at most this many lines; the oldest go first.
    static const int MaxLines = 5000;
    // Up to this many lines the list scrolls at once; a longer list is
    // scrolled once per event loop pass (see ScrollToBottom).
    static const int ImmediateScrollLines = 200;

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

    // The form record (its widgets are owned by the dock).
    const Ui::OutputDockWidget* GetForm() const { return m_Form; }
    // The loop id of the pending prompt; 0 when idle.
    long GetLoopId() const { return m_LoopId; }
    // How many prompts wait for their answer to be collected (nested prompts count each).
    int GetPromptDepth() const { return m_Prompts.size(); }

private slots:
    void InputCommand();

private:
    // Handles the lines typed while an answer waited to be collected.
    void ProcessTypedAhead();
    // Scrolls the list to its last line.
    void ScrollToBottom();
    struct Prompt
    {
        long loopId;
        QString text;
        QString answer;
        bool answered;
    };

    // Shows the innermost waiting prompt, or the idle state.
    void ShowCurrentPrompt();
    // Drops the oldest lines beyond MaxLines.
    void TrimList();

    Ui::OutputDockWidget* m_Form;
    // Waiting prompts, innermost last. The answer of the innermost one is
    // what GetInput hands over; m_LoopId is its loop id (0 when none waits).
    QVector<Prompt> m_Prompts;
    long m_LoopId;
    QStringList m_TypedAhead;
    // How many InputCommand calls are running (a command can prompt, and
    // lines typed meanwhile run nested).
    int m_InputDepth;
    bool m_ScrollPending;
};

} // namespace QtUi
} // namespace Tarvo
