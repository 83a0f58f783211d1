// The console under bursts of lines: the sizes it gives lines without laying
// them out, the size cache as lines come and go, and the bound trimming a
// burst in chunks and then to the bound exactly.
#include <KyMainWindow.h>

#include "panes/KyOutputDockPane.h"
#include "ui_OutputDockWidget.h"

#include <QAction>
#include <QListWidget>
#include <QStyledItemDelegate>
#include <QtTest>

using Tarvo::QtUi::KyMainWindow;
using Tarvo::QtUi::KyOutputDockPane;

namespace {

// A shown window with its console.
struct Console
{
    KyMainWindow window;
    KyOutputDockPane* pane = nullptr;
    QListWidget* list = nullptr;

    Console()
    {
        window.setCentralWidget(new QWidget);
        window.CreateDockWindows();
        pane = window.findChild<KyOutputDockPane*>();
        list = pane->GetForm()->listWidget;
        window.resize(800, 600);
        window.show();
    }

    QStyleOptionViewItem Option() const
    {
        QStyleOptionViewItem option;
        option.initFrom(list->viewport());
        option.font = list->font();
        option.widget = list;
        return option;
    }

    // The size the console gives a row, and the one the style gives it by laying its text out.
    QSize Given(int row) const { return list->itemDelegate()->sizeHint(Option(), list->model()->index(row, 0)); }
    QSize LaidOut(int row) const
    {
        QStyledItemDelegate plain;
        return plain.sizeHint(Option(), list->model()->index(row, 0));
    }
};

// The line of index, one to three text lines long.
QString Line(int index)
{
    QString text = QStringLiteral("warning %1").arg(index);
    for (int extra = 0; extra < index % 3; ++extra)
        text += QStringLiteral("\ncontinued %1").arg(extra);
    return text;
}

} // namespace

class TestConsoleBurst : public QObject
{
    Q_OBJECT

private slots:
    void sizesAreTheLaidOutOnes_data();
    void sizesAreTheLaidOutOnes();
    void sizesFollowTheRowsAsTheyGo();
    void burstIsTrimmedInChunksThenToTheBound();
    void newFontMeasuresAgain();
    void itemsKeepTheirTextAsAnyItem();
};

void TestConsoleBurst::sizesAreTheLaidOutOnes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("wordWrap");
    QTest::newRow("plain") << QStringLiteral("platform warning 17: the view was redrawn in 3 ms") << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("Latin-1") << QStringLiteral("Größe à côté: ½ ± ¼") << false;
    QTest::newRow("three lines") << QStringLiteral("a\nbb\nccc wide line") << false;
    QTest::newRow("ends with a break") << QStringLiteral("first\n") << false;
    QTest::newRow("blank lines") << QStringLiteral("\n\n\n") << false;
    QTest::newRow("tabs") << QStringLiteral("a\tb\t\tc") << false;
    // Characters that may come from another font, and controls: laid out.
    QTest::newRow("CJK") << QStringLiteral("警告: 视图") << false;
    QTest::newRow("emoji") << QStringLiteral("done \U0001F600") << false;
    QTest::newRow("combining mark") << QStringLiteral("e\u0301 and o\u0308") << false;
    QTest::newRow("soft hyphen") << QStringLiteral("soft\u00ADhyphen") << false;
    QTest::newRow("control") << QStringLiteral("bell\u0007") << false;
    QTest::newRow("word wrap") << QStringLiteral("words that may wrap in a narrow list") << true;
}

void TestConsoleBurst::sizesAreTheLaidOutOnes()
{
    QFETCH(QString, text);
    QFETCH(bool, wordWrap);
    Console console;
    console.list->setWordWrap(wordWrap);
    console.pane->OnDebugWarning(text);
    const QSize given = console.Given(0), laidOut = console.LaidOut(0);
    QCOMPARE(given.height(), laidOut.height());
    // Kerning narrows a laid out line a little, never widens it.
    QVERIFY2(given.width() >= laidOut.width() && given.width() <= laidOut.width() + 1 + text.size() / 10,
             qPrintable(QStringLiteral("%1 against %2").arg(given.width()).arg(laidOut.width())));
}

void TestConsoleBurst::sizesFollowTheRowsAsTheyGo()
{
    Console console;
    console.pane->SetMaximumLines(128);
    for (int index = 0; index < 1000; ++index) {
        console.pane->OnDebugWarning(Line(index));
        if (index % 100 == 99)
            QCoreApplication::processEvents();
    }
    QTRY_COMPARE(console.list->count(), 129);
    QCOMPARE(console.list->item(1)->text(), Line(872));
    QCOMPARE(console.list->item(128)->text(), Line(999));
    // A line taken from the middle by the application, and one added.
    delete console.list->takeItem(5);
    console.pane->OnDebugWarning(Line(1000));
    QCoreApplication::processEvents();
    for (int row = 0; row < console.list->count(); ++row)
        QCOMPARE(console.Given(row).height(), console.LaidOut(row).height());
}

void TestConsoleBurst::burstIsTrimmedInChunksThenToTheBound()
{
    Console console;
    const int bound = 640;
    console.pane->SetMaximumLines(bound);
    const int chunk = bound / KyOutputDockPane::TrimChunkDivisor;
    for (int index = 0; index < bound + 5 * chunk + 3; ++index) {
        console.pane->OnDebugWarning(QStringLiteral("w%1").arg(index));
        const int note = console.pane->GetRemovedLines() > 0 ? 1 : 0;
        QVERIFY(console.list->count() - note - bound < chunk);
    }
    // Back in the event loop: the bound exactly, the newest lines in order.
    QTRY_COMPARE(console.list->count(), bound + 1);
    QCOMPARE(console.pane->GetRemovedLines(), qint64(5 * chunk + 3));
    QCOMPARE(console.list->item(0)->text(), QStringLiteral("… %1 earlier lines removed").arg(5 * chunk + 3));
    QCOMPARE(console.list->item(0)->data(KyOutputDockPane::LineKindRole).toInt(), int(KyOutputDockPane::MessageLine));
    QCOMPARE(console.list->item(1)->text(), QStringLiteral("w%1").arg(5 * chunk + 3));
    QCOMPARE(console.list->item(bound)->text(), QStringLiteral("w%1").arg(bound + 5 * chunk + 2));
    // A clear while a trim waits leaves an empty list.
    console.pane->OnDebugWarning(QStringLiteral("one more"));
    console.pane->GetClearAction()->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(console.list->count(), 0);
    QCOMPARE(console.pane->GetRemovedLines(), qint64(0));
}

void TestConsoleBurst::newFontMeasuresAgain()
{
    Console console;
    console.pane->OnDebugWarning(QStringLiteral("two\nlines"));
    const QSize before = console.Given(0);
    QFont font = console.list->font();
    font.setPointSize(font.pointSize() * 3);
    console.list->setFont(font);
    const QSize after = console.Given(0);
    QVERIFY(after.height() > before.height() * 2);
    QCOMPARE(after.height(), console.LaidOut(0).height());
}

// The text a line arrived with, and one set later, read, copied and streamed alike.
void TestConsoleBurst::itemsKeepTheirTextAsAnyItem()
{
    Console console;
    console.pane->OnDebugWarning(QStringLiteral("first"));
    console.pane->OnDebugWarning(QString());
    QListWidgetItem* item = console.list->item(0);
    QCOMPARE(item->text(), QStringLiteral("first"));
    QCOMPARE(item->data(Qt::EditRole).toString(), QStringLiteral("first"));
    QCOMPARE(console.list->model()->data(console.list->model()->index(0, 0)).toString(), QStringLiteral("first"));
    QVERIFY(console.list->item(1)->data(Qt::DisplayRole).isValid());
    QVERIFY(console.list->item(1)->text().isEmpty());

    // A new text is told to the view: the line is measured again.
    const int oneLine = console.Given(0).height();
    QSignalSpy changed(console.list->model(), &QAbstractItemModel::dataChanged);
    item->setText(QStringLiteral("now\nthree\nlines"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(item->text(), QStringLiteral("now\nthree\nlines"));
    QVERIFY(console.Given(0).height() > 2 * oneLine);
    item->setData(Qt::EditRole, QStringLiteral("edited"));
    QCOMPARE(item->text(), QStringLiteral("edited"));

    // A copy and a streamed item carry the text and the kind.
    console.pane->OnDebugWarning(QStringLiteral("second"));
    QListWidgetItem* second = console.list->item(2);
    QScopedPointer<QListWidgetItem> copy(second->clone());
    QCOMPARE(copy->text(), QStringLiteral("second"));
    QCOMPARE(copy->data(KyOutputDockPane::LineKindRole).toInt(), int(KyOutputDockPane::WarningLine));
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << *second;
    }
    QDataStream in(bytes);
    QListWidgetItem read;
    in >> read;
    QCOMPARE(read.text(), QStringLiteral("second"));
}

QTEST_MAIN(TestConsoleBurst)
#include "tst_consoleburst.moc"
