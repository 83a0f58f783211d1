// The two themes, offscreen: what the user must be able to read is measured in
// grabs of the widgets. Text needs a contrast of 4.5:1 against the face it is
// drawn on, glyphs and marks 3:1 (the usual accessibility thresholds).

#include "support/MdiTestSupport.h"

#include <KyMainWindowMDI.h>
#include <KyShortcutEditor.h>
#include <KyTestManagerPane.h>
#include <KyToolBarEditor.h>

#include "panes/KyOutputDockPane.h"
#include "ui_OutputDockWidget.h"

#include <VelmoraAPI/TestCaseManager.h>
#include <VelmoraAPI/View3d.h>

#include <QApplication>
#include <QDockWidget>
#include <QFile>
#include <QHash>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <KyWindow3d.h>
#include <QTreeView>
#include <QtTest>

using Tarvo::QtUi::KyMainWindow;
using Tarvo::QtUi::KyMainWindowMDI;
using Tarvo::QtUi::KyTestManagerPane;

namespace {

double Luminance(QRgb c)
{
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double Contrast(QRgb a, QRgb b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QString Describe(QRgb c)
{
    return QStringLiteral("rgb(%1,%2,%3)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
}

// What a rectangle of a grab shows: its face (the most common colour) and the
// colour that stands out most from it among those that cover at least
// `minimum` pixels (so that a stray edge pixel of antialiasing does not count).
struct Reading
{
    QRgb face = 0;
    QRgb ink = 0;
    double contrast = 1.0;
    QString Text() const
    {
        return QStringLiteral("%1 on %2: %3:1").arg(Describe(ink), Describe(face)).arg(contrast, 0, 'f', 2);
    }
};

Reading Read(const QImage& image, const QRect& rect, int minimum = 3)
{
    Reading reading;
    const QRect area = rect.intersected(image.rect());
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000];
    int most = 0;
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
        if (it.value() > most) {
            most = it.value();
            reading.face = it.key();
        }
    reading.ink = reading.face;
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it) {
        const double c = Contrast(it.key(), reading.face);
        if (it.value() >= minimum && c > reading.contrast) {
            reading.contrast = c;
            reading.ink = it.key();
        }
    }
    return reading;
}

// A widget's grab at one device pixel per logical pixel, as RGB.
QImage Grab(QWidget* widget)
{
    QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (image.devicePixelRatio() != 1.0)
        image = image.scaled(widget->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

QString Sheet(const QString& name)
{
    QFile file(QStringLiteral(":/qss/%1.qss").arg(name));
    return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TestThemes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void tabTitles_data();
    void tabTitles();
    void menus_data();
    void menus();
    void dockTitleButtons_data();
    void dockTitleButtons();
    void scrollBarArrows_data();
    void scrollBarArrows();
    void expandArrows_data();
    void expandArrows();
    void consoleLineColours_data();
    void consoleLineColours();
    void selectedRows_data();
    void selectedRows();
    void focusFrames_data();
    void focusFrames();
    void startPageTitle_data();
    void startPageTitle();

private:
    void addThemes();
};

void TestThemes::initTestCase()
{
    KyMainWindow::InitializeApplication(QStringLiteral("themes.cfg"));
    using Tarvo::API::TestCaseManager;
    using Tarvo::API::View3d;
    for (const char* name : {"Box", "Cone"})
        TestCaseManager::RegisterTestCase("Primitives", name, [](View3d&) {});
    TestCaseManager::RegisterTestCase("Booleans", "Union", [](View3d&) {});
}

void TestThemes::cleanup()
{
    qApp->setStyleSheet(QString());
}

void TestThemes::addThemes()
{
    QTest::addColumn<QString>("theme");
    QTest::newRow("dark") << QStringLiteral("darkgray");
    QTest::newRow("light") << QStringLiteral("lightgray");
}


void TestThemes::tabTitles_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("tab");
    for (const char* theme : {"darkgray", "lightgray"})
        for (const char* tab : {"current", "not current", "not current, under the mouse"})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(theme, tab))) << theme << tab;
}

void TestThemes::tabTitles()
{
    // The multi-document window's own tabs (triangular): the start page and
    // two view tabs, the last one current.
    QFETCH(QString, theme);
    QFETCH(QString, tab);
    qApp->setStyleSheet(Sheet(theme));
    KyMainWindowMDI window;
    window.InitializeWindow(QStringLiteral("Tabs"), MdiCommandFile());
    window.resize(900, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    KyMainWindow& base = window;
    QVERIFY(base.ExecuteCommand(QStringLiteral("New"), QString()));
    QVERIFY(base.ExecuteCommand(QStringLiteral("New"), QString()));
    auto* area = qobject_cast<QMdiArea*>(window.centralWidget());
    QVERIFY(area);
    QTabBar* bar = area->findChild<QTabBar*>();
    QVERIFY(bar);
    QCOMPARE(bar->shape(), QTabBar::TriangularNorth);
    QCOMPARE(bar->count(), 3);
    QCOMPARE(bar->currentIndex(), 2);

    const int index = tab == QLatin1String("current") ? 2 : 0;
    if (tab.endsWith(QLatin1String("mouse"))) {
        QTest::mouseMove(bar, bar->tabRect(index).center());
    }
    QTest::qWait(50);

    // The title sits in the middle of its tab; the middle half of the tab's
    // width and height holds it, clear of the slanted edges and the close button.
    const QImage shot = Grab(bar);
    const QRect rect = bar->tabRect(index);
    const QRect title(rect.left() + rect.width() / 4, rect.top() + rect.height() / 4, rect.width() / 2,
                      rect.height() / 2);
    const Reading reading = Read(shot, title);
    QVERIFY2(reading.contrast >= 4.5, qPrintable(reading.Text()));
}

void TestThemes::menus_data()
{
    addThemes();
}

void TestThemes::menus()
{
    // Light icons like the demo's, in a menu: they must stand out from the
    // menu's face, and a checked action must look different from an unchecked
    // one with the same icon.
    QFETCH(QString, theme);
    qApp->setStyleSheet(Sheet(theme));
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0xd8, 0xdd, 0xe6), 2.2));
        painter.drawLine(3, 8, 13, 8);
        painter.drawLine(8, 3, 8, 13);
    }
    QMenu menu;
    QAction* checked = menu.addAction(QIcon(pixmap), QStringLiteral("Checked"));
    checked->setCheckable(true);
    checked->setChecked(true);
    QAction* unchecked = menu.addAction(QIcon(pixmap), QStringLiteral("Unchecked"));
    unchecked->setCheckable(true);
    // An icon alone in its row, so that nothing but the icon can stand out there.
    QAction* iconOnly = menu.addAction(QIcon(pixmap), QStringLiteral(" "));
    menu.addAction(QStringLiteral("Plain text"));
    menu.popup(QPoint(20, 20));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    const QImage shot = Grab(&menu);

    const QRect checkedRow = menu.actionGeometry(checked);
    const QRect uncheckedRow = menu.actionGeometry(unchecked);
    // The icon stands in the first row height of a row.
    const QRect iconArea(0, 0, checkedRow.height() + 4, checkedRow.height());
    const Reading icon = Read(shot, menu.actionGeometry(iconOnly));
    QVERIFY2(icon.contrast >= 3.0, qPrintable(QStringLiteral("icon: ") + icon.Text()));
    const Reading text = Read(shot, menu.actionGeometry(menu.actions().last()).adjusted(iconArea.width(), 2, 0, -2));
    QVERIFY2(text.contrast >= 4.5, qPrintable(QStringLiteral("text: ") + text.Text()));

    int differing = 0;
    for (int y = 0; y < iconArea.height(); ++y)
        for (int x = 0; x < iconArea.width(); ++x)
            differing += shot.pixel(checkedRow.topLeft() + QPoint(x, y)) != shot.pixel(uncheckedRow.topLeft() + QPoint(x, y));
    QVERIFY2(differing > iconArea.width() * iconArea.height() / 5,
             qPrintable(QStringLiteral("a checked icon differs from an unchecked one in %1 pixels").arg(differing)));
    menu.hide();
}

void TestThemes::dockTitleButtons_data()
{
    addThemes();
}

void TestThemes::dockTitleButtons()
{
    QFETCH(QString, theme);
    qApp->setStyleSheet(Sheet(theme));
    KyMainWindowMDI window;
    window.InitializeWindow(QStringLiteral("Docks"), MdiCommandFile());
    window.resize(900, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* dock = window.findChild<QDockWidget*>(QStringLiteral("OutputDockWidget"));
    QVERIFY(dock && dock->isVisible());
    QVERIFY(dock->features() & QDockWidget::DockWidgetClosable);
    QTest::qWait(50);

    // The buttons sit at the right end of the title bar.
    const QImage shot = Grab(dock);
    QStyleOptionDockWidget option;
    option.initFrom(dock);
    option.rect = QRect(0, 0, dock->width(), 24);
    option.closable = true;
    option.floatable = true;
    const QRect close = dock->style()->subElementRect(QStyle::SE_DockWidgetCloseButton, &option, dock);
    const QRect flt = dock->style()->subElementRect(QStyle::SE_DockWidgetFloatButton, &option, dock);
    QVERIFY(close.isValid() && flt.isValid());
    for (const QRect& button : {close, flt}) {
        const Reading reading = Read(shot, button.adjusted(-2, -2, 2, 2));
        QVERIFY2(reading.contrast >= 3.0, qPrintable(reading.Text()));
    }
}

void TestThemes::scrollBarArrows_data()
{
    addThemes();
}

void TestThemes::scrollBarArrows()
{
    QFETCH(QString, theme);
    qApp->setStyleSheet(Sheet(theme));
    QListWidget list;
    for (int i = 0; i < 200; ++i)
        list.addItem(QStringLiteral("A rather long line of text number %1 that needs scrolling sideways").arg(i));
    list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list.resize(200, 200);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));

    for (QScrollBar* bar : {list.verticalScrollBar(), list.horizontalScrollBar()}) {
        QVERIFY(bar->isVisible());
        const QImage shot = Grab(bar);
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = bar->orientation();
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->sliderPosition();
        option.sliderValue = bar->value();
        option.pageStep = bar->pageStep();
        option.singleStep = bar->singleStep();
        for (auto control : {QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddLine}) {
            const QRect rect = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, control, bar);
            QVERIFY(rect.isValid());
            // Inside the button, clear of its frame.
            const Reading reading = Read(shot, rect.adjusted(2, 2, -2, -2), 2);
            QVERIFY2(reading.contrast >= 3.0,
                     qPrintable(QStringLiteral("%1 arrow: %2")
                                    .arg(bar->orientation() == Qt::Vertical ? "vertical" : "horizontal", reading.Text())));
        }
    }
}

void TestThemes::expandArrows_data()
{
    addThemes();
}

void TestThemes::expandArrows()
{
    // The test manager's categories: one open, one closed. Their arrows are
    // the table's red triangles: the themes leave them as the table gives them.
    QFETCH(QString, theme);
    qApp->setStyleSheet(Sheet(theme));
    KyMainWindowMDI window;
    window.InitializeWindow(QStringLiteral("Tree"), MdiCommandFile());
    auto* pane = new KyTestManagerPane(&window);
    window.addDockWidget(Qt::LeftDockWidgetArea, pane);
    window.resize(900, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* tree = pane->findChild<QTreeView*>(QStringLiteral("treeView"));
    QVERIFY(tree);
    QModelIndex open, closed;
    for (int row = 0; row < tree->model()->rowCount(); ++row) {
        const QModelIndex index = tree->model()->index(row, 0);
        if (index.data().toString() == QLatin1String("Primitives"))
            open = index;
        if (index.data().toString() == QLatin1String("Booleans"))
            closed = index;
    }
    QVERIFY(open.isValid() && closed.isValid());
    tree->expand(open);
    tree->collapse(closed);
    QTest::qWait(50);

    const QImage shot = Grab(tree->viewport());
    for (const QModelIndex& index : {open, closed}) {
        const QRect row = tree->visualRect(index);
        // The branch area is left of the item's text.
        const QRect branch(0, row.top(), row.left(), row.height());
        // The most saturated colour of the branch area, drawn on at least a few pixels.
        QHash<QRgb, int> counts;
        const QRect area = branch.intersected(shot.rect());
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                ++counts[shot.pixel(x, y) | 0xff000000];
        QColor ink(Qt::black);
        for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
            if (it.value() >= 3 && QColor(it.key()).hsvSaturation() > ink.hsvSaturation())
                ink = QColor(it.key());
        const int hue = ink.hsvHue();
        QVERIFY2(ink.hsvSaturation() > 150 && (hue <= 10 || hue >= 350) && ink.red() > 100,
                 qPrintable(QStringLiteral("the arrow is not red: ") + Describe(ink.rgb())));
    }
}

namespace {

// A window with the console and the test manager, shown under the theme
// ("" for none).
struct ThemedWindow
{
    KyMainWindowMDI window;
    KyTestManagerPane* tests = nullptr;
    Tarvo::QtUi::KyOutputDockPane* console = nullptr;

    explicit ThemedWindow(const QString& theme)
    {
        qApp->setStyleSheet(theme.isEmpty() ? QString() : Sheet(theme));
        window.InitializeWindow(QStringLiteral("Themed"), MdiCommandFile());
        tests = new KyTestManagerPane(&window);
        window.addDockWidget(Qt::LeftDockWidgetArea, tests);
        console = window.GetOutputPane();
        window.resize(1000, 700);
        window.show();
    }
    QListWidget* List() const { return console->GetForm()->listWidget; }
    QTreeView* Tree() const { return tests->findChild<QTreeView*>(QStringLiteral("treeView")); }
};

void AddThreeThemes(const QStringList& cases, const char* column)
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>(column);
    for (const QString& theme : {QStringLiteral("darkgray"), QStringLiteral("lightgray"), QString()}) {
        for (const QString& each : cases)
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(theme.isEmpty() ? QStringLiteral("no theme") : theme, each)))
                << theme << each;
    }
}

} // namespace

void TestThemes::consoleLineColours_data()
{
    AddThreeThemes({"information", "warning", "error", "result"}, "kind");
}

// The application's lines read on the console's background: the glyphs'
// colour is held to 4.5:1 against it.
void TestThemes::consoleLineColours()
{
    QFETCH(QString, theme);
    QFETCH(QString, kind);
    ThemedWindow themed(theme);
    QVERIFY(QTest::qWaitForWindowExposed(&themed.window));
    const QHash<QString, KyMainWindow::ConsoleLine> kinds{{"information", KyMainWindow::ConsoleLine::Information},
                                                          {"warning", KyMainWindow::ConsoleLine::Warning},
                                                          {"error", KyMainWindow::ConsoleLine::Error},
                                                          {"result", KyMainWindow::ConsoleLine::Result}};
    QListWidget* list = themed.List();
    // Large glyphs, so that their strokes have pixels of the full colour.
    QFont font = list->font();
    font.setPixelSize(28);
    font.setBold(true);
    list->setFont(font);
    themed.window.AppendConsoleLine(kinds.value(kind), QStringLiteral("MMMMHHHH"));
    QTest::qWait(50);
    const QImage shot = Grab(list->viewport());
    const Reading reading = Read(shot, list->visualItemRect(list->item(list->count() - 1)), 6);
    QVERIFY2(reading.contrast >= 4.5, qPrintable(reading.Text()));
}

void TestThemes::selectedRows_data()
{
    AddThreeThemes({"console", "test tree", "shortcut editor", "toolbar editor"}, "view");
}

// A selected row stands out from the unselected ones by 3:1, with the focus
// in the view and elsewhere.
void TestThemes::selectedRows()
{
    QFETCH(QString, theme);
    QFETCH(QString, view);
    ThemedWindow themed(theme);
    QVERIFY(QTest::qWaitForWindowExposed(&themed.window));
    QAbstractItemView* items = nullptr;
    QScopedPointer<QWidget> editor;
    if (view == QLatin1String("shortcut editor") || view == QLatin1String("toolbar editor")) {
        if (view == QLatin1String("shortcut editor"))
            editor.reset(new Tarvo::QtUi::KyShortcutEditor(&themed.window, QStringLiteral("Themes")));
        else
            editor.reset(new Tarvo::QtUi::KyToolBarEditor(&themed.window, QStringLiteral("Themes")));
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.data()));
        items = editor->findChild<QAbstractItemView*>(view == QLatin1String("shortcut editor") ? QStringLiteral("commandTree")
                                                                                               : QStringLiteral("commandList"));
        QVERIFY(items);
        QVERIFY(items->model()->rowCount() >= 2);
    } else if (view == QLatin1String("console")) {
        for (int line = 0; line < 3; ++line)
            themed.window.AppendConsoleLine(KyMainWindow::ConsoleLine::Information, QStringLiteral("line %1").arg(line));
        items = themed.List();
    } else {
        items = themed.Tree();
        themed.Tree()->expandAll();
    }
    const QModelIndex selected = items->model()->index(1, 0);
    const QModelIndex other = items->model()->index(0, 0);
    items->setCurrentIndex(selected);
    for (bool focused : {true, false}) {
        items->window()->activateWindow();
        if (focused)
            items->setFocus();
        else if (editor)
            editor->findChild<QLineEdit*>()->setFocus();
        else
            themed.console->GetForm()->lineEdit->setFocus();
        QTest::qWait(50);
        const QImage shot = Grab(items->viewport());
        const QRgb on = Read(shot, items->visualRect(selected)).face;
        const QRgb off = Read(shot, items->visualRect(other)).face;
        QVERIFY2(Contrast(on, off) >= 3.0, qPrintable(QStringLiteral("%1 focused %2: %3 against %4")
                                                           .arg(view).arg(focused).arg(Describe(on), Describe(off))));
    }
}

void TestThemes::focusFrames_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("widget");
    for (const char* theme : {"darkgray", "lightgray"})
        for (const char* widget : {"console list", "input line", "run button", "test tree", "view"})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(theme, widget))) << theme << widget;
}

// Under both themes the focused widget has a frame that stands out 3:1 from
// its own face and from what is around it. (Without a theme Qt's style
// draws the focus as it always does.)
void TestThemes::focusFrames()
{
    QFETCH(QString, theme);
    QFETCH(QString, widget);
    ThemedWindow themed(theme);
    QVERIFY(QTest::qWaitForWindowExposed(&themed.window));
    QWidget* target = widget == QLatin1String("console list") ? static_cast<QWidget*>(themed.List())
                      : widget == QLatin1String("input line") ? static_cast<QWidget*>(themed.console->GetForm()->lineEdit)
                      : widget == QLatin1String("run button") ? static_cast<QWidget*>(themed.console->GetForm()->execCommand)
                                                                : static_cast<QWidget*>(themed.Tree());
    if (widget == QLatin1String("view"))
        target = themed.window.AddViewTab(QStringLiteral("{3D}"));
    QVERIFY(target);
    themed.window.activateWindow();
    target->setFocus(Qt::TabFocusReason);
    QTest::qWait(50);
    QCOMPARE(QApplication::focusWidget(), target);
    if (widget == QLatin1String("view")) {
        // Qt does not paint the view: its toolbar carries the frame, against
        // the toolbar's face; without the focus the frame goes.
        auto* toolBar = target->findChild<QToolBar*>();
        QVERIFY(toolBar);
        auto ringContrast = [toolBar] {
            const QImage bar = Grab(toolBar);
            const QRgb face = Read(bar, bar.rect().adjusted(6, 6, -6, -6)).face;
            // The edge strip's own colour: the frame where there is one.
            const QRgb ring = Read(bar, QRect(0, bar.height() / 3, 2, bar.height() / 3)).face;
            return Contrast(ring, face);
        };
        QVERIFY2(ringContrast() >= 3.0, qPrintable(QString::number(ringContrast())));
        themed.console->GetForm()->lineEdit->setFocus(Qt::TabFocusReason);
        QTest::qWait(50);
        QVERIFY2(ringContrast() < 3.0, qPrintable(QString::number(ringContrast())));
        return;
    }
    // The ring of pixels just inside the widget's edge, against its face
    // and against the parent's face just outside.
    QWidget* parent = target->parentWidget();
    const QImage shot = Grab(parent);
    const QRect rect = target->geometry();
    const QRgb face = Read(shot, rect.adjusted(6, 6, -6, -6)).face;
    const QRgb outside = Read(shot, QRect(rect.left() - 3, rect.top(), 2, rect.height())
                                        .united(QRect(rect.left(), rect.bottom() + 2, rect.width(), 1)))
                             .face;
    const QRect edge(rect.left(), rect.top() + rect.height() / 3, 2, rect.height() / 3);
    const Reading ring = Read(shot, edge, 2);
    QVERIFY2(Contrast(ring.ink, face) >= 3.0 && Contrast(ring.ink, outside) >= 3.0,
             qPrintable(QStringLiteral("frame %1, face %2, outside %3").arg(Describe(ring.ink), Describe(face), Describe(outside))));
}

void TestThemes::startPageTitle_data()
{
    AddThreeThemes({"title"}, "what");
}

// The application's name on the start page reads on the page's face.
void TestThemes::startPageTitle()
{
    QFETCH(QString, theme);
    ThemedWindow themed(theme);
    themed.window.SetApplicationIdentity(QPixmap());
    QVERIFY(QTest::qWaitForWindowExposed(&themed.window));
    auto* title = themed.window.findChild<QLabel*>(QStringLiteral("applicationTitle"));
    QVERIFY(title);
    QVERIFY(title->isVisible());
    QTest::qWait(50);
    QWidget* page = title->parentWidget();
    const QImage shot = Grab(page);
    const Reading reading = Read(shot, title->geometry(), 6);
    QVERIFY2(reading.contrast >= 4.5, qPrintable(reading.Text()));
}

QTEST_MAIN(TestThemes)
#include "tst_themes.moc"
