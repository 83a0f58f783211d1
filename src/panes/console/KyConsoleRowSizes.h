#pragma once

#include <QSize>

#include <vector>

namespace Tarvo {
namespace QtUi {

// The measured size of each row of the console's list, by row; an invalid
// size is one not measured yet.
//
// Rows come at the end and go at the front (the bound drops the oldest, the
// note that counts them stays first), so both are cheap here: the rows
// removed at the front only move where row 0 starts, and the space is
// reclaimed once it is half of the whole.
class KyConsoleRowSizes
{
public:
    int Count() const { return static_cast<int>(m_Sizes.size()) - m_First; }
    QSize& At(int row) { return m_Sizes[m_First + row]; }
    // Rows first to first + count - 1 are new (not measured).
    void Insert(int first, int count);
    // Rows first to first + count - 1 are gone.
    void Remove(int first, int count);
    // count rows, none measured.
    void Reset(int count);

private:
    std::vector<QSize> m_Sizes;
    // Where row 0 is in m_Sizes.
    int m_First = 0;
};

} // namespace QtUi
} // namespace Tarvo
