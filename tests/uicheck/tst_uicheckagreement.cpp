// The command file checker against the platform's reader, over every command
// file of the tree (the fixtures, the fuzz corpus and the inputs that once
// found faults): the platform's own load is the truth. Where the platform
// refuses a file at line N, the checker reports that reason at line N;
// where it loads a file, the checker claims no refusal; and where the
// checker's own reading of the reader's record rules refuses the record the
// platform stopped at, it gives the platform's reason.

#include "KyLenientRead.h"
#include "KyQuietStandardError.h"
#include "KyRecordRuleChecks.h"
#include "KyUiChecker.h"

#include <KyApp.h>

#include <VelmoraAPI/UiCommandManager.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <string>

using Tarvo::QtUi::KyLenientRead;
using Tarvo::QtUi::KyQuietStandardError;
using Tarvo::QtUi::KyUiChecker;
using Tarvo::QtUi::KyUiFinding;

namespace {

const QString LoadError = QStringLiteral("does not load: ");
const QString OtherRefusal = QStringLiteral("also keeps the file from loading: ");

// What the platform makes of a file: loaded, or refused at a line for a reason.
struct Outcome
{
    bool loaded = false;
    int line = -1;
    QString reason;
};

Outcome LoadThroughPlatform(const QString& path)
{
    Tarvo::API::UiCommandManager manager;
    const std::string name = Tarvo::QtUi::KyApp::ToString(path);
    Outcome outcome;
    {
        KyQuietStandardError quiet;
        outcome.loaded = manager.LoadFromFile(name);
    }
    if (outcome.loaded)
        return outcome;
    // "file:line: reason", with the file as it was given.
    const QString error = QString::fromStdString(manager.GetLastError()).mid(path.size());
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("^:(\\d+): (.*)$"),
                                                             QRegularExpression::DotMatchesEverythingOption)
                                              .match(error);
    if (match.hasMatch()) {
        outcome.line = match.captured(1).toInt();
        outcome.reason = match.captured(2);
    }
    return outcome;
}

QList<KyUiFinding> WithPrefix(const QList<KyUiFinding>& findings, const QString& prefix)
{
    QList<KyUiFinding> result;
    for (const KyUiFinding& finding : findings) {
        if (finding.message.startsWith(prefix))
            result.append(finding);
    }
    return result;
}

QString Listed(const QList<KyUiFinding>& findings)
{
    QStringList lines;
    for (const KyUiFinding& finding : findings)
        lines.append(QStringLiteral("%1: %2").arg(finding.line).arg(finding.message.left(300)));
    return lines.join(QLatin1Char('\n'));
}

} // namespace

class TestUiCheckAgreement : public QObject
{
    Q_OBJECT

private slots:
    void sameVerdictAsThePlatform_data();
    void sameVerdictAsThePlatform();
};

void TestUiCheckAgreement::sameVerdictAsThePlatform_data()
{
    QTest::addColumn<QString>("path");
    const QDir source(QStringLiteral(VELMORA_SOURCE_DIR));
    int files = 0;
    for (const char* folder : {"tests/fixtures", "platform/tests/fixtures", "tests/fuzz/corpus", "tests/fuzz/regressions",
                               "examples"}) {
        QDirIterator it(source.filePath(QLatin1String(folder)), {QStringLiteral("*.xml")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QTest::newRow(qPrintable(source.relativeFilePath(path))) << path;
            ++files;
        }
    }
    // The fixtures and the corpus are there in every checkout.
    QVERIFY2(files > 50, qPrintable(QString::number(files)));
}

void TestUiCheckAgreement::sameVerdictAsThePlatform()
{
    QFETCH(QString, path);
    const Outcome platform = LoadThroughPlatform(path);
    // Relative icons of the fixtures are found from their own folder.
    KyUiChecker checker(QFileInfo(path).absolutePath());
    QList<KyUiFinding> findings;
    const KyUiChecker::Result result = checker.Check(path, findings);
    QVERIFY(result != KyUiChecker::Unreadable);

    // The reader's rules as the checker applies them, to every record.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const KyLenientRead lenient(bytes);
    QList<KyUiFinding> ruled;
    Tarvo::QtUi::CheckRecordRules(lenient, 0, ruled);

    const QList<KyUiFinding> loadErrors = WithPrefix(findings, LoadError);
    if (platform.loaded) {
        QVERIFY2(loadErrors.isEmpty() && WithPrefix(findings, OtherRefusal).isEmpty(), qPrintable(Listed(findings)));
        QVERIFY2(ruled.isEmpty(), qPrintable(Listed(ruled)));
        return;
    }
    QVERIFY2(platform.line >= 0, qPrintable(platform.reason));
    QCOMPARE(loadErrors.size(), 1);
    const KyUiFinding& reported = loadErrors.first();
    QVERIFY2(reported.message.startsWith(LoadError + platform.reason), qPrintable(reported.message));
    // At the platform's line, or at the start of the record the parser
    // stopped in, naming the platform's line.
    const QString stopped = QStringLiteral("the parser stopped on line %1)").arg(platform.line);
    QVERIFY2(reported.line == platform.line || (reported.line < platform.line && reported.message.contains(stopped)),
             qPrintable(QStringLiteral("%1: %2").arg(reported.line).arg(reported.message)));

    // Where the rules refuse anything on the platform's line, the first
    // reason there is the platform's; and where they give the platform's
    // reason anywhere, they give it on that line first.
    const KyUiFinding* atLine = nullptr;
    bool givesReason = false;
    for (const KyUiFinding& refusal : ruled) {
        if (refusal.line == platform.line && !atLine)
            atLine = &refusal;
        givesReason = givesReason || refusal.message == OtherRefusal + platform.reason;
    }
    QVERIFY2(atLine || !givesReason, qPrintable(Listed(ruled)));
    if (atLine)
        QCOMPARE(atLine->message, OtherRefusal + platform.reason);
}

QTEST_MAIN(TestUiCheckAgreement)
#include "tst_uicheckagreement.moc"
