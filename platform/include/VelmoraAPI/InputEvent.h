#pragma once

#include <VelmoraAPI/VelmoraAPIExport.h>
#include <VelmoraAPI/Vector2.h>

namespace Tarvo {
namespace API {

/// One mouse, wheel or key event as the shell hands it to a view. A default
/// constructed event has no position, no button, no modifier, no delta and no key.
class VELMORAAPI_EXPORT InputEvent
{
public:
    /// An event with no position, button, modifier, delta or key.
    InputEvent() = default;

    /// Sets the mouse position, in pixels of the view's window.
    void SetMousePosition(const Vector2& position);
    /// Marks the left button as held.
    void SetLButtonDown();
    /// Marks the right button as held.
    void SetRButtonDown();
    /// Marks the middle button as held.
    void SetMButtonDown();
    /// Marks the Ctrl key as held.
    void SetCtrlKeyDown();
    /// Marks the Shift key as held.
    void SetShiftKeyDown();
    /// Marks the Alt key as held.
    void SetAltKeyDown();
    /// Sets the wheel's turn, in eighths of a degree (120 per notch; positive away from the user).
    void SetDelta(int delta);
    /// Sets the key, as Qt's key code.
    void SetKey(int key);

    /// The position given to SetMousePosition(); (0, 0) without one.
    const Vector2& GetMousePosition() const { return m_Position; }
    /// Whether SetMousePosition() was called.
    bool HasMousePosition() const { return m_HasPosition; }
    /// Whether the left button is held.
    bool IsLButtonDown() const { return m_LButton; }
    /// Whether the right button is held.
    bool IsRButtonDown() const { return m_RButton; }
    /// Whether the middle button is held.
    bool IsMButtonDown() const { return m_MButton; }
    /// Whether the Ctrl key is held.
    bool IsCtrlKeyDown() const { return m_Ctrl; }
    /// Whether the Shift key is held.
    bool IsShiftKeyDown() const { return m_Shift; }
    /// Whether the Alt key is held.
    bool IsAltKeyDown() const { return m_Alt; }
    /// The wheel's turn given to SetDelta(); 0 without one.
    int GetDelta() const { return m_Delta; }
    /// The key given to SetKey(); 0 without one.
    int GetKey() const { return m_Key; }

private:
    Vector2 m_Position;
    bool m_HasPosition = false;
    bool m_LButton = false;
    bool m_RButton = false;
    bool m_MButton = false;
    bool m_Ctrl = false;
    bool m_Shift = false;
    bool m_Alt = false;
    int m_Delta = 0;
    int m_Key = 0;
};

} // namespace API
} // namespace Tarvo
