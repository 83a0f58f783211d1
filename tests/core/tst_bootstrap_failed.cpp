// A platform that fails to initialise: the first bootstrap reports false, the
// library paths are set all the same, and later calls answer true without
// asking the platform again.
//
// The platform fails when the application directory does not exist. The test
// copies itself into a temporary folder and runs the copy, which moves its own
// folder away once Qt has taken the application directory.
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

namespace {
const char* const ChildVariable = "VELMORA_BOOTSTRAP_FAILED_CHILD";
}

class TestBootstrapFailed : public QObject
{
    Q_OBJECT

private slots:
    void failedInitialisation()
    {
        const QString dir = QCoreApplication::applicationDirPath();
        QDir parent(dir);
        QVERIFY(parent.cdUp());
        QVERIFY(parent.rename(QFileInfo(dir).fileName(), QStringLiteral("moved")));
        if (QCoreApplication::applicationDirPath() != dir)
            QSKIP("Qt does not keep the application directory once taken");
        QVERIFY(!QFileInfo::exists(dir));

        Probe::SetRecording(true);
        Probe::ClearJournal();
        QVERIFY(!KyMainWindow::InitializeApplication(QStringLiteral("a.cfg")));
        QVERIFY(!GlobalInstance::IsInitialized());
        QCOMPARE(QString(GlobalInstance::application.GetTextureLibraryPath().c_str()),
                 dir + QStringLiteral("/../Library/Textures/"));
        QCOMPARE(QString(GlobalInstance::application.GetModelLibraryPath().c_str()),
                 dir + QStringLiteral("/../Library/Model/"));

        // Not retried: the later calls report true and never reach the platform.
        QVERIFY(KyApp::Initializ());
        QVERIFY(KyMainWindow::InitializeApplication(QStringLiteral("b.cfg")));
        int initializeCalls = 0;
        for (const JournalEntry& call : ApplicationCalls(BootstrapCallNames()))
            initializeCalls += call.first == QStringLiteral("Initialize") ? 1 : 0;
        QCOMPARE(initializeCalls, 1);
    }
};

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(ChildVariable)) {
        QCoreApplication app(argc, argv);
        TestBootstrapFailed test;
        return QTest::qExec(&test, argc, argv);
    }

    // Parent: run a copy of this program from a folder of its own.
    QCoreApplication app(argc, argv);
    QTemporaryDir temp;
    if (!temp.isValid())
        return 2;
    QDir(temp.path()).mkdir(QStringLiteral("bin"));
    const QString copy = temp.path() + QStringLiteral("/bin/") + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (!QFile::copy(QCoreApplication::applicationFilePath(), copy)) {
        fprintf(stderr, "cannot copy the test program to %s\n", qPrintable(copy));
        return 2;
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(ChildVariable), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(copy, QCoreApplication::arguments().mid(1));
    if (!child.waitForFinished(120000)) {
        fprintf(stderr, "the test copy did not finish\n");
        child.kill();
        child.waitForFinished();
        return 2;
    }
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : 3;
}

#include "tst_bootstrap_failed.moc"
