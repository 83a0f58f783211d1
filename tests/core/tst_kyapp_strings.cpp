// Text crossing between Qt strings and the platform's narrow strings.
#include <KyApp.h>

#include <VelmoraAPI/GlobalInstance.h>

#include "support/LocalEncoding.h"

#include <QtTest>

using Tarvo::API::GlobalInstance;
using Tarvo::QtUi::KyApp;

class TestKyAppStrings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The suite runs with a UTF-8 locale, so the local 8-bit encoding is UTF-8.
        QVERIFY(TestSupport::LocalEncodingIsUtf8());
    }

    void toString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("empty") << QString() << QByteArray();
        QTest::newRow("ascii") << QStringLiteral("Box 10, 20") << QByteArray("Box 10, 20");
        QTest::newRow("zero ends the text")
            << (QStringLiteral("ab") + QChar(0) + QStringLiteral("cd")) << QByteArray("ab");
        QTest::newRow("zero first") << (QString(QChar(0)) + QStringLiteral("x")) << QByteArray();
        QTest::newRow("latin") << QString::fromUtf8("Gr\xc3\xbc\xc3\x9f" "e") << QByteArray("Gr\xc3\xbc\xc3\x9f" "e");
        QTest::newRow("cyrillic") << QString::fromUtf8("\xd0\x9a\xd1\x83\xd0\xb1") << QByteArray("\xd0\x9a\xd1\x83\xd0\xb1");
        QTest::newRow("outside the BMP") << QString::fromUtf8("\xf0\x9f\x93\x90") << QByteArray("\xf0\x9f\x93\x90");
    }

    void toString()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, expected);
        const std::string narrow = KyApp::ToString(text);
        QCOMPARE(QByteArray(narrow.data(), static_cast<int>(narrow.size())), expected);
    }

    // The local 8-bit encoding, not UTF-8: with a Latin-1 locale the bytes are
    // Latin-1, and what Latin-1 cannot hold becomes what Qt's encoder makes of it.
    void toStringUsesTheLocalEncoding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("ascii") << QStringLiteral("Box 10, 20") << QByteArray("Box 10, 20");
        QTest::newRow("latin") << QString::fromUtf8("Gr\xc3\xbc\xc3\x9f" "e") << QByteArray("Gr\xfc\xdf" "e");
        QTest::newRow("not in latin-1") << QString::fromUtf8("a\xd0\x9a") << QByteArray("a?");
        QTest::newRow("zero ends the text")
            << (QString::fromUtf8("\xc3\xa4") + QChar(0) + QStringLiteral("b")) << QByteArray("\xe4");
    }

    void toStringUsesTheLocalEncoding()
    {
        if (!TestSupport::CanSetLocalEncoding)
            QSKIP(TestSupport::LocalEncodingFixed);
        QFETCH(QString, text);
        QFETCH(QByteArray, expected);
        std::string narrow;
        {
            const TestSupport::ScopedLocalEncoding latin1("ISO-8859-1");
            narrow = KyApp::ToString(text);
        }
        QCOMPARE(QByteArray(narrow.data(), static_cast<int>(narrow.size())), expected);
        QVERIFY(TestSupport::LocalEncodingIsUtf8());
    }

    // Every call reaches the platform, and the name comes back unchanged when
    // it is decoded the way the shell decodes platform text.
    void configFileNameRoundTrip_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::newRow("ascii") << QStringLiteral("demo.cfg");
        QTest::newRow("non-ascii") << QString::fromUtf8("/tmp/Pr\xc3\xbc" "fung/\xe8\xa8\xad\xe5\xae\x9a.cfg");
        QTest::newRow("empty") << QString();
    }

    void configFileNameRoundTrip()
    {
        QFETCH(QString, fileName);
        KyApp::SetConfigFilename(QStringLiteral("other.cfg"));
        QCOMPARE(QString(GlobalInstance::GetConfigFileName().c_str()), QStringLiteral("other.cfg"));
        KyApp::SetConfigFilename(fileName);
        const std::string stored = GlobalInstance::GetConfigFileName();
        QCOMPARE(stored, std::string(fileName.toUtf8().constData()));
        QCOMPARE(QString(stored.c_str()), fileName);
    }

    void assignmentReturnsTheObject()
    {
        KyApp a;
        const KyApp b;
        QCOMPARE(&(a = b), &a);
    }
};

QTEST_GUILESS_MAIN(TestKyAppStrings)
#include "tst_kyapp_strings.moc"
