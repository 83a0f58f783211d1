#pragma once

// Shows a window at a size and makes it the active one, as a window manager
// would: on a bare X server nobody activates it. False if it is not exposed,
// or not active, in time.

#include <QApplication>
#include <QSize>
#include <QWidget>
#include <QtTest>

namespace TestSupport {

inline bool ShowActive(QWidget& window, const QSize& size)
{
    window.resize(size);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}

} // namespace TestSupport
