/*
 * Fills in an input event one value at a time; the button and modifier setters only raise their
 * flags, and none here lowers them again.
 */
#include <VelmoraAPI/InputEvent.h>

namespace Tarvo {
namespace API {

void InputEvent::SetMousePosition(const Vector2& position)
{
    m_Position = position;
    // Tells a position of (0, 0) from none given.
    m_HasPosition = true;
}

void InputEvent::SetLButtonDown() { m_LButton = true; }
void InputEvent::SetRButtonDown() { m_RButton = true; }
void InputEvent::SetMButtonDown() { m_MButton = true; }
void InputEvent::SetCtrlKeyDown() { m_Ctrl = true; }
void InputEvent::SetShiftKeyDown() { m_Shift = true; }
void InputEvent::SetAltKeyDown() { m_Alt = true; }
void InputEvent::SetDelta(int delta) { m_Delta = delta; }
void InputEvent::SetKey(int key) { m_Key = key; }

} // namespace API
} // namespace Tarvo
