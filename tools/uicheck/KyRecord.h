#pragma once

#include <QString>

namespace Tarvo {
namespace QtUi {

// One record of the file, as the platform gives it or, for a file that does
// not load, as the lenient read finds it.
struct KyRecord
{
    int line = 0;
    bool hasKey = true; // the Id (Name for a toolbar) attribute is there
    QString id;         // Id, or a toolbar's Name
    QString shortCut;
    QString icon;
    QString menuBar;
    QString toolBar;
    QString orientation;
    QString dockArea;
};

} // namespace QtUi
} // namespace Tarvo
