/*
 * Filters the probe's journal down to the calls a test names and converts them to Qt types, so
 * that whole call sequences can be compared with QCOMPARE.
 */
#pragma once

// Reads the application part of the platform's journal as (name, arguments) pairs.

#include <VelmoraAPI/Probe.h>

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

using JournalEntry = std::pair<QString, QStringList>;

inline std::vector<JournalEntry> ApplicationCalls(const QStringList& names)
{
    std::vector<JournalEntry> calls;
    for (const Tarvo::API::ProbeCall& call : Tarvo::API::Probe::ApplicationJournal()) {
        const QString name = QString::fromStdString(call.name);
        // Calls outside the list are dropped silently, so a comparison proves the relative order
        // of the listed names only.
        if (!names.contains(name))
            continue;
        QStringList args;
        for (const std::string& arg : call.args)
            args << QString::fromStdString(arg);
        calls.emplace_back(name, args);
    }
    return calls;
}

inline QStringList BootstrapCallNames()
{
    return {QStringLiteral("SetConfigFileName"), QStringLiteral("Initialize"),
            QStringLiteral("SetTextureLibraryPath"), QStringLiteral("SetModelLibraryPath"),
            QStringLiteral("CreateView")};
}
