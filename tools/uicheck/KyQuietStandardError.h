#pragma once

namespace Tarvo {
namespace QtUi {

// Holds standard error back while it lives. The platform writes its load
// errors to standard error as well; the checker reports them itself, with
// the line, so the copy is held back while it loads.
class KyQuietStandardError
{
public:
    KyQuietStandardError();
    ~KyQuietStandardError();
    KyQuietStandardError(const KyQuietStandardError&) = delete;
    KyQuietStandardError& operator=(const KyQuietStandardError&) = delete;

private:
    int m_Saved = -1;
};

} // namespace QtUi
} // namespace Tarvo
