#pragma once

#include <VelmoraAPI/InputEvent.h>
#include <VelmoraAPI/Renderer.h>
#include <VelmoraAPI/SceneNode.h>
#include <VelmoraAPI/TopoShape.h>
#include <VelmoraAPI/Vector2.h>

#include "scene/SceneNodeData.h"
#include "view/Camera.h"
#include "view/FrameBuffer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Tarvo {
namespace API {

class X11Presenter;
class RenderWorker;
struct RenderJob;
struct RenderScene;

// Everything a view is: shared by all handles to it and released with the
// last one.
struct ViewState
{
    enum class Drag { None, Orbit, Pan, Rectangle };
    enum class Pending { None, Pick, ZoomByRect };

    ViewState(int viewId, long nativeWindow, int width, int height, bool created);
    ~ViewState();
    ViewState(const ViewState&) = delete;
    ViewState& operator=(const ViewState&) = delete;

    const int id;
    const long window;
    bool valid;                 // created and not destroyed
    bool dirty = true;          // the frame no longer shows the view
    bool presentRequested = false;
    bool quiet = false;         // the last draw found nothing to do, and nothing changed since
    int width;                  // size as the shell gives it (logical pixels)
    int height;
    int sizeChecks = 0;         // ticks left on which to re-read the window size
    std::uint64_t seenNodeRevision = 0;

    bool showAxes = false;
    std::vector<SceneNode> nodes;
    Camera camera;

    // Drawing.
    FrameBuffer frame;
    int shownScale = 0;                 // the frame is drawn at 1/shownScale (0: nothing yet)
    Camera frameCamera;                 // the camera the frame was drawn with
    bool interacting = false;           // the camera moved under the mouse since the last picture
    // Measured over estimated drawing time, 0 until measured: for the full
    // picture, for coarse pictures of any scale, and for each coarse scale
    // (1/2 ... 1/32). The estimate's per-triangle and per-pixel parts weigh
    // differently at each scale and miss by different amounts, so what one
    // kind of picture took must not decide whether another fits the budget.
    static constexpr std::size_t CostSlots = 7;
    std::array<double, CostSlots> costCorrection{};
    std::shared_ptr<RenderJob> job;     // a picture being drawn by the worker
    std::unique_ptr<RenderWorker> worker;
    std::uint64_t framesRendered = 0;
    std::uint64_t framesPresented = 0;
    std::uint64_t renderedSerial = 0;   // serial of the frame last rendered
    std::uint64_t presentedSerial = 0;  // serial of the frame last put into the window
    std::unique_ptr<X11Presenter> presenter;

    // Interaction.
    SceneNode selected;         // highlighted after a pick that hit it
    Drag drag = Drag::None;
    Pending pending = Pending::None;
    Vector2 dragStart;
    Vector2 dragLast;
    // The shell passes key codes only: whether Shift is held is told by the
    // Shift key's own presses and releases, and by the mouse events' flags.
    bool shiftHeld = false;

    // Scene.
    void AddNode(const SceneNode& node);
    void RemoveNode(const SceneNode& node);
    SceneNode FindNode(int nodeId) const;
    int NextFreeNodeId() const;
    // Adds a mesh made from the shape with a fresh id and a colour of its own.
    int AddShapeNode(const TopoShape& shape);
    bool SceneBounds(Vector3& lo, Vector3& hi) const;

    // Drawing.
    void MarkChanged() { dirty = true; }
    int FrameWidth() const;
    int FrameHeight() const;
    bool RenderIfChanged();
    // A draw would neither render nor present: true only while nothing that
    // a draw looks at has changed since a draw found nothing to do.
    bool IsQuiet() const
    {
        return quiet && !dirty && !presentRequested && seenNodeRevision == SceneNodeData::Revision();
    }
    // After a draw: remembers whether the next one would find nothing to do.
    void NoteDrawn();
    RenderScene MakeRenderScene(int frameWidth, int frameHeight) const;
    // The estimate at that scale, corrected by what drawing at that scale
    // took before (while it has not been drawn: coarse pictures of any
    // scale, else the full picture, and the other way round), and the factor
    // it is corrected by.
    double CorrectedEstimate(double estimate, int scale) const;
    double CostFactor(int scale) const;
    // Whether any picture of this view has been measured yet.
    bool IsCostMeasured() const;
    void NoteDrawingTime(int scale, double estimate, double measured);
    // Takes the worker's finished picture into the frame; true if there was one.
    bool CollectJob();
    // Cancels the worker's picture without waiting for it to stop.
    void CancelJob();
    // Hands the picture at that scale to the worker (moving: for a camera
    // moving under the mouse); false when no thread could be started for it.
    bool StartJob(RenderScene scene, int scale, double estimate, bool moving = false);
    // Ends the worker's drawing and its thread (waiting for them).
    void StopDrawing();
    // Whether the frame shows the view as it is now, at full resolution.
    bool FrameIsCurrent() const;
    void Present(bool evenIfShown);
    void RequestDraw(bool immediate);
    // Re-reads the native window's pixel size; a change makes the frame stale.
    void RefreshRealSize();
    void Resize(int newWidth, int newHeight);
    void Tick(bool force);
    void Destroy();
    Renderer Snapshot() const;
    // Maps a position from the shell (logical pixels) to frame pixels.
    Vector2 ToFrame(const Vector2& position) const;

    // Input.
    void LButtonDown(const InputEvent& event);
    void MButtonDown(const InputEvent& event);
    void RButtonDown(const InputEvent& event);
    void ButtonUp(const InputEvent& event);
    void MouseMove(const InputEvent& event);
    void MouseWheel(const InputEvent& event);
    void KeyDown(const InputEvent& event);
    void KeyUp(const InputEvent& event);
    // Arrows, + and -, Home: true when the key moved the camera.
    bool CameraKey(int key);

    // Commands.
    bool Execute(const std::string& command, const std::string& parameters);
    bool StandardView(const std::string& command);
    bool ShapeCommand(const std::string& command, const std::string& parameters);
    bool Expression(const std::string& text);
    void ZoomToRectangle(const Vector2& a, const Vector2& b);
    void ZoomToFit();
    bool Pick(const Vector2& framePosition, std::set<int>& ids);
    Vector3 PointUnder(const Vector2& framePosition);
};

} // namespace API
} // namespace Tarvo
