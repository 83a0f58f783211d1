// The add-on classes keep their state behind one private pointer, so that a
// later release can change that state without changing their size: an
// application that derives from one or embeds one keeps working.
#include <KyRecentFiles.h>
#include <KySavedLayout.h>
#include <KyShortcutEditor.h>
#include <KyToolBarEditor.h>

#include <QDialog>
#include <QObject>
#include <QtTest>

class TestAddOnLayout : public QObject
{
    Q_OBJECT

private slots:
    void classIsItsBaseAndOnePointer_data();
    void classIsItsBaseAndOnePointer();
};

void TestAddOnLayout::classIsItsBaseAndOnePointer_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("baseSize");
    using namespace Tarvo::QtUi;
    QTest::newRow("KySavedLayout") << int(sizeof(KySavedLayout)) << int(sizeof(QObject));
    QTest::newRow("KyRecentFiles") << int(sizeof(KyRecentFiles)) << int(sizeof(QObject));
    QTest::newRow("KyShortcutEditor") << int(sizeof(KyShortcutEditor)) << int(sizeof(QDialog));
    QTest::newRow("KyToolBarEditor") << int(sizeof(KyToolBarEditor)) << int(sizeof(QDialog));
}

void TestAddOnLayout::classIsItsBaseAndOnePointer()
{
    QFETCH(int, size);
    QFETCH(int, baseSize);
    QCOMPARE(size, baseSize + int(sizeof(void*)));
}

QTEST_APPLESS_MAIN(TestAddOnLayout)
#include "tst_addonlayout.moc"
