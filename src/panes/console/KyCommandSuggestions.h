#pragma once

#include <QString>
#include <QStringList>

namespace Tarvo {
namespace QtUi {

// True when the text is one name, as command ids are written: a letter or
// an underscore, then letters, digits and underscores.
bool IsCommandWord(const QString& text);

// Up to `most` ids close to the word, the closest first: ids that begin with
// it, then ids within a few typing slips (letters left out, added, changed or
// swapped), letter case aside. Equally close ones keep the order of ids.
QStringList CloseCommandIds(const QString& word, const QStringList& ids, int most = 3);

} // namespace QtUi
} // namespace Tarvo
