#include <KyWindow3d.h>

#include <KyApp.h>

#include "view/KyViewPresentation.h"

#include <VelmoraAPI/GlobalInstance.h>
#include <VelmoraAPI/InputEvent.h>
#include <VelmoraAPI/SceneManager.h>
#include <VelmoraAPI/TopoShapeConvert.h>
#include <VelmoraAPI/Vector2.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QWheelEvent>

namespace Tarvo {
namespace QtUi {

using Tarvo::API::EntitySceneNode;
using Tarvo::API::InputEvent;
using Tarvo::API::SceneManager;
using Tarvo::API::SceneNode;
using Tarvo::API::TopoShape;
using Tarvo::API::TopoShapeConvert;
using Tarvo::API::Vector2;

namespace {

// One converter serves every view; made on first use, destroyed at exit.
const TopoShapeConvert& SharedConverter()
{
    static const TopoShapeConvert converter;
    return converter;
}

// The part common to mouse and wheel events: position, held buttons (never
// the button that changed), then the Ctrl, Shift and Alt modifiers.
void FillPointer(InputEvent& input, int x, int y, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    input.SetMousePosition(Vector2(static_cast<float>(x), static_cast<float>(y)));
    if (buttons & Qt::LeftButton)
        input.SetLButtonDown();
    if (buttons & Qt::RightButton)
        input.SetRButtonDown();
    if (buttons & Qt::MiddleButton)
        input.SetMButtonDown();
    if (modifiers & Qt::ControlModifier)
        input.SetCtrlKeyDown();
    if (modifiers & Qt::ShiftModifier)
        input.SetShiftKeyDown();
    if (modifiers & Qt::AltModifier)
        input.SetAltKeyDown();
}

// Mouse positions are rounded to whole pixels, as QMouseEvent::x()/y() give
// them (pos() rounds the same way on Qt 5 and Qt 6).
void FillMouse(InputEvent& input, const QMouseEvent& event)
{
    const QPoint position = event.pos();
    FillPointer(input, position.x(), position.y(), event.buttons(), event.modifiers());
}

// Qt 5's QWheelEvent::delta(): the larger component of the angle delta, the
// vertical one on a tie, so horizontal turns arrive like vertical ones.
int WheelDelta(const QPoint& angleDelta)
{
    return qAbs(angleDelta.x()) > qAbs(angleDelta.y()) ? angleDelta.x() : angleDelta.y();
}

} // namespace

KyWindow3d::KyWindow3d(QWidget* parent)
    : QWidget(parent), m_View(), m_DrawTimer()
{
    // The platform draws straight into the native window: Qt must neither
    // paint nor erase it.
    setAttribute(Qt::WA_PaintOnScreen, true);
    setAttribute(Qt::WA_NoSystemBackground, true);
    setAutoFillBackground(true);
    // Focus by Tab, click and wheel, so that keys reach the view after a click.
    setFocusPolicy(Qt::WheelFocus);
    // Moves with no button held go to the view as well.
    setMouseTracking(true);
    // For screen readers; a view tab adds its title to the name.
    setAccessibleName(tr("3D view"));
    setAccessibleDescription(tr("Arrow keys orbit, Shift and the arrow keys pan, + and - zoom, Home fits the "
                                "model into the view"));

    // A view must never meet an uninitialised platform.
    KyApp::Initializ();

    // winId() creates the native window, after the attributes above are set.
    // The true size follows with the first resize event.
    const WId window = winId();
    m_View = Tarvo::API::GlobalInstance::application.CreateView(static_cast<long>(window), 100, 100);
    m_View.ShowCoordinateAxis(true);
    // A user whose views cannot draw under this Qt platform is told why.
    KyViewPresentation::ReportOnce();

    connect(&m_DrawTimer, SIGNAL(timeout()), this, SLOT(OnDrawTimerTick()));
    m_DrawTimer.start(50);
}

KyWindow3d::~KyWindow3d()
{
    // The view's last call, while the native window still exists. The timer
    // and the view handle go with the members, in reverse order.
    if (m_View.IsValid())
        m_View.OnDestroy();
}

Tarvo::API::View3d& KyWindow3d::GetView()
{
    return m_View;
}

Tarvo::API::Renderer KyWindow3d::GetRenderer() const
{
    return m_View.GetRenderer();
}

void KyWindow3d::ShowSceneNode(const SceneNode& node)
{
    if (node.IsNull())
        return;
    {
        SceneManager scene = m_View.GetSceneManager();
        scene.AddNode(node);
    }
    m_View.RequestDraw(true);
}

SceneNode KyWindow3d::FindSceneNode(int id) const
{
    const SceneManager scene = m_View.GetSceneManager();
    return scene.FindNode(id);
}

void KyWindow3d::RemoveSenceNode(const SceneNode& node)
{
    // No redraw request: the change shows at the next tick.
    SceneManager scene = m_View.GetSceneManager();
    scene.RemoveNode(node);
}

EntitySceneNode KyWindow3d::ShowGeometry(const TopoShape& shape, int id, float value)
{
    if (shape.IsNull())
        return EntitySceneNode();

    EntitySceneNode node = SharedConverter().ToEntityNode(shape, value);
    node.SetId(id);
    {
        SceneManager scene = m_View.GetSceneManager();
        scene.AddNode(node);
    }
    m_View.RequestDraw(true);
    return node;
}

void KyWindow3d::OnDrawTimerTick()
{
    if (!m_View.IsValid())
        return;
    m_View.OnTimer(false);
    m_View.Redraw();
}

bool KyWindow3d::ExecuteCommand(const QString& commandId, const QString& parameters)
{
    return m_View.ExecuteCommand(KyApp::ToString(commandId), KyApp::ToString(parameters));
}

QSize KyWindow3d::sizeHint() const
{
    return QSize(800, 600);
}

QSize KyWindow3d::minimumSizeHint() const
{
    return QSize(50, 50);
}

// The input handlers hand every event to exactly one view operation, build a
// fresh platform event for it, and neither call the base handlers nor accept
// or ignore the event: the widget interprets nothing itself.

void KyWindow3d::mousePressEvent(QMouseEvent* event)
{
    if (m_View.IsNull())
        return;
    InputEvent input;
    FillMouse(input, *event);
    const Qt::MouseButtons buttons = event->buttons();
    if (buttons & Qt::LeftButton)
        m_View.OnLButtonDown(input);
    else if (buttons & Qt::RightButton)
        m_View.OnRButtonDown(input);
    else if (buttons & Qt::MiddleButton)
        m_View.OnMButtonDown(input);
}

void KyWindow3d::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_View.IsNull())
        return;
    InputEvent input;
    FillMouse(input, *event);
    m_View.OnButtonUp(input);
}

void KyWindow3d::mouseMoveEvent(QMouseEvent* event)
{
    if (m_View.IsNull())
        return;
    InputEvent input;
    FillMouse(input, *event);
    m_View.OnMouseMove(input);
}

void KyWindow3d::wheelEvent(QWheelEvent* event)
{
    if (m_View.IsNull())
        return;
    InputEvent input;
    // The wheel position truncated toward zero, as Qt 5's QWheelEvent::x()/y().
    const QPointF position = event->position();
    FillPointer(input, static_cast<int>(position.x()), static_cast<int>(position.y()), event->buttons(),
                event->modifiers());
    input.SetDelta(WheelDelta(event->angleDelta()));
    m_View.OnMouseWheel(input);
}

void KyWindow3d::keyPressEvent(QKeyEvent* event)
{
    if (m_View.IsNull())
        return;
    InputEvent input;
    input.SetKey(event->key());
    m_View.OnKeyDown(input);
}

void KyWindow3d::keyReleaseEvent(QKeyEvent* event)
{
    if (m_View.IsNull())
        return;
    InputEvent input;
    input.SetKey(event->key());
    m_View.OnKeyUp(input);
}

void KyWindow3d::paintEvent(QPaintEvent* /*event*/)
{
    if (m_View.IsValid())
        m_View.RequestDraw(true);
}

void KyWindow3d::resizeEvent(QResizeEvent* event)
{
    if (m_View.IsValid())
        m_View.OnSize(event->size().width(), event->size().height());
}

QPaintEngine* KyWindow3d::paintEngine() const
{
    return nullptr;
}

} // namespace QtUi
} // namespace Tarvo
