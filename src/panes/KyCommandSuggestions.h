#pragma once

// The console's suggestions live in panes/console/; this path names them as
// well, for the code that includes them from here.
#include "panes/console/KyCommandSuggestions.h"
