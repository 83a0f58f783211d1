#include "KyOutputDockPane.h"

#include "ui_OutputDockWidget.h"

#include <KyMainWindow.h>

#include <VelmoraAPI/GlobalInstance.h>

#include <QStringList>

namespace Tarvo {
namespace QtUi {

KyOutputDockPane::KyOutputDockPane(KyMainWindow* parent)
    : QDockWidget(tr("Console"), parent, Qt::WindowFlags()),
      m_Form(new Ui::OutputDockWidget),
      m_Answer(),
      m_LoopId(0)
{
    // The form renames the dock to "Output".
    m_Form->setupUi(this);
    connect(m_Form->lineEdit, SIGNAL(returnPressed()), this, SLOT(InputCommand()));
    connect(m_Form->execCommand, SIGNAL(pressed()), this, SLOT(InputCommand()));
}

KyOutputDockPane::~KyOutputDockPane()
{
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

    const QString result = ProcessCommand(text);
    if (!result.isEmpty())
        m_Form->listWidget->addItem(result);
    m_Form->listWidget->scrollToBottom();
}

QString KyOutputDockPane::ProcessCommand(const QString& line)
{
    if (m_LoopId != 0) {
        m_Form->listWidget->addItem(QStringLiteral("       ") + line);
        m_Answer = line;
        // GetInput leaves prompt mode when the answer is collected.
        API::GlobalInstance::application.ExitEventLoop(static_cast<int>(m_LoopId), true);
    } else {
        m_Form->listWidget->addItem(QStringLiteral(">> ") + line);
        KyMainWindow* window = KyMainWindow::Instance();
        if (window && !window->ExecuteCommand(line, QString()))
            window->ExecuteCommand(QStringLiteral("expr"), line);
    }
    return QString();
}

void KyOutputDockPane::WantInput(const QString& prompt, int option, long loopId)
{
    (void)option;
    m_Form->listWidget->addItem(QStringLiteral("---> ") + prompt);
    m_LoopId = loopId;
    m_Form->label->setText(prompt);
    m_Form->lineEdit->setFocus(Qt::OtherFocusReason);
}

QString KyOutputDockPane::GetInput()
{
    QString answer;
    answer.swap(m_Answer);
    m_Form->label->setText(tr("Input:"));
    m_LoopId = 0;
    return answer;
}

void KyOutputDockPane::OnDebugWarning(const QString& text)
{
    // One item, line breaks and all.
    m_Form->listWidget->insertItems(m_Form->listWidget->count(), QStringList(text));
    m_Form->listWidget->scrollToBottom();
}

} // namespace QtUi
} // namespace Tarvo
