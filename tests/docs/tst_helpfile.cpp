// The reference's Qt help file, registered the way Qt Creator and Assistant
// register it: the identifiers that F1 asks for (a class's or a member's
// qualified name) lead to their pages, and the guide is one of its pages.

#include <QHelpEngineCore>
#include <QHelpLink>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

class TestHelpFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void registersUnderItsNamespace();
    void identifierLeadsToItsPage_data();
    void identifierLeadsToItsPage();
    void guideIsAPage();

private:
    QTemporaryDir m_Dir;
    QHelpEngineCore* m_Engine = nullptr;
};

void TestHelpFile::initTestCase()
{
    QVERIFY(m_Dir.isValid());
    m_Engine = new QHelpEngineCore(m_Dir.filePath(QStringLiteral("collection.qhc")));
    // A collection of its own, which registering writes to: Qt 6 opens one
    // read-only unless told.
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    m_Engine->setReadOnly(false);
#endif
    QVERIFY(m_Engine->setupData());
    QVERIFY2(m_Engine->registerDocumentation(QStringLiteral(VELMORA_QCH_FILE)), qPrintable(m_Engine->error()));
}

void TestHelpFile::cleanupTestCase()
{
    delete m_Engine;
    m_Engine = nullptr;
}

void TestHelpFile::registersUnderItsNamespace()
{
    QCOMPARE(QHelpEngineCore::namespaceName(QStringLiteral(VELMORA_QCH_FILE)),
             QStringLiteral(VELMORA_HELP_NAMESPACE));
    QCOMPARE(m_Engine->registeredDocumentations(), QStringList(QStringLiteral(VELMORA_HELP_NAMESPACE)));
}

void TestHelpFile::identifierLeadsToItsPage_data()
{
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QString>("page");  // empty: no page
    const QString mainWindow = QStringLiteral("classTarvo_1_1QtUi_1_1KyMainWindow.html");
    QTest::newRow("class") << QStringLiteral("Tarvo::QtUi::KyMainWindow") << mainWindow;
    QTest::newRow("virtual operation") << QStringLiteral("Tarvo::QtUi::KyMainWindow::ExecuteCommand") << mainWindow;
    QTest::newRow("misspelt hook") << QStringLiteral("Tarvo::QtUi::KyMainWindow::OnInitilizedUI") << mainWindow;
    QTest::newRow("view member") << QStringLiteral("Tarvo::QtUi::KyWindow3d::ShowGeometry")
                                 << QStringLiteral("classTarvo_1_1QtUi_1_1KyWindow3d.html");
    QTest::newRow("add-on class") << QStringLiteral("Tarvo::QtUi::KySavedLayout")
                                  << QStringLiteral("classTarvo_1_1QtUi_1_1KySavedLayout.html");
    QTest::newRow("platform class") << QStringLiteral("Tarvo::API::View3d")
                                    << QStringLiteral("classTarvo_1_1API_1_1View3d.html");
    // Doxygen's own form of a class's id is not what F1 asks for.
    QTest::newRow("raw id") << QStringLiteral("Tarvo::QtUi::KyMainWindow_") << QString();
    QTest::newRow("unknown") << QStringLiteral("Tarvo::QtUi::KyNoSuchClass") << QString();
}

void TestHelpFile::identifierLeadsToItsPage()
{
    QFETCH(QString, identifier);
    QFETCH(QString, page);
    const QList<QHelpLink> links = m_Engine->documentsForIdentifier(identifier);
    if (page.isEmpty()) {
        QVERIFY(links.isEmpty());
        return;
    }
    QVERIFY2(!links.isEmpty(), qPrintable(identifier));
    const QUrl url = links.first().url;
    QCOMPARE(url.fileName(), page);
    QVERIFY(!m_Engine->fileData(url).isEmpty());
}

void TestHelpFile::guideIsAPage()
{
    // Beside the class pages, in the help file's one virtual folder.
    const QList<QHelpLink> links = m_Engine->documentsForIdentifier(QStringLiteral("Tarvo::QtUi::KyApp"));
    QVERIFY(!links.isEmpty());
    const QByteArray html = m_Engine->fileData(links.first().url.resolved(QUrl(QStringLiteral("md_guide.html"))));
    QVERIFY(html.contains("Writing an application on VelmoraQt"));
    QVERIFY(html.contains("md_checking.html"));
}

QTEST_GUILESS_MAIN(TestHelpFile)
#include "tst_helpfile.moc"
