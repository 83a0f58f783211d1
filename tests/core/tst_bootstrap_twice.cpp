// Two InitializeApplication calls in a fresh process: the configuration file
// name and the library paths reach the platform twice, the platform is
// initialised once, and the second call answers true.
#include "BootstrapJournal.h"

#include <KyApp.h>
#include <KyMainWindow.h>

#include <VelmoraAPI/GlobalInstance.h>
#include <VelmoraAPI/Probe.h>

#include <QtTest>

using Tarvo::API::GlobalInstance;
using Tarvo::API::Probe;
using Tarvo::QtUi::KyApp;
using Tarvo::QtUi::KyMainWindow;

// The cases depend on running in declaration order within one process: twice() needs a platform
// that nothing has initialised yet, and laterInitializDoesNothing() needs the state twice() leaves
// behind.
class TestBootstrapTwice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Probe::SetRecording(true);
        Probe::ClearJournal();
        // A failure in initTestCase makes Qt Test skip the cases, which would mean nothing on a
        // platform that is already initialised.
        QVERIFY(!GlobalInstance::IsInitialized());
    }

    void twice()
    {
        const QString dir = QCoreApplication::applicationDirPath();
        const QString textures = dir + QStringLiteral("/../Library/Textures/");
        const QString models = dir + QStringLiteral("/../Library/Model/");

        QVERIFY(KyMainWindow::InitializeApplication(QStringLiteral("first.cfg")));
        QVERIFY(GlobalInstance::IsInitialized());
        QCOMPARE(QString(GlobalInstance::application.GetTextureLibraryPath().c_str()), textures);
        QCOMPARE(QString(GlobalInstance::application.GetModelLibraryPath().c_str()), models);

        QVERIFY(KyMainWindow::InitializeApplication(QStringLiteral("second.cfg")));
        QCOMPARE(QString(GlobalInstance::GetConfigFileName().c_str()), QStringLiteral("second.cfg"));

        // Initialize comes after the first file name and before the library paths, and is absent
        // from the second round: four entries for first.cfg, three for second.cfg. CreateView is
        // in the filter too, so this also proves that no view was created.
        const std::vector<JournalEntry> expected = {
            {QStringLiteral("SetConfigFileName"), {QStringLiteral("first.cfg")}},
            {QStringLiteral("Initialize"), {dir}},
            {QStringLiteral("SetTextureLibraryPath"), {textures}},
            {QStringLiteral("SetModelLibraryPath"), {models}},
            {QStringLiteral("SetConfigFileName"), {QStringLiteral("second.cfg")}},
            {QStringLiteral("SetTextureLibraryPath"), {textures}},
            {QStringLiteral("SetModelLibraryPath"), {models}},
        };
        QCOMPARE(ApplicationCalls(BootstrapCallNames()), expected);
    }

    // Later calls never reach the platform again.
    void laterInitializDoesNothing()
    {
        // The seven entries recorded by twice() would otherwise still be there and the emptiness
        // check would fail.
        Probe::ClearJournal();
        QVERIFY(KyApp::Initializ());
        QVERIFY(KyApp::Initializ());
        QVERIFY(ApplicationCalls(BootstrapCallNames()).empty());
    }
};

QTEST_GUILESS_MAIN(TestBootstrapTwice)
#include "tst_bootstrap_twice.moc"
