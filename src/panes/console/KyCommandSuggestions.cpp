#include "panes/console/KyCommandSuggestions.h"

#include <QVector>

#include <algorithm>

namespace Tarvo {
namespace QtUi {

namespace {

bool IsNameStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

// Edits that turn one text into the other, a swap of two neighbours counting
// as one (optimal string alignment distance).
int Distance(const QString& a, const QString& b)
{
    const int n = a.size(), m = b.size();
    QVector<QVector<int>> d(n + 1, QVector<int>(m + 1));
    for (int i = 0; i <= n; ++i)
        d[i][0] = i;
    for (int j = 0; j <= m; ++j)
        d[0][j] = j;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= m; ++j) {
            const int cost = a.at(i - 1) == b.at(j - 1) ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            if (i > 1 && j > 1 && a.at(i - 1) == b.at(j - 2) && a.at(i - 2) == b.at(j - 1))
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[n][m];
}

} // namespace

bool IsCommandWord(const QString& text)
{
    if (text.isEmpty() || !IsNameStart(text.at(0)))
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return IsNameStart(c) || c.isDigit(); });
}

QStringList CloseCommandIds(const QString& word, const QStringList& ids, int most)
{
    const QString wanted = word.toLower();
    // A slip per three letters, at least one: "opne" finds "Open", "x" finds
    // nothing but the one-letter ids.
    const int allowed = std::max(1, static_cast<int>(wanted.size()) / 3);
    QVector<QPair<int, int>> found;  // closeness, index in ids
    for (int index = 0; index < ids.size(); ++index) {
        const QString id = ids.at(index).toLower();
        if (id == wanted)
            continue;
        if (wanted.size() >= 2 && id.startsWith(wanted)) {
            found.append({0, index});
            continue;
        }
        // Ids much longer or shorter than the word are not slips of it.
        if (std::abs(static_cast<int>(id.size() - wanted.size())) > allowed)
            continue;
        const int distance = Distance(wanted, id);
        if (distance <= allowed)
            found.append({distance, index});
    }
    std::stable_sort(found.begin(), found.end());
    QStringList result;
    for (int index = 0; index < found.size() && index < most; ++index)
        result << ids.at(found.at(index).second);
    return result;
}

} // namespace QtUi
} // namespace Tarvo
