/*
 * Points the standard error descriptor at /dev/null and, on destruction, back at a saved
 * duplicate; this affects the whole process.
 */
#include "KyQuietStandardError.h"

#include <cstdio>
#include <iostream>

#include <fcntl.h>
#include <unistd.h>

namespace Tarvo {
namespace QtUi {

KyQuietStandardError::KyQuietStandardError()
{
    // Text buffered earlier must go out before the switch, or it would be lost.
    std::fflush(stderr);
    std::cerr.flush();
    m_Saved = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY);
    if (m_Saved >= 0 && null >= 0)
        ::dup2(null, STDERR_FILENO);
    if (null >= 0)
        ::close(null);
}

KyQuietStandardError::~KyQuietStandardError()
{
    // Flushed before the restore, so that held-back text still goes to /dev/null.
    std::fflush(stderr);
    std::cerr.flush();
    if (m_Saved >= 0) {
        ::dup2(m_Saved, STDERR_FILENO);
        ::close(m_Saved);
    }
}

} // namespace QtUi
} // namespace Tarvo
