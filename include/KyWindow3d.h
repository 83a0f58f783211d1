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

// The widget that hosts one platform 3D view in its own native window, drives
// its drawing with a 50 ms timer and forwards mouse, wheel and key input to it.
class VELMORAQT_EXPORT KyWindow3d : public QWidget
{
    Q_OBJECT

public:
    // Makes the platform view in the widget's own native window. The first
    // view of the process also checks that views can draw under the Qt
    // platform in use (they draw through X11: Qt's xcb platform, on an X
    // server or XWayland); where they cannot, it says so once, on standard
    // error and on the main window's console, with the remedy. The headless
    // platforms (offscreen, minimal) stay silent.
    explicit KyWindow3d(QWidget* parent = nullptr);
    ~KyWindow3d() override;

    Tarvo::API::View3d& GetView();
    Tarvo::API::Renderer GetRenderer() const;
    void ShowSceneNode(const Tarvo::API::SceneNode& node);
    Tarvo::API::SceneNode FindSceneNode(int id) const;
    void RemoveSenceNode(const Tarvo::API::SceneNode& node);
    Tarvo::API::EntitySceneNode ShowGeometry(const Tarvo::API::TopoShape& shape, int id, float value);

public slots:
    void OnDrawTimerTick();
    bool ExecuteCommand(const QString& commandId, const QString& parameters);

protected:
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    QPaintEngine* paintEngine() const override;

private:
    Tarvo::API::View3d m_View;
    QTimer m_DrawTimer;
};

} // namespace QtUi
} // namespace Tarvo
