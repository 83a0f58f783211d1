#pragma once

#include "KyUiFinding.h"

#include <QList>

namespace Tarvo {
namespace QtUi {

class KyLenientRead;

// The platform stops at the first record it refuses. For a file it refused,
// the reader's own record rules are applied here to every record of the
// lenient read, so that an author sees all the records to mend at once, not
// one per run. The record the platform's error is reported on
// (reportedLine) is left out: that error is reported already; pass 0 to
// leave none out.
void CheckRecordRules(const KyLenientRead& read, int reportedLine, QList<KyUiFinding>& findings);

// Attribute names are compared exactly and unknown ones are ignored, so that
// newer files still load. A name that differs from a known one only in case
// ("Shortcut", "ToolTip") is almost surely a slip that silently loses its
// value: reported for every record of the read.
void CheckAttributeNames(const KyLenientRead& read, QList<KyUiFinding>& findings);

} // namespace QtUi
} // namespace Tarvo
