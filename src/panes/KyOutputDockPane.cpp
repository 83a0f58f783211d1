#include "KyOutputDockPane.h"

#include "ui_OutputDockWidget.h"

#include <KyMainWindow.h>

#include "core/KyEventLoop.h"

#include <VelmoraAPI/GlobalInstance.h>

#include <QLineEdit>
#include <QListWidgetItem>
#include <QPointer>
#include <QStringList>
#include <QTimer>

namespace Tarvo {
namespace QtUi {

KyOutputDockPane::KyOutputDockPane(KyMainWindow* parent)
    : QDockWidget(tr("Console"), parent, Qt::WindowFlags()),
      m_Form(new Ui::OutputDockWidget),
      m_Prompts(),
      m_LoopId(0),
      m_TypedAhead(),
      m_InputDepth(0),
      m_ScrollPending(false)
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
    // Destroyed from inside a command that was entered on the console: the
    // line edit's key handler that emitted returnPressed is still running and
    // goes on using the line edit when the command returns. Keep it alive,
    // out of the widget tree, until control is back in the event loop.
    if (m_InputDepth > 0) {
        QLineEdit* edit = m_Form->lineEdit;
        edit->hide();
        edit->setParent(nullptr);
        edit->deleteLater();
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
    ++m_InputDepth;
    const QString result = ProcessCommand(text);
    if (!self)
        return;
    --m_InputDepth;
    if (!result.isEmpty())
        m_Form->listWidget->addItem(result);
    TrimList();
    ScrollToBottom();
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
        QTimer::singleShot(0, this, &KyOutputDockPane::ProcessTypedAhead);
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
    const QString result = ProcessCommand(line);
    if (!self)
        return;
    if (!result.isEmpty())
        m_Form->listWidget->addItem(result);
    TrimList();
    ScrollToBottom();
    if (!m_TypedAhead.isEmpty())
        QTimer::singleShot(0, this, &KyOutputDockPane::ProcessTypedAhead);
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

void KyOutputDockPane::ScrollToBottom()
{
    // Scrolling lays out every item of the list again (each one's text is
    // measured), so a scroll per line makes a burst of lines cost the square
    // of the list's length. A short list scrolls at once; a longer one is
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
    ScrollToBottom();
}

} // namespace QtUi
} // namespace Tarvo
