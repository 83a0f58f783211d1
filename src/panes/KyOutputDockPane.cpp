#include "KyOutputDockPane.h"

#include "ui_OutputDockWidget.h"

#include <KyMainWindow.h>

#include "core/KyEventLoop.h"

#include <VelmoraAPI/GlobalInstance.h>

#include <QListWidgetItem>
#include <QMetaObject>
#include <QPointer>
#include <QStringList>

namespace Tarvo {
namespace QtUi {

KyOutputDockPane::KyOutputDockPane(KyMainWindow* parent)
    : QDockWidget(tr("Console"), parent, Qt::WindowFlags()),
      m_Form(new Ui::OutputDockWidget),
      m_Prompts(),
      m_LoopId(0),
      m_TypedAhead()
{
    // The form renames the dock to "Output".
    m_Form->setupUi(this);
    connect(m_Form->lineEdit, SIGNAL(returnPressed()), this, SLOT(InputCommand()));
    connect(m_Form->execCommand, SIGNAL(pressed()), this, SLOT(InputCommand()));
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
    delete m_Form;
}

void KyOutputDockPane::InputCommand()
{
    // Not trimmed: a line of blanks is a line.
    if (m_Form->lineEdit->text().length() == 0)
        return;
    const QString text = m_Form->lineEdit->text();
    m_Form->lineEdit->setText(QString());

    if (text == QLatin1String("clear")) {
        // A pending prompt stays pending.
        m_Form->listWidget->clear();
        return;
    }

    // A command can run nested loops in which the window, and this pane with
    // it, may be destroyed.
    QPointer<KyOutputDockPane> self(this);
    const QString result = ProcessCommand(text);
    if (!self)
        return;
    if (!result.isEmpty())
        m_Form->listWidget->addItem(result);
    TrimList();
    m_Form->listWidget->scrollToBottom();
}

QString KyOutputDockPane::ProcessCommand(const QString& line)
{
    if (!m_Prompts.isEmpty()) {
        Prompt& prompt = m_Prompts.last();
        if (prompt.answered) {
            // The answer is given but not yet collected: this line belongs to
            // whatever comes after, and is handled once the answer is collected.
            m_TypedAhead << line;
            return QString();
        }
        m_Form->listWidget->addItem(QStringLiteral("       ") + line);
        prompt.answer = line;
        prompt.answered = true;
        // GetInput leaves prompt mode when the answer is collected.
        API::GlobalInstance::application.ExitEventLoop(static_cast<int>(prompt.loopId), true);
    } else {
        m_Form->listWidget->addItem(QStringLiteral(">> ") + line);
        // Guarded: the command may destroy the window.
        QPointer<KyMainWindow> window = KyMainWindow::Instance();
        if (window && !window->ExecuteCommand(line, QString()) && window)
            window->ExecuteCommand(QStringLiteral("expr"), line);
    }
    return QString();
}

void KyOutputDockPane::WantInput(const QString& prompt, int option, long loopId)
{
    (void)option;
    m_Form->listWidget->addItem(QStringLiteral("---> ") + prompt);
    TrimList();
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
    if (!m_TypedAhead.isEmpty())
        QMetaObject::invokeMethod(this, "ProcessTypedAhead", Qt::QueuedConnection);
    return answer;
}

void KyOutputDockPane::ProcessTypedAhead()
{
    // One line per pass, each as if it had just been entered: it answers the
    // prompt that now waits, or is executed.
    if (m_TypedAhead.isEmpty() || (!m_Prompts.isEmpty() && m_Prompts.last().answered))
        return;
    const QString line = m_TypedAhead.takeFirst();
    QPointer<KyOutputDockPane> self(this);
    ProcessCommand(line);
    if (!self)
        return;
    TrimList();
    m_Form->listWidget->scrollToBottom();
    if (!m_TypedAhead.isEmpty())
        QMetaObject::invokeMethod(this, "ProcessTypedAhead", Qt::QueuedConnection);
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

void KyOutputDockPane::TrimList()
{
    // A console left running all day must not grow without bound; only the
    // list is trimmed, never the line being typed.
    QListWidget* list = m_Form->listWidget;
    const int excess = list->count() - MaxLines;
    for (int index = 0; index < excess; ++index)
        delete list->takeItem(0);
}

void KyOutputDockPane::OnDebugWarning(const QString& text)
{
    // One item, line breaks and all.
    m_Form->listWidget->insertItems(m_Form->listWidget->count(), QStringList(text));
    TrimList();
    m_Form->listWidget->scrollToBottom();
}

} // namespace QtUi
} // namespace Tarvo
