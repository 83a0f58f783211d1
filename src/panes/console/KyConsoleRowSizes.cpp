#include "panes/console/KyConsoleRowSizes.h"

#include <algorithm>

namespace Tarvo {
namespace QtUi {

void KyConsoleRowSizes::Insert(int first, int count)
{
    if (first == 0 && m_First >= count) {
        m_First -= count;
        std::fill_n(m_Sizes.begin() + m_First, count, QSize());
        return;
    }
    m_Sizes.insert(m_Sizes.begin() + m_First + first, count, QSize());
}

void KyConsoleRowSizes::Remove(int first, int count)
{
    // The rows before the removed ones (a few at most) move up instead of all after them.
    if (first <= 1) {
        std::copy_backward(m_Sizes.begin() + m_First, m_Sizes.begin() + m_First + first,
                           m_Sizes.begin() + m_First + first + count);
        m_First += count;
        if (m_First > static_cast<int>(m_Sizes.size()) / 2) {
            m_Sizes.erase(m_Sizes.begin(), m_Sizes.begin() + m_First);
            m_First = 0;
        }
        return;
    }
    m_Sizes.erase(m_Sizes.begin() + m_First + first, m_Sizes.begin() + m_First + first + count);
}

void KyConsoleRowSizes::Reset(int count)
{
    m_Sizes.assign(count, QSize());
    m_First = 0;
}

} // namespace QtUi
} // namespace Tarvo
