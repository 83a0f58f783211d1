// The start page (banner, Open on press) and the About box (fixed form,
// information lines, the ways it ends, and the main window's About command).

#include "panes/KyAboutDlg.h"
#include "panes/KyStartPage.h"
#include "support/EchoTranslator.h"

#include <KyMainWindow.h>
#include <KyProductSettings.h>

#include <QApplication>
#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using Tarvo::QtUi::KyAboutDlg;
using Tarvo::QtUi::KyMainWindow;
using Tarvo::QtUi::KyStartPage;

namespace {

// A main window that records the commands it is given and counts its open handler.
class RecordingWindow : public KyMainWindow
{
public:
    // Each entry is the command id, a bar and the parameters. The bar is there even when the
    // parameters are empty, so the plain Open command is recorded as "Open|".
    QStringList commands;
    int opened = 0;

    // Records first and then lets the base class dispatch, so a test sees both the command as it
    // arrived and its effect, such as the call of OnOpenDocument. The result is the base class's
    // own.
    bool ExecuteCommand(const QString& commandId, const QString& params) override
    {
        commands << commandId + QLatin1Char('|') + params;
        return KyMainWindow::ExecuteCommand(commandId, params);
    }
    // Takes the place of the base handler and only counts, so no document is opened and no file
    // dialog can block a test.
    void OnOpenDocument() override { ++opened; }
};

// Steps down one level of nested layouts. A null layout, an index past the end or an item that
// holds a widget all give null, so calls can be chained and the caller's check of the cast reports
// the failure. The index is taken to be zero or more.
QLayout* ChildLayout(QLayout* layout, int index)
{
    return layout && index < layout->count() ? layout->itemAt(index)->layout() : nullptr;
}

} // namespace

// Qt Test runs each private slot as a test, apart from cleanup, which runs after every test and
// every data row, and the _data slots, which fill the table that the slot of the same name reads
// with QFETCH. Process-wide application names are the one state the tests share.
class TestStartPageAbout : public QObject
{
    Q_OBJECT

private slots:
    void startPageForm();
    void openRunsOnPress();
    void openWithoutHandlerDoesNothing();
    void newButtonIsHiddenAndInert();
    void startPageTextsAreTranslated();

    void aboutForm();
    void aboutHeaderIsShown();
    void aboutLinesAreShownWhole();
    void aboutTextsAreTranslated();
    void aboutEnds_data();
    void aboutEnds();
    void aboutCommandShowsTheDialog();
    void aboutShowsTheApplication_data();
    void aboutShowsTheApplication();
    void startPageShowsTheApplication_data();
    void startPageShowsTheApplication();
    void cleanup();
};

// Walks the layouts from the outside in. Each level is checked for its type before the next is
// read from it, so a changed form fails at the level that changed.
void TestStartPageAbout::startPageForm()
{
    // The area is the page's parent and must be declared first. The page is then destroyed first
    // and takes itself out of the area; the other way round the area would delete an object that
    // lives on the stack.
    QMdiArea area;
    KyStartPage page(&area);
    QCOMPARE(page.objectName(), QStringLiteral("StartPage"));
    QCOMPARE(page.windowTitle(), QStringLiteral("Form"));
    QCOMPARE(page.size(), QSize(607, 539));
    QCOMPARE(page.parentWidget(), &area);

    // horizontalLayout_2 > horizontalLayout > verticalLayout_2 > label, horizontalLayout_4, horizontalLayout_3
    QLayout* outer = page.layout();
    QVERIFY(qobject_cast<QHBoxLayout*>(outer));
    QCOMPARE(outer->objectName(), QStringLiteral("horizontalLayout_2"));
    QCOMPARE(outer->count(), 1);
    QLayout* middle = ChildLayout(outer, 0);
    QVERIFY(qobject_cast<QHBoxLayout*>(middle));
    QCOMPARE(middle->objectName(), QStringLiteral("horizontalLayout"));
    QLayout* column = ChildLayout(middle, 0);
    QVERIFY(qobject_cast<QVBoxLayout*>(column));
    QCOMPARE(column->objectName(), QStringLiteral("verticalLayout_2"));
    QCOMPARE(column->count(), 3);

    QLabel* label = qobject_cast<QLabel*>(column->itemAt(0)->widget());
    QVERIFY(label);
    QCOMPARE(label->objectName(), QStringLiteral("label"));
    // The limit is lower than the picture below is high: 200 against 223. The last check of this
    // test relies on the limit being kept once the page is shown.
    QCOMPARE(label->maximumSize(), QSize(600, 200));
    QVERIFY(label->text().isEmpty());
    // Read as a property because QLabel::pixmap() returns a pointer in Qt 5 and a value in Qt 6,
    // while the property reads the same in both.
    QCOMPARE(label->property("pixmap").value<QPixmap>().size(), QSize(551, 223));

    QLayout* buttons = ChildLayout(column, 1);
    QVERIFY(qobject_cast<QHBoxLayout*>(buttons));
    QCOMPARE(buttons->objectName(), QStringLiteral("horizontalLayout_4"));
    QCOMPARE(buttons->count(), 2);
    QLayout* empty = ChildLayout(column, 2);
    QVERIFY(qobject_cast<QHBoxLayout*>(empty));
    QCOMPARE(empty->objectName(), QStringLiteral("horizontalLayout_3"));
    // The third row holds nothing, yet it counts as an item of the column, which is why the column
    // has 3 items.
    QCOMPARE(empty->count(), 0);

    QPushButton* newButton = qobject_cast<QPushButton*>(buttons->itemAt(0)->widget());
    QPushButton* openButton = qobject_cast<QPushButton*>(buttons->itemAt(1)->widget());
    QVERIFY(newButton && openButton);
    QCOMPARE(newButton->objectName(), QStringLiteral("newButton"));
    QCOMPARE(openButton->objectName(), QStringLiteral("openButton"));
    QCOMPARE(newButton->text(), QStringLiteral("New"));
    QCOMPARE(openButton->text(), QStringLiteral("Open"));
    QCOMPARE(openButton->toolTip(), QStringLiteral("Open"));
    QCOMPARE(openButton->statusTip(), QStringLiteral("Open existing file."));
    QCOMPARE(openButton->layoutDirection(), Qt::LeftToRight);
    for (QPushButton* button : {newButton, openButton}) {
        QCOMPARE(button->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        QCOMPARE(button->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
        QCOMPARE(button->minimumSize(), QSize(0, 50));
        // 16777215 is Qt's QWIDGETSIZE_MAX, that is, no limit on the height; only the width is
        // capped, at 150.
        QCOMPARE(button->maximumSize(), QSize(150, 16777215));
    }

    // Shown, the page offers one button: Open.
    area.show();
    // isVisible() is true only when all ancestors are shown too, so this needs the area shown. New
    // stays invisible because it was hidden explicitly, and showing a parent does not undo that.
    QVERIFY(openButton->isVisible());
    QVERIFY(!newButton->isVisible());
    QVERIFY(label->height() <= 200);
}

// Presses and releases in two steps, to tell a button that acts on press from one that acts on a
// completed click.
void TestStartPageAbout::openRunsOnPress()
{
    // The page is handed only the area, never this window. The window must therefore exist before
    // the button is pressed for the command to reach it.
    RecordingWindow window;
    QMdiArea area;
    KyStartPage page(&area);
    QPushButton* open = page.findChild<QPushButton*>(QStringLiteral("openButton"));
    QVERIFY(open);
    page.show();

    QTest::mousePress(open, Qt::LeftButton);
    QCOMPARE(window.commands, QStringList{QStringLiteral("Open|")});
    QCOMPARE(window.opened, 1);
    // The release completes a click. The count must stay at 1, which it would not if the command
    // were also tied to the click.
    QTest::mouseRelease(open, Qt::LeftButton);
    QCOMPARE(window.opened, 1);
}

// Uses a plain KyMainWindow, whose OnOpenDocument is not overridden. Pressing Open must then leave
// the page on screen and put up no dialog.
void TestStartPageAbout::openWithoutHandlerDoesNothing()
{
    KyMainWindow window;
    QMdiArea area;
    KyStartPage page(&area);
    area.show();
    QPushButton* open = page.findChild<QPushButton*>(QStringLiteral("openButton"));
    QTest::mouseClick(open, Qt::LeftButton);
    QVERIFY(page.isVisible());
    QCOMPARE(window.findChildren<QDialog*>().size(), 0);
}

// Checks that New is hidden and also that nothing hangs on it, so the button could not send a
// command by some other route.
void TestStartPageAbout::newButtonIsHiddenAndInert()
{
    RecordingWindow window;
    QMdiArea area;
    KyStartPage page(&area);
    page.show();
    QPushButton* newButton = page.findChild<QPushButton*>(QStringLiteral("newButton"));
    QVERIFY(newButton);
    // isHidden() tells that the button itself was hidden. isVisible() would also be false if just
    // a parent were not shown.
    QVERIFY(newButton->isHidden());
    // click() works on a hidden button as long as it is enabled, so this does fire its signals.
    // The press that follows covers the way Open is triggered.
    newButton->click();
    QTest::mousePress(newButton, Qt::LeftButton);
    QVERIFY(window.commands.isEmpty());
}

// The translator comes before the page so that it is in place when the page sets its texts. The
// context is "StartPage", the object name of the form, not the class name KyStartPage; existing
// translations depend on it.
void TestStartPageAbout::startPageTextsAreTranslated()
{
    EchoTranslator translator;
    QMdiArea area;
    KyStartPage page(&area);
    QCOMPARE(page.windowTitle(), EchoTranslator::Marked("StartPage", QStringLiteral("Form")));
    auto* open = page.findChild<QPushButton*>(QStringLiteral("openButton"));
    auto* newButton = page.findChild<QPushButton*>(QStringLiteral("newButton"));
    QVERIFY(open && newButton);
    QCOMPARE(open->text(), EchoTranslator::Marked("StartPage", QStringLiteral("Open")));
    QCOMPARE(open->toolTip(), EchoTranslator::Marked("StartPage", QStringLiteral("Open")));
    QCOMPARE(open->statusTip(), EchoTranslator::Marked("StartPage", QStringLiteral("Open existing file.")));
    QCOMPARE(newButton->text(), EchoTranslator::Marked("StartPage", QStringLiteral("New")));
    // The banner label has no text to translate: its pixmap stays.
    auto* label = page.findChild<QLabel*>(QStringLiteral("label"));
    QVERIFY(label && label->text().isEmpty());
    QVERIFY(!label->property("pixmap").value<QPixmap>().isNull());
}

// Pins the form as it looks without an application identity: no parent window, and the maker's
// header and lines.
void TestStartPageAbout::aboutForm()
{
    KyAboutDlg dialog(nullptr);
    QCOMPARE(dialog.objectName(), QStringLiteral("AboutDialog"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("About"));
    QVERIFY(dialog.isModal());
    QCOMPARE(dialog.size(), QSize(438, 266));
    // Minimum and maximum are both equal to the size, which is what makes the dialog fixed.
    QCOMPARE(dialog.minimumSize(), QSize(438, 266));
    QCOMPARE(dialog.maximumSize(), QSize(438, 266));
    // With no layout, nothing moves the children, so the geometries compared below are absolute
    // positions in the dialog.
    QVERIFY(!dialog.layout());

    auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    QVERIFY(buttons);
    QCOMPARE(buttons->geometry(), QRect(70, 220, 341, 32));
    QCOMPARE(buttons->orientation(), Qt::Horizontal);
    // The right side is wrapped in StandardButtons because QCOMPARE needs both sides to have the
    // same type, and a single button is a plain enum value.
    QCOMPARE(buttons->standardButtons(), QDialogButtonBox::StandardButtons(QDialogButtonBox::Ok));

    auto* header = dialog.findChild<QFrame*>(QStringLiteral("aboutHeader"));
    QVERIFY(header);
    QCOMPARE(header->geometry(), QRect(0, 0, 437, 85));
    QCOMPARE(header->styleSheet(),
             QStringLiteral("QFrame#aboutHeader{background-image:url(:/res/dialog/about_header)}"));
    QCOMPARE(header->frameShape(), QFrame::StyledPanel);
    QCOMPARE(header->frameShadow(), QFrame::Raised);

    // One expected label: the object name to find it by, then its box in dialog coordinates, its
    // full text and its text format.
    struct Line
    {
        const char* name;
        QRect geometry;
        QString text;
        Qt::TextFormat format;
    };
    // The first three texts are built from the product settings, so a product with other settings
    // passes as well. The last is fixed text with tags, and so has to be rich text.
    const Line lines[] = {
        {"label", QRect(20, 90, 171, 41), QStringLiteral("E-Mail: ") + QString::fromUtf8(VELMORA_ABOUT_EMAIL),
         Qt::AutoText},
        {"label_2", QRect(20, 120, 211, 41), QStringLiteral("Website: ") + QString::fromUtf8(VELMORA_ABOUT_WEBSITE),
         Qt::AutoText},
        {"label_3", QRect(20, 150, 341, 41), QString::fromUtf8(VELMORA_ABOUT_COPYRIGHT), Qt::AutoText},
        {"label_4", QRect(20, 180, 361, 41), QStringLiteral("<B>PROUDLY POWERED BY THE TARVO GRAPHICS TECHNOLOGY.</B>"),
         Qt::RichText},
    };
    for (const Line& line : lines) {
        auto* label = dialog.findChild<QLabel*>(QLatin1String(line.name));
        // The name is passed as the message, because inside the loop the line number alone would
        // not tell which label is missing.
        QVERIFY2(label, line.name);
        QCOMPARE(label->parentWidget(), &dialog);
        QCOMPARE(label->geometry(), line.geometry);
        QCOMPARE(label->text(), line.text);
        QCOMPARE(label->textFormat(), line.format);
    }
    // Needed on its own: the loop builds its expected text from the same setting, so an empty
    // e-mail would have compared equal there.
    QVERIFY(!QString::fromUtf8(VELMORA_ABOUT_EMAIL).isEmpty());

    // It cannot be resized.
    dialog.resize(600, 400);
    // The resize to 600x400 is clamped to the maximum size, which leaves 438x266.
    QCOMPARE(dialog.size(), QSize(438, 266));
}

// Compares what is painted with the picture in the resources. A style sheet whose picture is not
// found raises no error, so the check of the style sheet text alone would not notice an empty
// header.
void TestStartPageAbout::aboutHeaderIsShown()
{
    KyAboutDlg dialog(nullptr);
    // grab() renders the dialog without showing it. RGB32 gives every pixel an alpha of 0xff,
    // which the comparison below counts on.
    const QImage shown = dialog.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage header(QStringLiteral(":/res/dialog/about_header.png"));
    QVERIFY(!header.isNull());
    // The header is drawn as it is, inside the panel's 1-pixel frame.
    int compared = 0;
    // Samples every second pixel, y from 2 to 80 and x from 2 to 432. That is 40 rows of 216, or
    // 8640 pixels, all well inside the 437x85 panel.
    for (int y = 2; y < 82; y += 2)
        for (int x = 2; x < 434; x += 2) {
            // Pixel (2, 2) of the picture appears at (3, 3) of the dialog because of the frame.
            // The OR sets the picture's alpha to 0xff, so that only the colours are compared.
            QCOMPARE(shown.pixel(x + 1, y + 1), header.pixel(x, y) | 0xff000000u);
            ++compared;
        }
    // Guards against a change of the loop bounds that would compare next to nothing and still
    // pass.
    QVERIFY(compared > 1000);
}

void TestStartPageAbout::aboutLinesAreShownWhole()
{
    // The boxes have fixed geometries, sized for narrow dialog fonts; with a
    // wider font a line breaks inside its box instead of being cut off.
    KyAboutDlg dialog(nullptr);
    dialog.show();
    for (const char* name : {"label", "label_2", "label_3", "label_4"}) {
        auto* label = dialog.findChild<QLabel*>(QLatin1String(name));
        QVERIFY2(label, name);
        // The first way to pass: the width the text asks for fits the box, for example at most 211
        // pixels for label_2.
        const bool oneLine = label->sizeHint().width() <= label->width();
        // The second way: the wrapped text is no higher than the box. Word wrap has to be on,
        // since otherwise a long line is cut at the right edge however high the box is.
        const bool wrapsInside = label->wordWrap() && label->heightForWidth(label->width()) <= label->height();
        QVERIFY2(oneLine || wrapsInside,
                 qPrintable(QStringLiteral("%1 cut off: \"%2\" needs %3 pixels of %4")
                                .arg(QLatin1String(name), label->text())
                                .arg(label->sizeHint().width())
                                .arg(label->width())));
    }
}

void TestStartPageAbout::aboutTextsAreTranslated()
{
    EchoTranslator translator;
    KyAboutDlg dialog(nullptr);
    QCOMPARE(dialog.windowTitle(), EchoTranslator::Marked("AboutDialog", QStringLiteral("About")));
    // Returns a marker text when the label is missing, so the comparison fails with a readable
    // message instead of using a null pointer.
    const auto text = [&dialog](const char* name) {
        auto* label = dialog.findChild<QLabel*>(QLatin1String(name));
        return label ? label->text() : QStringLiteral("(no %1)").arg(QLatin1String(name));
    };
    // The captions are translated; the product settings after them, and the
    // copyright line, are shown as configured.
    QCOMPARE(text("label"),
             EchoTranslator::Marked("AboutDialog", QStringLiteral("E-Mail: ")) + QString::fromUtf8(VELMORA_ABOUT_EMAIL));
    QCOMPARE(text("label_2"), EchoTranslator::Marked("AboutDialog", QStringLiteral("Website: ")) +
                                  QString::fromUtf8(VELMORA_ABOUT_WEBSITE));
    QCOMPARE(text("label_3"), QString::fromUtf8(VELMORA_ABOUT_COPYRIGHT));
    // The whole sentence is one source string, tags included, so a translation has to carry the
    // tags too.
    QCOMPARE(text("label_4"), EchoTranslator::Marked("AboutDialog", QStringLiteral(
                                                                        "<B>PROUDLY POWERED BY THE TARVO GRAPHICS TECHNOLOGY.</B>")));
}

// One row for each way to end the dialog. "how" selects the action in aboutEnds, and "result" is
// what exec() must return; the enum values are cast because the column holds an int.
void TestStartPageAbout::aboutEnds_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");
    QTest::newRow("OK") << QStringLiteral("ok") << int(QDialog::Accepted);
    QTest::newRow("Escape") << QStringLiteral("escape") << int(QDialog::Rejected);
    QTest::newRow("close button") << QStringLiteral("close") << int(QDialog::Rejected);
}

void TestStartPageAbout::aboutEnds()
{
    QFETCH(QString, how);
    QFETCH(int, result);
    KyAboutDlg dialog(nullptr);
    bool ran = false;
    // exec() blocks, so the action is queued beforehand and runs in the dialog's own event loop.
    // Captures by reference are fine here, as the locals outlive that loop.
    QTimer::singleShot(0, &dialog, [&] {
        ran = true;
        // A failed check in the lambda returns from the lambda only. It marks the test as failed
        // but does not end the dialog.
        QVERIFY(dialog.isVisible());
        if (how == QLatin1String("ok")) {
            auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        } else if (how == QLatin1String("escape")) {
            QTest::keyClick(&dialog, Qt::Key_Escape);
        } else {
            // QDialog treats a close as a rejection, so this gives the same result as Escape.
            dialog.close();
        }
    });
    // A dialog that does not end would hang here; the test's time limit catches it.
    QCOMPARE(dialog.exec(), result);
    // Shows that the dialog ended through the queued action and that exec() did not return before
    // it.
    QVERIFY(ran);
    QVERIFY(!dialog.isVisible());
}

// Runs the command by its id, as the window's users do, and looks at the dialog from inside its
// event loop.
void TestStartPageAbout::aboutCommandShowsTheDialog()
{
    KyMainWindow window;
    QString shownClass;
    QWidget* shownParent = nullptr;
    bool wasModal = false;
    // The findings are copied to locals because the dialog is destroyed by the time ExecuteCommand
    // returns. Only then are they compared, where a failed check stops the test itself.
    QTimer::singleShot(0, &window, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        shownClass = QString::fromLatin1(modal->metaObject()->className());
        shownParent = modal->parentWidget();
        wasModal = modal->isModal();
        // Ends the dialog; without this the ExecuteCommand call below would not return.
        static_cast<QDialog*>(modal)->accept();
    });
    // The parameter text has no meaning for this command. It is passed to show that it does not
    // keep the dialog from opening.
    QVERIFY(window.ExecuteCommand(QStringLiteral("About"), QStringLiteral("ignored")));
    QCOMPARE(shownClass, QStringLiteral("Tarvo::QtUi::KyAboutDlg"));
    QCOMPARE(shownParent, &window);
    QVERIFY(wasModal);
    // Destroyed when it returned.
    QCOMPARE(window.findChildren<KyAboutDlg*>().size(), 0);
}

namespace {

// A banner of one colour, to be found again in grabs.
QPixmap Plain(const QSize& size, const QColor& colour)
{
    // The size must be valid. Callers pass a null pixmap themselves when a row has no banner. A
    // new pixmap has undefined contents until it is filled.
    QPixmap pixmap(size);
    pixmap.fill(colour);
    return pixmap;
}

} // namespace

// These names belong to the process, so values set by one test would change what the next one's
// dialogs and pages show. Qt calls this after a failed test too. With the display name empty, Qt
// falls back to the application name.
void TestStartPageAbout::cleanup()
{
    QCoreApplication::setApplicationName(QStringLiteral("tst_startpage_about"));
    QCoreApplication::setApplicationVersion(QString());
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setOrganizationDomain(QString());
    QGuiApplication::setApplicationDisplayName(QString());
}

void TestStartPageAbout::aboutShowsTheApplication_data()
{
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QSize>("banner");
    QTest::addColumn<QString>("title");
    // An empty display name falls back to the application name, "Bracket Studio", and the version
    // follows after a space. The banner fills the header exactly and is not scaled.
    QTest::newRow("name and version") << "" << "2.4.1" << QSize(437, 85) << "Bracket Studio 2.4.1";
    // The display name wins over the application name, and an empty version leaves no space at the
    // end of the title.
    QTest::newRow("display name, no version") << "Bracket Studio Pro" << "" << QSize(874, 85)
                                              << "Bracket Studio Pro";
    // A default QSize is invalid, which the test reads as "no banner".
    QTest::newRow("no banner") << "" << "1.0" << QSize() << "Bracket Studio 1.0";
}

// The application named itself: the About box shows its name, version,
// notice, organisation and banner; the maker's header and lines are gone.
void TestStartPageAbout::aboutShowsTheApplication()
{
    QFETCH(QString, displayName);
    QFETCH(QString, version);
    QFETCH(QSize, banner);
    QFETCH(QString, title);
    // The names are set before the window and the dialog are made, so that both see them from the
    // start.
    QCoreApplication::setApplicationName(QStringLiteral("Bracket Studio"));
    QGuiApplication::setApplicationDisplayName(displayName);
    QCoreApplication::setApplicationVersion(version);
    QCoreApplication::setOrganizationName(QStringLiteral("Tarn Works"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("tarn.example"));
    KyMainWindow window;
    window.SetApplicationIdentity(banner.isValid() ? Plain(banner, Qt::red) : QPixmap(), QStringLiteral("(c) 2026 Tarn Works"));
    KyAboutDlg dialog(&window);
    dialog.show();
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("label"))->text(), title);
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("label_2"))->text(), QStringLiteral("(c) 2026 Tarn Works"));
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("label_3"))->text(), QStringLiteral("Tarn Works, tarn.example"));
    // Stricter than aboutLinesAreShownWhole: each of these lines has to fit in its box without
    // wrapping.
    for (const char* name : {"label", "label_2", "label_3"}) {
        auto* label = dialog.findChild<QLabel*>(QLatin1String(name));
        QVERIFY2(label->sizeHint().width() <= label->width(), name);
    }
    const QImage shown = dialog.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage maker(QStringLiteral(":/res/dialog/about_header.png"));
    auto* image = dialog.findChild<QLabel*>(QStringLiteral("applicationBanner"));
    if (!banner.isValid()) {
        // The library's header stays.
        QVERIFY(!image);
        // The same offset of one pixel for the frame as in aboutHeaderIsShown; one pixel is enough
        // to tell the maker's header from none.
        QCOMPARE(shown.pixel(41, 41), maker.pixel(40, 40) | 0xff000000u);
        return;
    }
    QVERIFY(image);
    // Scaled to fit the header with its proportions: the wide one is half as high.
    const QSize fitted = image->property("pixmap").value<QPixmap>().size();
    // For the wide banner, 874x85 is limited by the width: the factor is 437/874, or one half,
    // which gives 437x42. The other banner stays 437x85.
    QCOMPARE(fitted, banner.scaled(437, 85, Qt::KeepAspectRatio));
    // The middle of the header, which even the banner that is only 42 high has to cover.
    QCOMPARE(QColor(shown.pixel(218, 42)), QColor(Qt::red));
}

void TestStartPageAbout::startPageShowsTheApplication_data()
{
    QTest::addColumn<QSize>("banner");
    QTest::addColumn<QSize>("shown");
    QTest::newRow("small banner, as it is") << QSize(300, 100) << QSize(300, 100);
    // 1200x300 is halved to 600x150, limited by the width; cutting it would have changed the
    // proportions from 4:1.
    QTest::newRow("large banner, scaled, not cut") << QSize(1200, 300) << QSize(600, 150);
    QTest::newRow("no banner: the library's") << QSize() << QSize(551, 223);
}

void TestStartPageAbout::startPageShowsTheApplication()
{
    QFETCH(QSize, banner);
    QFETCH(QSize, shown);
    QCoreApplication::setApplicationName(QStringLiteral("Bracket Studio"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.4"));
    RecordingWindow window;
    // In the window, as the multi-document window puts it.
    QMdiArea& area = *new QMdiArea(&window);
    // Both pages live on the stack with the area as parent. They are declared after the window, so
    // they are destroyed before it and before the area it owns.
    KyStartPage before(&area);
    // Defaults until the application asks: no title of its own.
    QVERIFY(!before.findChild<QLabel*>(QStringLiteral("applicationTitle")));
    before.resize(700, 600);
    before.show();
    // Called while the first page is already up, so that page has to update itself; the second is
    // made afterwards and has to pick up the identity on its own.
    window.SetApplicationIdentity(banner.isValid() ? Plain(banner, Qt::blue) : QPixmap());
    // The page already shown changes, and so is a new one made.
    KyStartPage after(&area);
    for (KyStartPage* page : {&before, &after}) {
        page->resize(700, 600);
        page->show();
        auto* title = page->findChild<QLabel*>(QStringLiteral("applicationTitle"));
        QVERIFY(title);
        // The window is never shown, so isVisible() would be false here. isVisibleTo() asks
        // whether the title would show if the page did.
        QVERIFY(title->isVisibleTo(page));
        QCOMPARE(title->text(), QStringLiteral("Bracket Studio 2.4"));
        auto* label = page->findChild<QLabel*>(QStringLiteral("label"));
        // At most the size asked for (the page may leave less room), with the banner's proportions.
        const QSize size = label->property("pixmap").value<QPixmap>().size();
        // More than half the width is required as well, so a picture shrunk to a fraction does not
        // pass. For 1200x300 the width must be 301 to 600.
        QVERIFY2(size.width() <= shown.width() && size.height() <= shown.height() && size.width() > shown.width() / 2,
                 qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
        // Whole pixels cannot keep a ratio exactly, hence the tolerance: 600x150 has the ratio 4,
        // and 3.96 would still pass.
        QVERIFY(qAbs(double(size.width()) / size.height() - double(shown.width()) / shown.height()) < 0.05);
        if (banner.isValid()) {
            // The middle of the label must show the banner's colour. Without a banner the
            // library's own picture is there, whose colours this test does not know.
            const QImage grab = label->grab().toImage();
            QCOMPARE(QColor(grab.pixel(label->width() / 2, label->height() / 2)), QColor(Qt::blue));
        }
        // The Open button is still on the page.
        QVERIFY(page->rect().contains(page->findChild<QPushButton*>(QStringLiteral("openButton"))->geometry()));
    }
}

// Supplies main() with a QApplication, which widgets need. The moc file is included after it
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestStartPageAbout)
#include "tst_startpage_about.moc"
