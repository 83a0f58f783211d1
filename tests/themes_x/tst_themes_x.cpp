// The two themes on a real X server: the multi-document window with a view tab
// current and the test manager docked, grabbed from the screen. The colours
// must appear where the themes put them, and the test manager's tree must show
// the red expand triangles and the grey branch lines. The screenshots are kept
// in the build folder (tests/themes_x/darkgray.png, lightgray.png).

#include "support/MdiTestSupport.h"

#include <KyMainWindowMDI.h>
#include <KyTestManagerPane.h>

#include <VelmoraAPI/TestCaseManager.h>
#include <VelmoraAPI/View3d.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTreeView>
#include <QtTest>

using Tarvo::QtUi::KyMainWindow;
using Tarvo::QtUi::KyMainWindowMDI;
using Tarvo::QtUi::KyTestManagerPane;

namespace {

QString Describe(QRgb c)
{
    return QStringLiteral("rgb(%1,%2,%3)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
}

// How many pixels of the rectangle are within a small distance of the colour.
int CountNear(const QImage& image, const QRect& rect, QColor colour, int tolerance)
{
    int count = 0;
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (std::abs(qRed(p) - colour.red()) <= tolerance && std::abs(qGreen(p) - colour.green()) <= tolerance &&
                std::abs(qBlue(p) - colour.blue()) <= tolerance)
                ++count;
        }
    return count;
}

// A screenshot is in device pixels, the widgets' positions in Qt's
// device-independent ones: at 144 dpi on Qt 6 (or under QT_SCALE_FACTOR) one
// unit is more than one pixel.
struct ShotScale
{
    ShotScale(const QImage& shot, const QScreen* screen) : scale(qreal(shot.width()) / screen->geometry().width()) {}
    QPoint Point(const QPoint& global) const
    {
        return QPoint(qFloor((global.x() + 0.5) * scale), qFloor((global.y() + 0.5) * scale));
    }
    QRect Rect(const QRect& global) const
    {
        return QRect(QPoint(qCeil(global.left() * scale), qCeil(global.top() * scale)),
                     QPoint(qFloor((global.right() + 1) * scale) - 1, qFloor((global.bottom() + 1) * scale) - 1));
    }
    qreal scale;
};

} // namespace

class TestThemesX : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void theme_data();
    void theme();
};

void TestThemesX::initTestCase()
{
    QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "this test needs a real X server");
    // A tree with both kinds of branch: an open and a closed category, cases
    // with siblings and last cases.
    using Tarvo::API::TestCaseManager;
    using Tarvo::API::View3d;
    for (const char* name : {"Box", "Cone", "Cylinder"})
        TestCaseManager::RegisterTestCase("Primitives", name, [](View3d&) {});
    for (const char* name : {"Union", "Difference"})
        TestCaseManager::RegisterTestCase("Booleans", name, [](View3d&) {});
}

void TestThemesX::theme_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("statusBar");
    QTest::addColumn<QColor>("menuBar");
    QTest::addColumn<QColor>("inputField");
    QTest::addColumn<QColor>("selectedTab");
    QTest::newRow("dark") << QStringLiteral("darkgray") << QColor(0, 122, 204) << QColor(50, 50, 50)
                          << QColor(60, 60, 60) << QColor(80, 80, 80);
    QTest::newRow("light") << QStringLiteral("lightgray") << QColor(80, 80, 80) << QColor(90, 90, 90)
                           << QColor(100, 100, 100) << QColor(100, 100, 100);
}

void TestThemesX::theme()
{
    QFETCH(QString, name);
    QFETCH(QColor, statusBar);
    QFETCH(QColor, menuBar);
    QFETCH(QColor, inputField);
    QFETCH(QColor, selectedTab);

    QFile sheet(QStringLiteral(":/qss/%1.qss").arg(name));
    QVERIFY(sheet.open(QIODevice::ReadOnly | QIODevice::Text));
    qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));

    KyMainWindowMDI window;
    window.InitializeWindow(QStringLiteral("Tarvo - %1").arg(name), MdiCommandFile());
    auto* pane = new KyTestManagerPane(&window);
    window.addDockWidget(Qt::LeftDockWidgetArea, pane);

    QTreeView* tree = pane->findChild<QTreeView*>(QStringLiteral("treeView"));
    QVERIFY(tree);
    for (int row = 0; row < tree->model()->rowCount(); ++row) {
        const QModelIndex index = tree->model()->index(row, 0);
        if (index.data().toString() == QLatin1String("Primitives"))
            tree->expand(index);
    }

    // Within the screen at any scale (a 1280x1024 screen is 853x683 units at 1.5).
    QScreen* screen = QGuiApplication::primaryScreen();
    window.setGeometry(QRect(QPoint(40, 40), QSize(1100, 760).boundedTo(screen->geometry().size() - QSize(80, 80))));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The user opens a view tab.
    KyMainWindow& base = window;
    QVERIFY(base.ExecuteCommand(QStringLiteral("New"), QString()));
    auto* area = qobject_cast<QMdiArea*>(window.centralWidget());
    QVERIFY(area);
    area->setActiveSubWindow(area->subWindowList().last());
    QVERIFY(base.GetActiveView());
    QTest::qWait(600);  // styles settle, the view draws a few frames

    const QImage shot = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(!shot.isNull());
    const ShotScale pixels(shot, screen);
    const QString folder = QStringLiteral(VELMORA_BINARY_DIR "/tests/themes_x");
    QDir().mkpath(folder);
    // A run at another scale keeps its pictures beside the others.
    const QString suffix = qEnvironmentVariable("VELMORA_SHOT_SUFFIX");
    const QString shotName = suffix.isEmpty() ? name : name + QLatin1Char('-') + suffix;
    QVERIFY(shot.save(folder + QStringLiteral("/%1.png").arg(shotName)));

    // The view tab fills the area.
    QCOMPARE(area->subWindowList().last()->size(), area->viewport()->size());

    // Status bar: its empty middle in the theme's colour.
    QStatusBar* bar = window.statusBar();
    const QPoint middle = bar->mapToGlobal(QPoint(bar->width() / 2, bar->height() / 2));
    QCOMPARE(Describe(shot.pixel(pixels.Point(middle))), Describe(statusBar.rgb()));

    // Menu bar: the free space right of the menus.
    QMenuBar* menus = window.menuBar();
    const QPoint menuFree = menus->mapToGlobal(QPoint(menus->width() - 6, menus->height() / 2));
    QCOMPARE(Describe(shot.pixel(pixels.Point(menuFree))), Describe(menuBar.rgb()));

    // Tree view: the empty space below its rows shows the input field grey.
    QWidget* viewport = tree->viewport();
    const QPoint treeFree = viewport->mapToGlobal(QPoint(viewport->width() / 2, viewport->height() - 6));
    QCOMPARE(Describe(shot.pixel(pixels.Point(treeFree))), Describe(inputField.rgb()));

    // The selected tab (the view tab) is the highlight grey.
    QTabBar* tabs = area->findChild<QTabBar*>();
    QVERIFY(tabs);
    const QRect tab = tabs->tabRect(tabs->currentIndex());
    const QRect tabOnScreen(tabs->mapToGlobal(tab.topLeft()), tab.size());
    QVERIFY2(CountNear(shot, pixels.Rect(tabOnScreen), selectedTab, 0) > tab.width() * tab.height() / 3,
             qPrintable(QStringLiteral("selected tab not in %1").arg(Describe(selectedTab.rgb()))));

    // Branch area of the tree: the table's red expand triangles (one open,
    // one closed category) and the grey lines of the cases.
    const int indentation = tree->indentation();
    const QRect branches(viewport->mapToGlobal(QPoint(0, 0)), QSize(indentation * 2, viewport->height()));
    QVERIFY2(CountNear(shot, pixels.Rect(branches), QColor(150, 16, 16), 30) >= 20, "no red expand triangles");
    QVERIFY2(CountNear(shot, pixels.Rect(branches), QColor(150, 150, 150), 10) >= 20, "no grey branch lines");

    // The start page tab: the banner, Open under it. (The page keeps Qt's own
    // face: ".QWidget" styles plain QWidgets only, not the page's class.)
    area->setActiveSubWindow(area->subWindowList().first());
    QTest::qWait(200);
    QVERIFY(!area->tabsClosable());
    const QImage start = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(start.save(folder + QStringLiteral("/%1-start.png").arg(shotName)));
    QLabel* banner = area->subWindowList().first()->widget()->findChild<QLabel*>(QStringLiteral("label"));
    QVERIFY(banner && banner->isVisible());
    const QRect bannerOnScreen(banner->mapToGlobal(QPoint(0, 0)), banner->size());
    QVERIFY2(CountNear(start, ShotScale(start, screen).Rect(bannerOnScreen), QColor(0, 122, 204), 30) > 1000, "the banner's logo is not on screen");

    qApp->setStyleSheet(QString());
}

QTEST_MAIN(TestThemesX)
#include "tst_themes_x.moc"
