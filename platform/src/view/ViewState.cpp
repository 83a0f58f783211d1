#include "view/ViewState.h"

#include <VelmoraAPI/TopoShapeConvert.h>

#include "probe/Journal.h"
#include "scene/SceneNodeData.h"
#include "scene/VectorMath.h"
#include "view/DrawingCost.h"
#include "view/RenderJob.h"
#include "view/RenderWorker.h"
#include "view/SoftwareRenderer.h"
#include "view/X11Presenter.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace Tarvo {
namespace API {

namespace {

// Re-read the window's size on up to this many ticks after a resize (until
// two reads agree): the toolkit may resize its native window only after it
// told the view the new size.
constexpr int SizeCheckTicks = 10;

// Frames are capped so that an absurd size cannot exhaust memory: at most
// 8192 pixels a side and 16 Mi pixels in all (a 5K screen fits).
constexpr int MaxFrameSide = 8192;
constexpr long long MaxFramePixels = 16ll * 1024 * 1024;

// A picture expected to take longer than this (milliseconds) is not drawn
// on the caller's thread at full resolution: a coarser one is drawn at once,
// and the full one follows from a worker thread when the camera rests.
constexpr double DrawBudget = 30.0;
// Until a view has measured one of its pictures, its estimates are held
// against a budget this many times smaller: how far the estimate is off on
// this machine, with its present load, is not known yet. Coarse pictures
// always are: with few rows to share out over the threads, what they take
// depends most on how the triangles and edges lie in the view, and a
// correction measured at another camera may miss by twice or more.
constexpr double UncheckedMargin = 3.0;
constexpr double CoarseBudget = DrawBudget / UncheckedMargin;
// The coarsest picture: one pixel for 32 x 32.
constexpr int MaxCoarseScale = 32;
// A scene of more triangles than this is never drawn on the caller's thread:
// its cost is mostly reading the meshes from memory, which the estimate
// knows least about (it depends on the machine's caches and on what else
// runs), so even a first picture of it could hold the thread far too long.
constexpr std::size_t LargeScene = 1u << 18;

void CapFrameSize(int& w, int& h)
{
    w = std::clamp(w, 0, MaxFrameSide);
    h = std::clamp(h, 0, MaxFrameSide);
    if (static_cast<long long>(w) * h > MaxFramePixels)
        h = static_cast<int>(MaxFramePixels / std::max(1, w));
}

const Vector3 Palette[] = {
    Vector3(0.85f, 0.55f, 0.25f), Vector3(0.35f, 0.62f, 0.85f), Vector3(0.55f, 0.78f, 0.40f),
    Vector3(0.80f, 0.42f, 0.60f), Vector3(0.82f, 0.76f, 0.38f),
};

} // namespace

ViewState::ViewState(int viewId, long nativeWindow, int w, int h, bool created)
    : id(viewId), window(nativeWindow), valid(created), width(std::max(0, w)), height(std::max(0, h))
{
    seenNodeRevision = SceneNodeData::Revision();
    if (valid)
        presenter = X11Presenter::Attach(window);
}

ViewState::~ViewState()
{
    StopDrawing();
    presenter.reset();
    Journal::Instance().Record(id, "Released");
}

// --- Scene --------------------------------------------------------------------

void ViewState::AddNode(const SceneNode& node)
{
    if (node.IsNull() || std::find(nodes.begin(), nodes.end(), node) != nodes.end())
        return;
    nodes.push_back(node);
    MarkChanged();
}

void ViewState::RemoveNode(const SceneNode& node)
{
    auto it = std::find(nodes.begin(), nodes.end(), node);
    if (it == nodes.end())
        return;
    nodes.erase(it);
    if (selected == node)
        selected = SceneNode();
    MarkChanged();
}

SceneNode ViewState::FindNode(int nodeId) const
{
    for (const SceneNode& node : nodes) {
        if (node.GetId() == nodeId)
            return node;
    }
    return SceneNode();
}

int ViewState::NextFreeNodeId() const
{
    int highest = 0;
    for (const SceneNode& node : nodes)
        highest = std::max(highest, node.GetId());
    return highest == std::numeric_limits<int>::max() ? highest : highest + 1;
}

int ViewState::AddShapeNode(const TopoShape& shape)
{
    EntitySceneNode node = TopoShapeConvert().ToEntityNode(shape, 0.0f);
    if (node.IsNull())
        return 0;
    int nodeId = NextFreeNodeId();
    node.SetId(nodeId);
    node.SetColor(Palette[(nodeId - 1) % (sizeof Palette / sizeof Palette[0])]);
    AddNode(node);
    return nodeId;
}

bool ViewState::SceneBounds(Vector3& lo, Vector3& hi) const
{
    const float inf = std::numeric_limits<float>::infinity();
    lo = Vector3(inf, inf, inf);
    hi = Vector3(-inf, -inf, -inf);
    bool any = false;
    for (const SceneNode& node : nodes) {
        const auto& mesh = node.GetData()->mesh;
        if (!mesh)
            continue;
        for (const Vector3& p : mesh->positions) {
            if (!IsFinite(p))
                continue;
            lo = Vector3(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
            hi = Vector3(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
            any = true;
        }
    }
    return any;
}

// --- Drawing ------------------------------------------------------------------

int ViewState::FrameWidth() const
{
    int w = presenter && presenter->IsActive() ? presenter->GetWidth() : width;
    int h = presenter && presenter->IsActive() ? presenter->GetHeight() : height;
    CapFrameSize(w, h);
    return w;
}

int ViewState::FrameHeight() const
{
    int w = presenter && presenter->IsActive() ? presenter->GetWidth() : width;
    int h = presenter && presenter->IsActive() ? presenter->GetHeight() : height;
    CapFrameSize(w, h);
    return h;
}

Vector2 ViewState::ToFrame(const Vector2& position) const
{
    float sx = width > 0 ? static_cast<float>(FrameWidth()) / width : 1.0f;
    float sy = height > 0 ? static_cast<float>(FrameHeight()) / height : 1.0f;
    return Vector2(position.x * sx, position.y * sy);
}

RenderScene ViewState::MakeRenderScene(int frameWidth, int frameHeight) const
{
    RenderScene scene;
    scene.items.reserve(nodes.size());
    for (const SceneNode& node : nodes) {
        const SceneNodeData& data = *node.GetData();
        scene.items.push_back(
            RenderScene::Item{data.mesh, data.color, data.featureEdges, !selected.IsNull() && node == selected});
    }
    scene.camera = camera;
    scene.width = frameWidth;
    scene.height = frameHeight;
    scene.lineScale = height > 0 ? static_cast<float>(frameHeight) / height : 1.0f;
    scene.showAxes = showAxes;
    if (drag == Drag::Rectangle) {
        scene.rubberBand = true;
        scene.bandFrom = ToFrame(dragStart);
        scene.bandTo = ToFrame(dragLast);
    }
    return scene;
}

namespace {

// The slots of the corrections: the full picture, coarse pictures of any
// scale, then each coarse scale (1/2 ... 1/32) on its own.
constexpr std::size_t FullSlot = 0, CoarseSlot = 1, FirstScaleSlot = 2;

std::size_t ScaleSlot(int scale)
{
    std::size_t slot = FirstScaleSlot;
    for (int s = 2; s < scale && slot + 1 < ViewState::CostSlots; s *= 2)
        ++slot;
    return slot;
}

} // namespace

double ViewState::CostFactor(int scale) const
{
    // The most particular measurement there is: the picture's own scale,
    // else coarse pictures of any scale, else the full picture.
    for (std::size_t slot : {scale > 1 ? ScaleSlot(scale) : FullSlot, CoarseSlot, FullSlot}) {
        if (costCorrection[slot] > 0.0)
            return costCorrection[slot];
    }
    return 1.0;
}

double ViewState::CorrectedEstimate(double estimate, int scale) const
{
    return estimate * CostFactor(scale);
}

bool ViewState::IsCostMeasured() const
{
    return std::any_of(costCorrection.begin(), costCorrection.end(), [](double c) { return c > 0.0; });
}

// Keeps the view's estimates of its drawing time in line with what it
// measures: for the full picture, for each coarse scale and for coarse
// pictures of any scale (what a scale not drawn yet is expected to miss by).
// A picture that went over the budget and took longer than expected is
// expected to be that slow from now on, so that the next one is not drawn
// on the view's thread again; any other moves the expectation half way.
void ViewState::NoteDrawingTime(int scale, double estimate, double measured)
{
    if (!(estimate > 1.0) || !(measured > 0.0))
        return;  // too small to tell anything
    const double ratio = measured / estimate;
    const double factor = CostFactor(scale);
    auto learn = [&](double& correction, double before) {
        const bool overBudget = measured > DrawBudget && ratio > before;
        correction = std::clamp(overBudget ? ratio : 0.5 * before + 0.5 * ratio, 0.25, 64.0);
    };
    if (scale <= 1) {
        learn(costCorrection[FullSlot], factor);
        return;
    }
    double& coarse = costCorrection[CoarseSlot];
    learn(coarse, coarse > 0.0 ? coarse : factor);
    learn(costCorrection[ScaleSlot(scale)], factor);
}

bool ViewState::CollectJob()
{
    if (!job || !job->Finished())
        return false;
    const std::shared_ptr<RenderJob> finished = std::move(job);
    if (!finished->completed)
        return false;
    std::swap(frame, finished->frame);
    frameCamera = finished->scene.camera;
    shownScale = finished->scale;
    NoteDrawingTime(finished->scale, finished->estimate, finished->milliseconds);
    ++framesRendered;
    ++renderedSerial;
    return true;
}

void ViewState::CancelJob()
{
    if (job)
        job->Cancel();
    job.reset();
}

bool ViewState::StartJob(RenderScene scene, int scale, double estimate, bool moving)
{
    if (!worker)
        worker = std::make_unique<RenderWorker>();
    job = std::make_shared<RenderJob>(std::move(scene), scale, estimate, moving);
    if (worker->Start(job))
        return true;
    job.reset();
    return false;
}

void ViewState::StopDrawing()
{
    CancelJob();
    worker.reset();
}

bool ViewState::FrameIsCurrent() const
{
    return !dirty && shownScale == 1 && !job && seenNodeRevision == SceneNodeData::Revision() &&
           frame.width == FrameWidth() && frame.height == FrameHeight();
}

bool ViewState::RenderIfChanged()
{
    // The only change to the frame, its serials, its scale or the job that
    // does not mark the view dirty: whatever it finds, the next draw looks
    // again. (A new size, a presenter gone or confirmed, a failed put, a
    // forced tick and every scene, camera or input change mark it dirty.)
    quiet = false;
    if (!valid)
        return false;
    if (seenNodeRevision != SceneNodeData::Revision()) {
        seenNodeRevision = SceneNodeData::Revision();
        dirty = true;
    }
    int w = FrameWidth(), h = FrameHeight();
    // A coarse picture from the worker is shown even if the camera has moved
    // on since (it is the newest there is), unless it has another size than
    // the window; moves that come while it is drawn are not drawn one by
    // one, the next picture shows the camera as it is then. A full picture
    // is only worth its wait for the view it was started for.
    if (job && (job->scene.width != w || job->scene.height != h))
        CancelJob();
    bool collected = false;
    if (job && job->scale > 1) {
        const bool moving = job->moving;
        collected = CollectJob();
        // As after a coarse picture drawn at once, the full picture waits
        // for a tick that finds the camera at rest.
        if (collected && moving && !dirty)
            return true;
    } else if (dirty)
        CancelJob();
    else if (CollectJob())
        return true;
    if (job)
        return collected;  // the worker's picture is still being drawn
    const bool resized = frame.width != w || frame.height != h;
    // A coarse picture of a camera at rest is followed by the full one.
    bool refine = !dirty && !resized && shownScale > 1 && !interacting;
    if (!dirty && !resized && !refine)
        return collected;
    bool interactive = interacting;
    interacting = false;
    dirty = false;
    if (w <= 0 || h <= 0) {
        frame.Resize(w, h);
        shownScale = 0;
        return collected;
    }

    RenderScene scene = MakeRenderScene(w, h);
    auto draw = [&](int scale, double estimate) {
        const auto start = std::chrono::steady_clock::now();
        SoftwareRenderer::Render(scene, frame, scale);
        NoteDrawingTime(scale, estimate,
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        frameCamera = scene.camera;
        shownScale = scale;
        ++framesRendered;
        ++renderedSerial;
    };
    // The full picture and each coarser one, 1/2 ... 1/32 a side.
    static const std::vector<int> scales = {1, 2, 4, 8, 16, MaxCoarseScale};
    const DrawingCost cost(scene);
    std::vector<double> estimates;
    for (int scale : scales)
        estimates.push_back(cost.Plan(scale).milliseconds);
    const double full = estimates[0];
    const bool large = scene.TriangleCount() > LargeScene;
    const double budget = IsCostMeasured() ? DrawBudget : DrawBudget / UncheckedMargin;
    if (CorrectedEstimate(full, 1) <= budget) {
        if (large && StartJob(std::move(scene), 1, full))
            return collected;
        draw(1, full);
        return true;
    }
    if (!refine) {
        // At once: the picture at the finest scale that fits a coarse
        // picture's budget.
        std::size_t k = 1;
        while (k + 1 < scales.size() && CorrectedEstimate(estimates[k], scales[k]) > CoarseBudget)
            ++k;
        // A large scene, or not even the coarsest fits (a mesh of millions
        // of triangles costs per triangle at any scale): the worker draws
        // it, and the view shows the picture it has until then.
        if ((large || CorrectedEstimate(estimates[k], scales[k]) > CoarseBudget) &&
            StartJob(std::move(scene), scales[k], estimates[k], interactive))
            return collected;
        draw(scales[k], estimates[k]);
        if (interactive)
            return true;  // the full picture waits until the camera rests
    }
    StartJob(std::move(scene), 1, full);  // without a thread the coarse picture stays
    return !refine || collected;
}

void ViewState::NoteDrawn()
{
    // Only the plain resting state counts: no worker picture to collect, no
    // coarse picture to refine, the frame at the size it must have. The draw
    // has just put it into the window (or there is none, or a failed put
    // marked the view dirty). Every other state is looked at again on each
    // tick, as before.
    quiet = !dirty && !job && shownScale <= 1 && frame.width == FrameWidth() && frame.height == FrameHeight();
}

void ViewState::Present(bool evenIfShown)
{
    if (!valid || !presenter || !presenter->IsActive() || frame.IsEmpty() || renderedSerial == 0)
        return;
    if (renderedSerial == presentedSerial && !evenIfShown)
        return;
    if (presenter->Put(frame)) {
        ++framesPresented;
        presentedSerial = renderedSerial;
    } else {
        // The window went away or cannot be drawn into: memory only from now on.
        presenter.reset();
        dirty = true;
    }
}

void ViewState::RequestDraw(bool immediate)
{
    if (!valid)
        return;
    if (!immediate) {
        presentRequested = true;
        return;
    }
    RefreshRealSize();
    RenderIfChanged();
    Present(true);
}

void ViewState::RefreshRealSize()
{
    if (presenter && presenter->IsPending()) {
        // Not drawn into until the window shows it is this process's.
        if (!presenter->Confirm()) {
            if (!presenter->IsPending())
                presenter.reset();
            return;
        }
        dirty = true;
    }
    if (!presenter || !presenter->IsActive())
        return;
    int w = 0, h = 0;
    if (!presenter->QuerySize(w, h)) {
        presenter.reset();
        dirty = true;
        return;
    }
    CapFrameSize(w, h);
    if (w != frame.width || h != frame.height)
        dirty = true;
}

void ViewState::Resize(int newWidth, int newHeight)
{
    if (!valid)
        return;
    width = std::max(0, newWidth);
    height = std::max(0, newHeight);
    dirty = true;
    if (presenter) {
        RefreshRealSize();
        sizeChecks = SizeCheckTicks;
    }
}

void ViewState::Tick(bool force)
{
    if (!valid)
        return;
    if (sizeChecks > 0) {
        --sizeChecks;
        // Once a tick reads the size the previous read gave, the toolkit has
        // caught up: an idle view makes no more X calls.
        const int w = presenter ? presenter->GetWidth() : 0, h = presenter ? presenter->GetHeight() : 0;
        RefreshRealSize();
        if (presenter && presenter->IsActive() && presenter->GetWidth() == w && presenter->GetHeight() == h)
            sizeChecks = 0;
    }
    if (force) {
        dirty = true;
        RenderIfChanged();
        Present(true);
    }
}

void ViewState::Destroy()
{
    // Everything drawing for the window ends with it.
    StopDrawing();
    presenter.reset();
    selected = SceneNode();
    valid = false;
    drag = Drag::None;
    pending = Pending::None;
}

Renderer ViewState::Snapshot() const
{
    return Renderer(FrameWidth(), FrameHeight(), framesRendered, framesPresented, presenter && presenter->IsActive());
}

} // namespace API
} // namespace Tarvo
