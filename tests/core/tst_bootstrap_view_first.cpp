// A 3D view built before any InitializeApplication initialises the platform
// itself, with the application directory and no configuration file name.
#include "BootstrapJournal.h"

#include <KyMainWindow.h>
#include <KyWindow3d.h>

#include <VelmoraAPI/GlobalInstance.h>
#include <VelmoraAPI/Probe.h>

#include <QtTest>

using Tarvo::API::GlobalInstance;
using Tarvo::API::Probe;
using Tarvo::QtUi::KyMainWindow;
using Tarvo::QtUi::KyWindow3d;

// The order of the cases matters: the first needs an uninitialised platform, the second relies on
// the view case having initialised it.
class TestBootstrapViewFirst : public QObject
{
    Q_OBJECT

private slots:
    void viewInitialisesThePlatform()
    {
        Probe::SetRecording(true);
        Probe::ClearJournal();
        QVERIFY(!GlobalInstance::IsInitialized());

        KyWindow3d view;
        QVERIFY(GlobalInstance::IsInitialized());
        QVERIFY(view.GetView().IsValid());
        QVERIFY(GlobalInstance::GetConfigFileName().empty());

        const std::vector<JournalEntry> calls = ApplicationCalls(BootstrapCallNames());
        // QCOMPARE returns on a mismatch, so the indexing below stays in range. A count of 2 also
        // proves that building the view set neither a file name nor a library path.
        QCOMPARE(int(calls.size()), 2);
        QCOMPARE(calls[0], JournalEntry(QStringLiteral("Initialize"), {QCoreApplication::applicationDirPath()}));
        QCOMPARE(calls[1].first, QStringLiteral("CreateView"));
    }

    // The bootstrap made afterwards does not initialise a second time.
    void laterBootstrap()
    {
        Probe::ClearJournal();
        QVERIFY(KyMainWindow::InitializeApplication(QStringLiteral("late.cfg")));
        const std::vector<JournalEntry> calls = ApplicationCalls(BootstrapCallNames());
        // A first bootstrap would give four entries; here Initialize is missing, while the name
        // and both paths are still passed on.
        QCOMPARE(int(calls.size()), 3);
        QCOMPARE(calls[0], JournalEntry(QStringLiteral("SetConfigFileName"), {QStringLiteral("late.cfg")}));
        QCOMPARE(calls[1].first, QStringLiteral("SetTextureLibraryPath"));
        QCOMPARE(calls[2].first, QStringLiteral("SetModelLibraryPath"));
    }
};

// Unlike QTEST_GUILESS_MAIN, this creates a GUI application object before the view is built.
QTEST_MAIN(TestBootstrapViewFirst)
#include "tst_bootstrap_view_first.moc"
