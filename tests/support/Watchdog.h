#pragma once

// Ends every nested wait that nothing else ended, so that a faulty build fails
// instead of hanging.

#include "core/KyEventLoop.h"

#include <QObject>
#include <QTimer>

namespace TestSupport {

struct Watchdog
{
    bool fired = false;
    QTimer timer;
    explicit Watchdog(int ms = 10000)
    {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            fired = true;
            Tarvo::QtUi::KyEventLoopRegistry::Instance().Clear();
        });
        timer.start(ms);
    }
};

} // namespace TestSupport
