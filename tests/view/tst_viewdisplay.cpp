// Which display Qt's xcb platform was given on the command line, and that
// the shell leaves DISPLAY alone when Qt is not on X11.
#include "view/KyViewDisplay.h"

#include <QtTest>

using Tarvo::QtUi::KyViewDisplay;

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
};

QTEST_MAIN(TestViewDisplay)
#include "tst_viewdisplay.moc"
