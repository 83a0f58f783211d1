#pragma once

#include <QString>

namespace Tarvo {
namespace QtUi {

// One problem found in a command file. Line 0 means the problem concerns the
// file as a whole.
struct KyUiFinding
{
    int line = 0;
    QString message;
    // Printed with its line even when that is 0 ("file:0: message"): the
    // refusal of a path that is no regular file, in the form the platform's
    // readers give it.
    bool numbered = false;
};

} // namespace QtUi
} // namespace Tarvo
