#pragma once

#include <VelmoraAPI/VelmoraAPIExport.h>
#include <VelmoraAPI/Vector2.h>

namespace Tarvo {
namespace API {

// One mouse, wheel or key event as the shell hands it to a view. A default
// constructed event has no position, no button, no modifier, no delta and no key.
class VELMORAAPI_EXPORT InputEvent
{
public:
    InputEvent() = default;

    void SetMousePosition(const Vector2& position);
    void SetLButtonDown();
    void SetRButtonDown();
    void SetMButtonDown();
    void SetCtrlKeyDown();
    void SetShiftKeyDown();
    void SetAltKeyDown();
    void SetDelta(int delta);
    void SetKey(int key);

    const Vector2& GetMousePosition() const { return m_Position; }
    bool HasMousePosition() const { return m_HasPosition; }
    bool IsLButtonDown() const { return m_LButton; }
    bool IsRButtonDown() const { return m_RButton; }
    bool IsMButtonDown() const { return m_MButton; }
    bool IsCtrlKeyDown() const { return m_Ctrl; }
    bool IsShiftKeyDown() const { return m_Shift; }
    bool IsAltKeyDown() const { return m_Alt; }
    int GetDelta() const { return m_Delta; }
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
