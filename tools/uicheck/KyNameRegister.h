#pragma once

#include "KyUiFinding.h"

#include <QHash>
#include <QList>
#include <QString>

namespace Tarvo {
namespace QtUi {

// Names of menus or toolbars in the order of their first mention; reports a
// name that differs from an earlier one only in letter case, since the shell
// compares names exactly and makes two of them.
class KyNameRegister
{
public:
    // kind: what the names are, as findings say it ("menu", "toolbar").
    explicit KyNameRegister(const QString& kind) : m_Kind(kind) {}

    // Adds a name mentioned on the line (0: made by the shell itself).
    void Add(const QString& name, int line, QList<KyUiFinding>& findings);

private:
    QString m_Kind;
    QHash<QString, int> m_Lines;
    QHash<QString, QString> m_ByFolded;
};

} // namespace QtUi
} // namespace Tarvo
