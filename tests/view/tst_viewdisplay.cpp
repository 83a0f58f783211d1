// Which display Qt's xcb platform was given on the command line, that the
// shell leaves DISPLAY alone when Qt is not on X11, and what a user is told
// when the views cannot draw under Qt's platform.
#include "view/KyViewDisplay.h"
#include "view/KyViewPresentation.h"

#include <QtTest>

using Tarvo::QtUi::KyViewDisplay;
using Tarvo::QtUi::KyViewPresentation;

class TestViewDisplay : public QObject
{
    Q_OBJECT

private slots:
    void displayArgument_data()
    {
        QTest::addColumn<QByteArrayList>("arguments");
        QTest::addColumn<QByteArray>("display");
        QTest::newRow("none") << QByteArrayList{"app", "file.stl"} << QByteArray();
        QTest::newRow("one dash") << QByteArrayList{"app", "-display", ":91"} << QByteArray(":91");
        QTest::newRow("two dashes") << QByteArrayList{"app", "--display", "host:3.0", "x"} << QByteArray("host:3.0");
        QTest::newRow("last counts") << QByteArrayList{"app", "-display", ":1", "-display", ":2"} << QByteArray(":2");
        QTest::newRow("no value") << QByteArrayList{"app", "file", "-display"} << QByteArray();
        QTest::newRow("program name") << QByteArrayList{"-display", ":5"} << QByteArray();
        QTest::newRow("value is taken as it is") << QByteArrayList{"app", "-display", "-display", ":7"}
                                                 << QByteArray("-display");
        QTest::newRow("other options") << QByteArrayList{"app", "-displayx", ":1", "-platform", "xcb"} << QByteArray();
    }

    void displayArgument()
    {
        QFETCH(QByteArrayList, arguments);
        QFETCH(QByteArray, display);
        QCOMPARE(KyViewDisplay::DisplayArgument(arguments), display);
    }

    void displayIsLeftAloneOffX11()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
        qputenv("DISPLAY", ":42");
        KyViewDisplay::ShareWithPlatform();
        QCOMPARE(qgetenv("DISPLAY"), QByteArray(":42"));
    }

    // The text names the Qt platform and the remedy that fits: xcb when an X
    // display answers, an X server (or XWayland) when none does. Where views
    // draw, or nothing is shown at all, there is nothing to say.
    void problem_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("xDisplay");
        QTest::addColumn<QStringList>("says");  // empty: nothing is said
        const QStringList useXcb = {QStringLiteral("QT_QPA_PLATFORM=xcb"), QStringLiteral("KyApp::PreferX11Platform"),
                                    QStringLiteral("XWayland")};
        QTest::newRow("xcb") << QStringLiteral("xcb") << true << QStringList();
        QTest::newRow("offscreen") << QStringLiteral("offscreen") << false << QStringList();
        QTest::newRow("minimal") << QStringLiteral("minimal") << true << QStringList();
        QTest::newRow("wayland, X display") << QStringLiteral("wayland") << true
                                            << (QStringList{QStringLiteral("\"wayland\"")} + useXcb);
        QTest::newRow("eglfs, X display") << QStringLiteral("eglfs") << true
                                          << (QStringList{QStringLiteral("\"eglfs\"")} + useXcb);
        QTest::newRow("wayland, no X display")
            << QStringLiteral("wayland") << false
            << QStringList{QStringLiteral("\"wayland\""), QStringLiteral("no X display"), QStringLiteral("XWayland"),
                           QStringLiteral("QT_QPA_PLATFORM=xcb")};
    }

    void problem()
    {
        QFETCH(QString, platform);
        QFETCH(bool, xDisplay);
        QFETCH(QStringList, says);
        const QString text = KyViewPresentation::Problem(platform, xDisplay);
        if (says.isEmpty()) {
            QVERIFY2(text.isEmpty(), qPrintable(text));
            return;
        }
        for (const QString& part : says)
            QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" missing from: ") + text));
    }
};

QTEST_MAIN(TestViewDisplay)
#include "tst_viewdisplay.moc"
