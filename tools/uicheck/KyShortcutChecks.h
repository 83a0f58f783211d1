#pragma once

#include "KyUiFinding.h"

#include <QHash>
#include <QList>
#include <QString>

namespace Tarvo {
namespace QtUi {

// The checks of the shortcuts of one command file: each must parse in
// portable form, have no empty key and at most four keys, leave the
// console's input line its keys, and be used by one command only.
class KyShortcutChecks
{
public:
    // Checks the shortcut of the command id on the line, and remembers it for
    // the commands after it.
    void Check(const QString& shortcut, const QString& id, int line, QList<KyUiFinding>& findings);

private:
    struct FirstUse
    {
        int line = 0;
        QString id;
    };
    QHash<QString, FirstUse> m_FirstUses; // normalised shortcut -> the command that has it first
};

} // namespace QtUi
} // namespace Tarvo
