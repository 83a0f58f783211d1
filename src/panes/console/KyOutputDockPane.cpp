#include "panes/console/KyOutputDockPane.h"

#include "ui_OutputDockWidget.h"

#include "panes/console/KyConsoleLineMetrics.h"
#include "panes/console/KyConsoleRowSizes.h"

#include <KyAction.h>
#include <KyMainWindow.h>

#include "core/KyEventLoop.h"
#include "core/KySettingsStore.h"
#include "panes/console/KyCommandSuggestions.h"
#include "mainwindow/KyBuiltInCommands.h"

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
#include <QListWidgetItem>
#include <QLocale>
#include <QPointer>
#include <QSaveFile>
#include <QStringList>
#include <QStringListModel>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace Tarvo {
namespace QtUi {

namespace {

const char* const HistoryKey = "ConsoleHistory";

// Relative luminance and contrast ratio of two colours, as the web's
// accessibility guidelines define them.
double Luminance(const QColor& color)
{
    auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

double Contrast(const QColor& a, const QColor& b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor Mixed(const QColor& from, const QColor& to, double share)
{
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * share,
                            from.greenF() + (to.greenF() - from.greenF()) * share,
                            from.blueF() + (to.blueF() - from.blueF()) * share);
}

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

// A console line: its whole text, and its kind.
//
// The text is kept in the item itself, where it fits in the space the
// allocator gives an item anyway, rather than in the base's list of role
// values, which would be an allocation of its own for every line. A text set
// later (setText, setData) goes to the base as usual.
class KyConsoleItem : public QListWidgetItem
{
public:
    static constexpr int LineType = QListWidgetItem::UserType + 0x4b1;
    // The first item once the bound has removed lines: it counts them.
    static constexpr int RemovedNoteType = QListWidgetItem::UserType + 0x4b2;

    KyConsoleItem(const QString& text, int kind, int type = LineType)
        : QListWidgetItem(nullptr, type), m_Kind(kind), m_Text(text)
    {
        // A null m_Text means the base holds the text.
        if (text.isNull())
            QListWidgetItem::setData(Qt::DisplayRole, text);
    }

    QVariant data(int role) const override
    {
        if (role == KyOutputDockPane::LineKindRole)
            return m_Kind;
        if ((role == Qt::DisplayRole || role == Qt::EditRole) && !m_Text.isNull())
            return m_Text;
        return QListWidgetItem::data(role);
    }

    void setData(int role, const QVariant& value) override
    {
        if (role == KyOutputDockPane::LineKindRole) {
            m_Kind = value.toInt();
            return;
        }
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            m_Text = QString();
        QListWidgetItem::setData(role, value);
    }

    QListWidgetItem* clone() const override { return new KyConsoleItem(*this); }

    // Streams the text with the other role values, as a plain item would.
    void write(QDataStream& out) const override
    {
        QListWidgetItem plain(*this);
        if (!m_Text.isNull())
            plain.setData(Qt::DisplayRole, m_Text);
        plain.write(out);
    }

    int m_Kind;

private:
    QString m_Text;
};

// Draws each kind of line in its colour, shortened when it is very long (the
// item keeps the whole text), and answers the sizes of the lines from a cache.
//
// Qt's list view lays every item out again after each new line, asking the
// delegate for every item's size: measuring each text made a line cost
// milliseconds once the list held a few thousand, and even reading a size
// kept in each item touched every item's memory. The sizes are kept in one
// array by row, kept in step with the model's rows; an entry is measured
// once, when its item is new or changed, and all are measured again when the
// list's font or style changes. A line of plain text is measured without
// laying it out (KyConsoleLineMetrics); others as any item is.
class KyConsoleItemDelegate : public QStyledItemDelegate
{
public:
    explicit KyConsoleItemDelegate(QListWidget* list)
        : QStyledItemDelegate(list), m_List(list), m_Model(list->model())
    {
        const QAbstractItemModel* model = m_Model;
        connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent, int first, int last) {
            if (!parent.isValid() && first <= m_Sizes.Count())
                m_Sizes.Insert(first, last - first + 1);
            else
                Invalidate();
        });
        connect(model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex& parent, int first, int last) {
            if (!parent.isValid() && last < m_Sizes.Count())
                m_Sizes.Remove(first, last - first + 1);
            else
                Invalidate();
        });
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QVector<int>& roles) {
                    if (!roles.isEmpty() && !roles.contains(Qt::DisplayRole) && !roles.contains(Qt::FontRole)
                        && !roles.contains(Qt::DecorationRole) && !roles.contains(Qt::SizeHintRole)
                        && !roles.contains(Qt::CheckStateRole))
                        return;
                    for (int row = topLeft.row(); row <= bottomRight.row() && row < m_Sizes.Count(); ++row)
                        m_Sizes.At(row) = QSize();
                });
        connect(model, &QAbstractItemModel::modelReset, this, [this] { Invalidate(); });
        connect(model, &QAbstractItemModel::layoutChanged, this, [this] { Invalidate(); });
        connect(model, &QAbstractItemModel::rowsMoved, this, [this] { Invalidate(); });
    }

    // Every size is measured again.
    void Invalidate()
    {
        m_Sizes.Reset(m_Model->rowCount());
        m_Metrics.Reset();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int row = index.row();
        if (index.model() != m_Model || index.column() != 0)
            return QStyledItemDelegate::sizeHint(option, index);
        if (m_Sizes.Count() != m_Model->rowCount())
            m_Sizes.Reset(m_Model->rowCount());
        QSize& size = m_Sizes.At(row);
        if (!size.isValid())
            size = Measure(option, index);
        return size;
    }

    // The colour asked for a kind; invalid when the console's own is wanted.
    QColor Preferred(int kind) const { return m_Preferred.value(kind); }
    void SetPreferred(int kind, const QColor& color)
    {
        if (m_Preferred.size() <= kind)
            m_Preferred.resize(kind + 1);
        m_Preferred[kind] = color;
        m_Colors.clear();
    }

    // A colour for the kind with a contrast of at least 4.5:1 against the
    // background: the colour asked for, or else a light tint on a dark
    // background and a dark one on a light background; either is moved
    // towards white or black until it is readable.
    QColor ColorFor(int kind, const QColor& base, const QColor& text) const
    {
        if (kind < KyOutputDockPane::CommandLine || kind > KyOutputDockPane::LastLineKind)
            return text;
        if (!m_Colors.isEmpty() && base.rgb() == m_ColorBase && text.rgb() == m_ColorText)
            return m_Colors.at(kind);
        const bool darkBase = Contrast(Qt::white, base) >= Contrast(Qt::black, base);
        static const char* const dark[] = {"", "#8cc8ff", "#ffd75f", "#a8e6a1", "", "#ffb4a0", "#c8c8c8", "#9ee6e6", "#ff8a8a"};
        static const char* const light[] = {"", "#0b4f9c", "#7a4e00", "#1e6b1e", "", "#a12c00", "#555555", "#005f66", "#b00020"};
        QVector<QColor> colors(KyOutputDockPane::LastLineKind + 1);
        for (int each = KyOutputDockPane::CommandLine; each <= KyOutputDockPane::LastLineKind; ++each) {
            QColor color = Preferred(each);
            if (!color.isValid())
                color = each == KyOutputDockPane::ResultLine ? text : QColor(QLatin1String(darkBase ? dark[each] : light[each]));
            // Drawn opaque: the contrast is that of the colour itself.
            color.setAlpha(255);
            const QColor target = darkBase ? QColor(Qt::white) : QColor(Qt::black);
            if (Contrast(color, base) < 4.5) {
                for (int step = 0; step < 20 && Contrast(color, base) < 4.6; ++step)
                    color = Mixed(color, target, 0.2);
                if (Contrast(color, base) < 4.5)
                    color = target;
            }
            colors[each] = color;
        }
        m_Colors = colors;
        m_ColorBase = base.rgb();
        m_ColorText = text.rgb();
        return m_Colors.at(kind);
    }

protected:
    // Both painting and measuring take the text from here.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.model() != m_Model)
            return;
        // From the item's own text: the option's has its line breaks
        // replaced already (displayText), and ShownText counts them.
        const QString whole = index.data(Qt::DisplayRole).toString();
        const QString shown = KyOutputDockPane::ShownText(whole);
        if (shown != whole)
            option->text = displayText(shown, option->locale);
        QListWidgetItem* item = m_List->item(index.row());
        if (item && (item->type() == KyConsoleItem::LineType || item->type() == KyConsoleItem::RemovedNoteType)) {
            option->palette.setColor(QPalette::Text,
                                     ColorFor(static_cast<KyConsoleItem*>(item)->m_Kind,
                                              option->palette.color(QPalette::Base), option->palette.color(QPalette::Text)));
        }
    }

private:
    // True for an item that is text alone in the list's font: its size
    // follows from its text (KyConsoleLineMetrics).
    bool IsPlainText(const QModelIndex& index) const
    {
        return !m_List->wordWrap() && !index.data(Qt::SizeHintRole).isValid() && !index.data(Qt::FontRole).isValid()
               && !index.data(Qt::DecorationRole).isValid() && !index.data(Qt::CheckStateRole).isValid();
    }

    QSize Measure(const QStyleOptionViewItem& option, const QModelIndex& index) const
    {
        if (!IsPlainText(index))
            return QStyledItemDelegate::sizeHint(option, index);
        const QWidget* widget = option.widget ? option.widget : m_List;
        const QStyle* style = widget->style();
        if (!m_Metrics.IsPreparedFor(option.font, style)) {
            QStyleOptionViewItem plain = option;
            initStyleOption(&plain, index);
            m_Metrics.Prepare(plain, style, widget);
        }
        const QSize size = m_Metrics.Measure(KyOutputDockPane::ShownText(index.data(Qt::DisplayRole).toString()));
        return size.isValid() ? size : QStyledItemDelegate::sizeHint(option, index);
    }

    QListWidget* m_List;
    // QListWidget's model is its own and never replaced.
    const QAbstractItemModel* m_Model;
    mutable KyConsoleRowSizes m_Sizes;
    mutable KyConsoleLineMetrics m_Metrics;
    QVector<QColor> m_Preferred;
    mutable QVector<QColor> m_Colors;
    mutable QRgb m_ColorBase = 0;
    mutable QRgb m_ColorText = 0;
};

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
      m_HistoryIndex(0),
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
    QLineEdit* edit = m_Form->lineEdit;
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_Delegate = new KyConsoleItemDelegate(list);
    list->setItemDelegate(m_Delegate);
    list->installEventFilter(this);
    edit->installEventFilter(this);

    // Text pasted beyond the line edit's limit is dropped by the line edit
    // without a word: say so at once, and refuse such a line (InputCommand).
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

    m_Completer = new QCompleter(this);
    m_Completer->setModel(new QStringListModel(m_Completer));
    m_Completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_Completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_Completer->setWidget(edit);
    connect(m_Completer, qOverload<const QString&>(&QCompleter::activated), this, [this](const QString& line) {
        m_Form->lineEdit->setText(line);
    });

    // The list's context menu.
    auto addListAction = [&](const QString& text, const QString& name, const QKeySequence& keys) {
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
    auto addSeparator = [&] {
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

    // From anywhere in the window (and in the dock when it floats). A key
    // that an action of the window already carries (a command file's) stays
    // that action's: two actions on one key would make Qt run neither.
    m_FocusAction = new QAction(tr("Go to Console"), this);
    m_FocusAction->setObjectName(QStringLiteral("focusConsoleAction"));
    const QKeySequence focusKeys(QStringLiteral("Ctrl+Shift+O"), QKeySequence::PortableText);
    if (!WindowActionCarries(parent, focusKeys))
        m_FocusAction->setShortcut(focusKeys);
    m_FocusAction->setShortcutContext(Qt::WindowShortcut);
    addAction(m_FocusAction);
    if (parent)
        parent->addAction(m_FocusAction);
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
        AddToHistory(text);
    else
        LeaveHistory();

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
    // Removing lines one at a time, each a change of the model that the view
    // and the size cache follow, made every line of a burst past the bound
    // cost the list's length. Lines are removed in chunks, and what is left
    // beyond the bound goes once control is back in the event loop.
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

void KyOutputDockPane::LeaveHistory()
{
    m_HistoryIndex = m_History.size();
    m_Unfinished.clear();
}

void KyOutputDockPane::AddToHistory(const QString& line)
{
    LeaveHistory();
    if (line.size() > MaximumHistoryLineLength || (!m_History.isEmpty() && m_History.last() == line))
        return;
    m_History << line;
    while (m_History.size() > MaximumHistory)
        m_History.removeFirst();
    m_HistoryIndex = m_History.size();
    SaveHistory();
}

bool KyMainWindow::EnableSavedHistory(const QString& group)
{
    if (!m_OutputPane || group.isEmpty())
        return false;
    if (m_OutputPane->GetHistoryGroup() != group)
        m_OutputPane->KeepHistory(group);
    return true;
}

void KyOutputDockPane::KeepHistory(const QString& group)
{
    m_HistoryGroup = group;
    LoadHistory();
}

void KyOutputDockPane::LoadHistory()
{
    if (m_HistoryGroup.isEmpty())
        return;
    const KySettingsStore store;
    bool cut = false;
    // The newest entries are the ones kept when the list is too long.
    QStringList kept = store.ReadList(m_HistoryGroup + QLatin1Char('/') + QLatin1String(HistoryKey),
                                      KySettingsStore::MaximumLines, MaximumHistoryLineLength, &cut);
    if (kept.size() > MaximumHistory) {
        kept = kept.mid(kept.size() - MaximumHistory);
        cut = true;
    }
    // Lines typed before the history was asked for come after the kept ones.
    m_History = kept + m_History;
    if (m_History.size() > MaximumHistory)
        m_History = m_History.mid(m_History.size() - MaximumHistory);
    m_HistoryIndex = m_History.size();
    if (cut)
        SaveHistory();
}

void KyOutputDockPane::SaveHistory() const
{
    if (m_HistoryGroup.isEmpty())
        return;
    KySettingsStore store;
    store.WriteList(m_HistoryGroup + QLatin1Char('/') + QLatin1String(HistoryKey), m_History);
}

void KyOutputDockPane::HistoryStep(int direction)
{
    QLineEdit* edit = m_Form->lineEdit;
    if (m_HistoryIndex > m_History.size())
        m_HistoryIndex = m_History.size();
    if (direction < 0) {
        if (m_HistoryIndex == 0)
            return;
        if (m_HistoryIndex == m_History.size())
            m_Unfinished = edit->text();
        --m_HistoryIndex;
        edit->setText(m_History.at(m_HistoryIndex));
    } else {
        if (m_HistoryIndex >= m_History.size())
            return;
        ++m_HistoryIndex;
        edit->setText(m_HistoryIndex == m_History.size() ? m_Unfinished : m_History.at(m_HistoryIndex));
    }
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
    // The word before the cursor is completed from the command ids; the
    // whole line before the cursor from the history (newest first).
    QLineEdit* edit = m_Form->lineEdit;
    const QString text = edit->text();
    const int cursor = edit->cursorPosition();
    const QString before = text.left(cursor);
    const QString rest = text.mid(cursor);
    int wordStart = cursor;
    while (wordStart > 0 && !before.at(wordStart - 1).isSpace())
        --wordStart;
    const QString word = before.mid(wordStart);

    QStringList lines;
    if (!word.isEmpty()) {
        for (const QString& id : CommandIds()) {
            if (id.startsWith(word, Qt::CaseInsensitive))
                lines << before.left(wordStart) + id + rest;
        }
    }
    if (!before.isEmpty() && rest.isEmpty()) {
        for (int index = m_History.size() - 1; index >= 0; --index) {
            if (m_History.at(index).startsWith(before, Qt::CaseInsensitive))
                lines << m_History.at(index);
        }
    }
    lines.removeDuplicates();
    lines.removeAll(text);
    if (lines.isEmpty()) {
        // Nothing to add: a line that is already complete stays as it is.
        return;
    }
    if (lines.size() == 1) {
        edit->setText(lines.first());
        edit->setCursorPosition(lines.first().size() - rest.size());
        return;
    }
    // Several: extend to what they all begin with, and offer them.
    if (rest.isEmpty()) {
        QString common = lines.first();
        for (const QString& line : lines) {
            int same = 0;
            while (same < common.size() && same < line.size() && common.at(same) == line.at(same))
                ++same;
            common.truncate(same);
        }
        if (common.size() > text.size() && common.startsWith(text))
            edit->setText(common);
    }
    static_cast<QStringListModel*>(m_Completer->model())->setStringList(lines);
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
    return m_Delegate->ColorFor(kind, palette.color(QPalette::Base), palette.color(QPalette::Text));
}

QColor KyOutputDockPane::PreferredColor(LineKind kind) const
{
    return m_Delegate->Preferred(kind);
}

void KyOutputDockPane::SetPreferredColor(LineKind kind, const QColor& color)
{
    if (kind < CommandLine || kind > LastLineKind || m_Delegate->Preferred(kind) == color)
        return;
    m_Delegate->SetPreferred(kind, color);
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
