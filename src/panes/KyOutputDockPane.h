#pragma once

// The console lives in panes/console/; this path names the pane as well, for
// the code that includes it from here.
#include "panes/console/KyOutputDockPane.h"
