#pragma once

#include <QDockWidget>
#include <QString>

namespace Ui {
class OutputDockWidget;
}

namespace Tarvo {
namespace QtUi {

class KyMainWindow;

// The main window's console: a list of echoed commands, prompts and warnings
// above one input row. A line typed while the platform waits for an answer is
// that answer; any other line is executed through the main window.
class KyOutputDockPane : public QDockWidget
{
    Q_OBJECT

public:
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

private slots:
    void InputCommand();

private:
    Ui::OutputDockWidget* m_Form;
    QString m_Answer;
    long m_LoopId;
};

} // namespace QtUi
} // namespace Tarvo
