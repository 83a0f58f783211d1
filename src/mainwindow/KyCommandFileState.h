#pragma once

// Whether a main window's command file failed to load. InitializeWindow
// marks the window; the opt-in helpers that keep what the user changed ask,
// so that a window built without its commands overwrites nothing the user
// kept (the mark is a property of the window, which adds no field to the
// exported class).

#include <QObject>
#include <QVariant>

namespace Tarvo {
namespace QtUi {

inline const char* CommandFileFailedProperty()
{
    return "_velmora_commandFileFailed";
}

inline void MarkCommandFileFailed(QObject* window, bool failed)
{
    window->setProperty(CommandFileFailedProperty(), failed);
}

inline bool HasCommandFileFailed(const QObject* window)
{
    return window && window->property(CommandFileFailedProperty()).toBool();
}

} // namespace QtUi
} // namespace Tarvo
