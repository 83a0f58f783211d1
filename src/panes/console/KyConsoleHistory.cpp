#include "panes/console/KyConsoleHistory.h"

#include "core/KySettingsStore.h"

#include <algorithm>

namespace Tarvo {
namespace QtUi {

void KyConsoleHistory::Add(const QString& line)
{
    Leave();
    if (line.size() > MaximumLineLength || (!m_Lines.isEmpty() && m_Lines.last() == line))
        return;
    m_Lines << line;
    while (m_Lines.size() > MaximumLines)
        m_Lines.removeFirst();
    m_Index = m_Lines.size();
    Save();
}

void KyConsoleHistory::Leave()
{
    m_Index = m_Lines.size();
    m_Unfinished.clear();
}

std::optional<QString> KyConsoleHistory::Older(const QString& typed)
{
    m_Index = std::min(m_Index, static_cast<int>(m_Lines.size()));
    if (m_Index == 0)
        return std::nullopt;
    if (m_Index == m_Lines.size())
        m_Unfinished = typed;
    --m_Index;
    return m_Lines.at(m_Index);
}

std::optional<QString> KyConsoleHistory::Newer()
{
    if (m_Index >= m_Lines.size())
        return std::nullopt;
    ++m_Index;
    return m_Index == m_Lines.size() ? m_Unfinished : m_Lines.at(m_Index);
}

void KyConsoleHistory::Keep(const QString& group)
{
    m_Group = group;
    Load();
}

QString KyConsoleHistory::Key() const
{
    return m_Group + QLatin1String("/ConsoleHistory");
}

void KyConsoleHistory::Load()
{
    if (m_Group.isEmpty())
        return;
    const KySettingsStore store;
    bool cut = false;
    // The newest entries are the ones kept when the list is too long.
    QStringList kept = store.ReadList(Key(), KySettingsStore::MaximumLines, MaximumLineLength, &cut);
    if (kept.size() > MaximumLines) {
        kept = kept.mid(kept.size() - MaximumLines);
        cut = true;
    }
    // Lines entered before the history was kept come after the kept ones.
    m_Lines = kept + m_Lines;
    if (m_Lines.size() > MaximumLines)
        m_Lines = m_Lines.mid(m_Lines.size() - MaximumLines);
    m_Index = m_Lines.size();
    // What was left out is left out of the kept values too, rather than read
    // and refused again at every start.
    if (cut)
        Save();
}

void KyConsoleHistory::Save() const
{
    if (m_Group.isEmpty())
        return;
    KySettingsStore store;
    store.WriteList(Key(), m_Lines);
}

} // namespace QtUi
} // namespace Tarvo
