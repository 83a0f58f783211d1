#pragma once

// Reads what a KyWindow3d asked of its platform view from the platform's journal.

#include <VelmoraAPI/Probe.h>
#include <VelmoraAPI/View.h>

#include <QString>
#include <QStringList>

#include <vector>

namespace ViewJournal {

inline QStringList InputNames()
{
    return {QStringLiteral("OnLButtonDown"), QStringLiteral("OnButtonUp"), QStringLiteral("OnMouseMove"),
            QStringLiteral("OnRButtonDown"), QStringLiteral("OnMButtonDown"), QStringLiteral("OnMouseWheel"),
            QStringLiteral("OnKeyDown"), QStringLiteral("OnKeyUp")};
}

// "Name arg arg ..." of one call.
inline QString WithArgs(const Tarvo::API::ProbeCall& call)
{
    QStringList parts{QString::fromStdString(call.name)};
    for (const std::string& arg : call.args)
        parts << QString::fromStdString(arg);
    return parts.join(QLatin1Char(' '));
}

// "Name x,y flags d=delta k=0xkey" of one input call; "-" for no position.
inline QString WithInput(const Tarvo::API::ProbeCall& call)
{
    const Tarvo::API::InputEvent& e = call.input;
    QString text = QString::fromStdString(call.name) + QLatin1Char(' ');
    if (e.HasMousePosition())
        text += QString::number(e.GetMousePosition().x) + QLatin1Char(',') + QString::number(e.GetMousePosition().y);
    else
        text += QLatin1Char('-');
    QString flags;
    if (e.IsLButtonDown())
        flags += QLatin1Char('L');
    if (e.IsRButtonDown())
        flags += QLatin1Char('R');
    if (e.IsMButtonDown())
        flags += QLatin1Char('M');
    if (e.IsCtrlKeyDown())
        flags += QLatin1Char('C');
    if (e.IsShiftKeyDown())
        flags += QLatin1Char('S');
    if (e.IsAltKeyDown())
        flags += QLatin1Char('A');
    if (!flags.isEmpty())
        text += QLatin1Char(' ') + flags;
    if (e.GetDelta() != 0)
        text += QStringLiteral(" d=%1").arg(e.GetDelta());
    if (e.GetKey() != 0)
        text += QStringLiteral(" k=0x%1").arg(e.GetKey(), 0, 16);
    return text;
}

// The calls of one view whose names are in names (all when names is empty).
inline QStringList Calls(const std::vector<Tarvo::API::ProbeCall>& journal, const QStringList& names, bool input = false)
{
    QStringList calls;
    for (const Tarvo::API::ProbeCall& call : journal) {
        if (!names.isEmpty() && !names.contains(QString::fromStdString(call.name)))
            continue;
        calls << (input ? WithInput(call) : WithArgs(call));
    }
    return calls;
}

inline QStringList ViewCalls(const Tarvo::API::View& view, const QStringList& names = QStringList())
{
    return Calls(Tarvo::API::Probe::ViewJournal(view), names);
}

inline QStringList InputCalls(const Tarvo::API::View& view)
{
    return Calls(Tarvo::API::Probe::ViewJournal(view), InputNames(), true);
}

// The calls recorded for the view with that id, also after its state is gone.
inline QStringList CallsOfViewId(int viewId, const QStringList& names = QStringList())
{
    std::vector<Tarvo::API::ProbeCall> journal;
    for (const Tarvo::API::ProbeCall& call : Tarvo::API::Probe::Journal())
        if (call.view == viewId)
            journal.push_back(call);
    return Calls(journal, names);
}

} // namespace ViewJournal
