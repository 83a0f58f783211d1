/*
 * Quotes a value for a finding, whole up to 120 UTF-16 units, otherwise as its start and full
 * size.
 */
#include "KyFindingText.h"

namespace Tarvo {
namespace QtUi {

QString Quoted(const QString& text)
{
    const int longest = 120;
    if (text.size() <= longest)
        return QLatin1Char('"') + text + QLatin1Char('"');
    int cut = 100;
    // A cut between the halves of a surrogate pair would leave a broken character, so 99 units are
    // kept then.
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    return QStringLiteral("\"%1...\" (%2 characters)").arg(text.left(cut)).arg(text.size());
}

} // namespace QtUi
} // namespace Tarvo
