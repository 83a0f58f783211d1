#include <KyApp.h>
#include <KyEventListener.h>
#include <KyFrameWindow.h>
#include <KyMainWindow.h>

#include <VelmoraAPI/Probe.h>

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

using Tarvo::QtUi::KyApp;
using Tarvo::QtUi::KyEventListener;
using Tarvo::QtUi::KyMainWindow;

namespace {

struct DialogSeen
{
    bool seen = false;
    QString caption;
    QStringList filters;
    QWidget* parent = nullptr;
    QString presetName;
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
};

// Picks a file as a user would: selectFile leaves the name field alone while
// it has the focus, so the name is typed into the field as well.
void Choose(QFileDialog* dialog, const QString& path)
{
    dialog->selectFile(path);
    if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        edit->setText(path);
    QMetaObject::invokeMethod(dialog, "accept");
}

// Watches for the file dialog, notes what it shows when it first appears, and
// lets `answer` finish it. The answer is repeated while the dialog stays open:
// the dialog's file system model fills in the background, and an accept that
// comes too early is ignored by the dialog.
class DialogHandler
{
public:
    DialogHandler(DialogSeen& seen, std::function<void(QFileDialog*)> answer) : m_Seen(seen), m_Answer(answer)
    {
        QObject::connect(&m_Timer, &QTimer::timeout, [this] { Poll(); });
        m_Timer.start(10);
    }

private:
    void Poll()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            if (!dialog || !dialog->isVisible())
                continue;
            if (!m_Seen.seen) {
                m_Seen.seen = true;
                m_Seen.caption = dialog->windowTitle();
                m_Seen.filters = dialog->nameFilters();
                m_Seen.parent = dialog->parentWidget();
                m_Seen.mode = dialog->acceptMode();
                if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                    m_Seen.presetName = edit->text();
            }
            m_Answer(dialog);
            return;
        }
    }

    DialogSeen& m_Seen;
    std::function<void(QFileDialog*)> m_Answer;
    QTimer m_Timer;
};

} // namespace

class TestEventListener : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void listenerSlots();
    void frameWindowIsTopLevelListener();
    void openCancelled();
    void openChosenComesBackLocal8Bit();
    void saveIgnoresItsSecondArgument_data();
    void saveIgnoresItsSecondArgument();
    void windowIsTheDialogsParent();

private:
    QTemporaryDir m_Dir;
};

void TestEventListener::initTestCase()
{
    QVERIFY(m_Dir.isValid());
    QVERIFY(QDir::setCurrent(m_Dir.path()));
    // The file dialog keeps its history in the user's Qt settings, behind a
    // lock file that parallel test runs would contend for: keep ours private.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_Dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_Dir.path());
}

void TestEventListener::listenerSlots()
{
    KyEventListener listener;
    QCOMPARE(listener.GetWidget(), static_cast<QWidget*>(nullptr));
    QCOMPARE(Tarvo::API::Probe::CurrentListener(), static_cast<Tarvo::API::EventListener*>(&listener));
    {
        KyEventListener copy(listener);
        QCOMPARE(Tarvo::API::Probe::CurrentListener(), static_cast<Tarvo::API::EventListener*>(&copy));
    }
    QCOMPARE(Tarvo::API::Probe::CurrentListener(), static_cast<Tarvo::API::EventListener*>(&listener));
}

void TestEventListener::frameWindowIsTopLevelListener()
{
    QWidget owner;
    Tarvo::QtUi::KyFrameWindow<QMainWindow> frame(&owner);
    // The parent is not passed on: the frame is always a top-level window.
    QCOMPARE(frame.parentWidget(), static_cast<QWidget*>(nullptr));
    QVERIFY(frame.isWindow());
    QCOMPARE(frame.GetWidget(), static_cast<QWidget*>(&frame));
    QCOMPARE(frame.metaObject(), &QMainWindow::staticMetaObject);
    QCOMPARE(Tarvo::API::Probe::CurrentListener(), static_cast<Tarvo::API::EventListener*>(&frame));
}

void TestEventListener::openCancelled()
{
    KyEventListener listener;
    DialogSeen seen;
    DialogHandler handler1(seen, [](QFileDialog* dialog) { dialog->reject(); });
    QCOMPARE(listener.OnGetOpenFileName("Open a model", "STL files (*.stl)"), std::string());
    QVERIFY(seen.seen);
    QCOMPARE(seen.caption, QStringLiteral("Open a model"));
    QCOMPARE(seen.filters, QStringList{QStringLiteral("STL files (*.stl)")});
    QCOMPARE(seen.parent, static_cast<QWidget*>(nullptr));
    QCOMPARE(seen.mode, QFileDialog::AcceptOpen);
}

void TestEventListener::openChosenComesBackLocal8Bit()
{
    const QString path = m_Dir.filePath(QStringLiteral("bär.stl"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    KyEventListener listener;
    DialogSeen seen;
    DialogHandler handler2(seen, [path](QFileDialog* dialog) {
        Choose(dialog, path);
    });
    const std::string chosen = listener.OnGetOpenFileName("Open", "All (*)");
    QVERIFY(seen.seen);
    QCOMPARE(chosen, KyApp::ToString(path));
    QCOMPARE(QString::fromLocal8Bit(chosen.c_str()), path);
}

void TestEventListener::saveIgnoresItsSecondArgument_data()
{
    QTest::addColumn<QString>("second");
    QTest::newRow("empty") << "";
    QTest::newRow("a name") << "preset.stl";
}

void TestEventListener::saveIgnoresItsSecondArgument()
{
    QFETCH(QString, second);
    KyEventListener listener;
    DialogSeen cancelled;
    {
        DialogHandler handler(cancelled, [](QFileDialog* dialog) { dialog->reject(); });
        QCOMPARE(listener.OnGetSaveFileName("Save the model", second.toStdString(), "STL (*.stl)"), std::string());
    }
    QVERIFY(cancelled.seen);
    QCOMPARE(cancelled.caption, QStringLiteral("Save the model"));
    QCOMPARE(cancelled.mode, QFileDialog::AcceptSave);
    QCOMPARE(cancelled.presetName, QString());

    const QString path = m_Dir.filePath(QStringLiteral("neu.stl"));
    DialogSeen chosen;
    DialogHandler handler4(chosen, [path](QFileDialog* dialog) {
        Choose(dialog, path);
    });
    QCOMPARE(listener.OnGetSaveFileName("Save", second.toStdString(), "STL (*.stl)"), KyApp::ToString(path));
}

void TestEventListener::windowIsTheDialogsParent()
{
    KyMainWindow window;
    DialogSeen open;
    {
        DialogHandler handler(open, [](QFileDialog* dialog) { dialog->reject(); });
        QCOMPARE(window.OnGetOpenFileName("Open", "All (*)"), std::string());
    }
    QCOMPARE(open.parent, static_cast<QWidget*>(&window));
    DialogSeen save;
    DialogHandler handler6(save, [](QFileDialog* dialog) { dialog->reject(); });
    QCOMPARE(window.OnGetSaveFileName("Save", "", "All (*)"), std::string());
    QCOMPARE(save.parent, static_cast<QWidget*>(&window));
}

QTEST_MAIN(TestEventListener)
#include "tst_eventlistener.moc"
