#pragma once

#include <VelmoraQtExport.h>

#include <VelmoraAPI/EntitySceneNode.h>
#include <VelmoraAPI/Renderer.h>
#include <VelmoraAPI/SceneNode.h>
#include <VelmoraAPI/TopoShape.h>
#include <VelmoraAPI/View3d.h>

#include <QTimer>
#include <QWidget>

namespace Tarvo {
namespace QtUi {

/// The widget that hosts one platform 3D view in its own native window,
/// drives its drawing with a 50 ms timer and forwards mouse, wheel and key
/// input to it.
///
/// The platform draws straight into the widget's native window; Qt never
/// paints it. The single-document window has one as its central widget,
/// the multi-document window one per view tab; KyMainWindow::GetActiveView()
/// gives the one that commands go to. An application puts shapes and scene
/// nodes into it and runs view commands on it. The scene lives in the
/// platform view: the widget keeps no list of nodes.
///
/// The spelling of RemoveSenceNode() is part of the binary interface and
/// stays as it is.
class VELMORAQT_EXPORT KyWindow3d : public QWidget
{
    Q_OBJECT

public:
    /// Makes the widget's native window, asks the platform for a view that
    /// draws into it (initialising the platform first if the application has
    /// not), shows the view's coordinate axes and starts the draw timer. The
    /// first view of the process also checks that views can draw under the Qt
    /// platform in use (they draw through X11: Qt's xcb platform, on an X
    /// server or XWayland); where they cannot, it says so once, on standard
    /// error and on the main window's console, with the remedy. The headless
    /// platforms (offscreen, minimal) stay silent.
    /// \param parent the widget's parent
    explicit KyWindow3d(QWidget* parent = nullptr);
    /// Tells the view that it goes (its last call, while the native window
    /// still exists), then stops the timer.
    ~KyWindow3d() override;

    /// The platform view: use it for what this class does not wrap (the
    /// camera, the scene manager, test cases). Invalid (test
    /// View3d::IsValid()) when the platform could not create the view.
    /// \return the widget's own view, valid as long as the widget
    Tarvo::API::View3d& GetView();
    /// The view's drawing state now: frame size, frames drawn and shown.
    Tarvo::API::Renderer GetRenderer() const;
    /// Adds the node to the view's scene and asks for a redraw; a null node is
    /// ignored. Adding a node already in the scene changes nothing.
    void ShowSceneNode(const Tarvo::API::SceneNode& node);
    /// The scene's first node with that id.
    /// \return the node, or a null node (test SceneNode::IsNull()) when the
    ///         scene has none with that id
    Tarvo::API::SceneNode FindSceneNode(int id) const;
    /// Removes the node from the view's scene; the view shows the change at the
    /// next timer tick. A node not in the scene is ignored. The spelling is
    /// part of the binary interface.
    void RemoveSenceNode(const Tarvo::API::SceneNode& node);
    /// Tessellates the shape, gives the node the id, adds it to the view's
    /// scene and asks for a redraw.
    /// \param shape the exact shape to show
    /// \param id the node's id, which FindSceneNode() and the platform's pick
    ///        report; ids are the application's, the view does not check them
    /// \param value the tessellation tolerance: no point of a facet lies
    ///        farther than this from the exact surface, in model units;
    ///        smaller is finer and costlier, and 0 or less picks the
    ///        platform's default
    /// \return the node shown; a null node, with nothing added, for a null
    ///         shape
    Tarvo::API::EntitySceneNode ShowGeometry(const Tarvo::API::TopoShape& shape, int id, float value);

public slots:
    /// One tick of the draw timer: lets the view bring its picture up to date
    /// and show it. The view's own timer calls it every 50 ms; it is a public
    /// slot for the binary interface only, and applications do not call it.
    void OnDrawTimerTick();
    /// Hands a command to the platform view; the view toolbar's buttons and
    /// KyMainWindow::ExecuteCommand() call it.
    /// \param commandId the view command's id, for example "ZoomToFit"
    /// \param parameters its parameter string; empty when there is none
    /// \return true when the view handled the command
    bool ExecuteCommand(const QString& commandId, const QString& parameters);

protected:
    /// 800 x 600.
    QSize sizeHint() const override;
    /// 50 x 50.
    QSize minimumSizeHint() const override;
    /// The left, else the right, else the middle button held goes to the view
    /// as a button press, with the position, the buttons held and the Ctrl,
    /// Shift and Alt modifiers.
    void mousePressEvent(QMouseEvent* event) override;
    /// Goes to the view as a button release, for every button, with the
    /// buttons still held.
    void mouseReleaseEvent(QMouseEvent* event) override;
    /// Goes to the view as a move, also with no button held.
    void mouseMoveEvent(QMouseEvent* event) override;
    /// Goes to the view with the position, buttons, modifiers and the wheel's
    /// delta (120 per notch).
    void wheelEvent(QWheelEvent* event) override;
    /// Goes to the view with Qt's key code, without modifiers.
    void keyPressEvent(QKeyEvent* event) override;
    /// Goes to the view with Qt's key code, without modifiers.
    void keyReleaseEvent(QKeyEvent* event) override;
    /// Asks the view to redraw; Qt paints nothing.
    void paintEvent(QPaintEvent* event) override;
    /// Tells the view its new size, in Qt's device-independent units.
    void resizeEvent(QResizeEvent* event) override;
    /// None: the platform draws into the native window, Qt never does.
    QPaintEngine* paintEngine() const override;

private:
    Tarvo::API::View3d m_View;
    QTimer m_DrawTimer;
};

} // namespace QtUi
} // namespace Tarvo
