// At a screen scale of 2 (this test runs with QT_SCALE_FACTOR=2) the view
// toolbar's icons come from the double-size images beside the compiled-in
// ones, so they stay sharp. Qt 5 draws icons at the screen's scale only for
// applications that ask for it (Qt::AA_UseHighDpiPixmaps, as the demo does);
// Qt 6 always does.

#include "support/MdiTestSupport.h"

#include <KyAction.h>
#include <KyMainWindow.h>
#include <KyWindow3d.h>

#include <QAction>
#include <QApplication>
#include <QToolBar>
#include <QtTest>

using Tarvo::QtUi::KyAction;
using Tarvo::QtUi::KyMainWindow;
using Tarvo::QtUi::KyWindow3d;

namespace {

// Mean difference per pixel (alpha and grey) between two pictures of one size.
double Difference(const QImage& a, const QImage& b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qAlpha(p) - qAlpha(q)) + std::abs(qGray(p) - qGray(q));
        }
    return sum / (a.width() * a.height());
}

} // namespace

class TestIconsScale2 : public QObject
{
    Q_OBJECT

private slots:
    void viewToolBarIconsAreSharp();
};

void TestIconsScale2::viewToolBarIconsAreSharp()
{
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
#endif
    KyMainWindow::InitializeApplication(QStringLiteral("scale2.cfg"));
    KyMainWindow window;
    window.InitializeWindow(QStringLiteral("Scale 2"), MdiCommandFile());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* view = qobject_cast<KyWindow3d*>(window.centralWidget());
    QVERIFY(view);
    QToolBar* toolBar = view->findChild<QToolBar*>();
    QVERIFY(toolBar);
    QCOMPARE(toolBar->actions().size(), 10);

    const QSize shown = toolBar->iconSize();
    const QSize pixels = shown * 2;
    for (QAction* action : toolBar->actions()) {
        const QIcon icon = action->icon();
        QVERIFY2(icon.availableSizes().contains(QSize(64, 64)), qPrintable(action->text()));
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
        const QPixmap pixmap = icon.pixmap(shown, window.devicePixelRatioF());
#else
        const QPixmap pixmap = icon.pixmap(window.windowHandle(), shown);
#endif
        QCOMPARE(pixmap.devicePixelRatio(), 2.0);
        QCOMPARE(pixmap.size(), pixels);

        // The picture on screen is the double-size image brought down, not the
        // small one blown up.
        const QImage onScreen = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
        // The images the command file names for the view commands.
        auto* command = qobject_cast<KyAction*>(action);
        QVERIFY(command);
        const QHash<QString, QString> files = {{"IsoView", "View3d"}, {"ZoomByRect", "ZoomToRect"}, {"Pick", "pick"}};
        const QString file = files.value(command->GetCommandId(), command->GetCommandId());
        const QImage small(QStringLiteral(":/res/view/%1.png").arg(file));
        const QImage large(QStringLiteral(":/res/view/%1@2x.png").arg(file));
        QVERIFY2(!large.isNull() && !small.isNull(), qPrintable(file));
        const auto fit = [&](const QImage& image) {
            QImage scaled = image.convertToFormat(QImage::Format_ARGB32).scaled(pixels, Qt::IgnoreAspectRatio,
                                                                                 Qt::SmoothTransformation);
            scaled.setDevicePixelRatio(1.0);
            return scaled;
        };
        const double fromLarge = Difference(onScreen, fit(large));
        const double fromSmall = Difference(onScreen, fit(small));
        QVERIFY2(fromLarge < fromSmall,
                 qPrintable(QStringLiteral("%1: %2 from the large image, %3 from the small one")
                                .arg(action->text()).arg(fromLarge).arg(fromSmall)));
    }
}

QTEST_MAIN(TestIconsScale2)
#include "tst_icons_scale2.moc"
