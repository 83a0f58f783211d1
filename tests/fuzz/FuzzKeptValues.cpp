// The fuzz target of the library's kept values: each input is taken as the
// file of the library's kept values. It is parsed and written back (the round
// trip must keep every value), then read through the store the library uses,
// every key with every kind of reader, and a value written and read again.
#include "FuzzTarget.h"

#include "core/KySettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

using Tarvo::QtUi::KySettingsStore;

namespace {

QCoreApplication* g_App = nullptr;
QTemporaryDir* g_Dir = nullptr;
QtMessageHandler g_Previous = nullptr;
int g_Input = 0;

[[noreturn]] void Inconsistent(const char* what)
{
    std::fprintf(stderr, "fuzz_keptvalues: inconsistency: %s\n", what);
    std::abort();
}

// The store's one line per refused value is what it should do; thousands of
// them would hide a report.
void Quiet(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("VelmoraQt: ")))
        return;
    g_Previous(type, context, message);
}

// Every key of the store, walked without recursion (keys may nest deeply).
// A group that holds an empty group, or itself, is an inconsistency: the
// parser refuses keys with empty parts.
QStringList AllKeys(const KySettingsStore& store)
{
    QStringList keys;
    QStringList groups{QString()};
    QSet<QString> seen;
    while (!groups.isEmpty()) {
        const QString group = groups.takeLast();
        if (seen.contains(group))
            Inconsistent("a group that holds itself");
        seen.insert(group);
        const QString prefix = group.isEmpty() ? QString() : group + QLatin1Char('/');
        for (const QString& key : store.ChildKeys(group))
            keys << prefix + key;
        for (const QString& child : store.ChildGroups(group)) {
            if (child.isEmpty())
                Inconsistent("a group without a name");
            groups << prefix + child;
        }
    }
    return keys;
}

void ReadEveryWay(const KySettingsStore& store, const QString& key)
{
    store.ReadText(key);
    bool cut = false;
    const QStringList list = store.ReadList(key, 500, 4096, &cut);
    if (list.size() > 500)
        Inconsistent("a list past its count bound");
    for (const QString& entry : list) {
        if (entry.isEmpty() || entry.size() > 4096 || entry.contains(QLatin1Char('\n')))
            Inconsistent("a list entry that breaks the list's rules");
    }
    store.ReadBytes(key);
    QKeySequence shortcut;
    store.ReadShortcut(key, shortcut);
    store.ReadBool(key, false);
}

} // namespace

void FuzzInitialize(int* argc, char*** argv)
{
    if (g_App)
        return;
    g_App = new QCoreApplication(*argc, *argv);
    g_Dir = new QTemporaryDir();
    if (!g_Dir->isValid())
        Inconsistent("no temporary folder");
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, g_Dir->path());
    QCoreApplication::setOrganizationName(QStringLiteral("VelmoraFuzz"));
    g_Previous = qInstallMessageHandler(Quiet);
}

void FuzzOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));

    // The format's own round trip: whatever parsed is written and parses
    // again to the same values.
    QSettings::SettingsMap parsed;
    KySettingsStore::Parse(bytes, parsed);
    QSettings::SettingsMap again;
    KySettingsStore::Parse(KySettingsStore::Serialise(parsed), again);
    if (again != parsed)
        Inconsistent("a value did not survive being written and read again");

    // Through the store, as the library reads it: a file of its own name, so
    // that no cached file of an earlier input answers.
    QCoreApplication::setApplicationName(QStringLiteral("kept-%1").arg(++g_Input));
    QString fileName;
    {
        const KySettingsStore probe;
        fileName = probe.GetFileName();
    }
    QDir().mkpath(QFileInfo(fileName).path());
    {
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            Inconsistent("cannot write the input");
    }
    {
        KySettingsStore store;
        for (const QString& key : AllKeys(store))
            ReadEveryWay(store, key);
        store.WriteList(QStringLiteral("Fuzz/list"), {QStringLiteral("a"), QStringLiteral("b\\n=#")});
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        Inconsistent("the store wrote no file");
    QSettings::SettingsMap written;
    KySettingsStore::Parse(file.readAll(), written);
    if (written.value(QStringLiteral("Fuzz/list")).toString() != QStringLiteral("a\nb\\n=#"))
        Inconsistent("a written list did not read back");
    file.close();
    QFile::remove(fileName);
}
