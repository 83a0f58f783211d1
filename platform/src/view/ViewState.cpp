#include "view/ViewState.h"

#include <VelmoraAPI/TopoShapeConvert.h>

#include "probe/Journal.h"
#include "scene/SceneNodeData.h"
#include "scene/VectorMath.h"
#include "view/SoftwareRenderer.h"
#include "view/X11Presenter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tarvo {
namespace API {

namespace {

// Re-read the window's size on this many ticks after a resize: the toolkit
// may resize its native window only after it told the view the new size.
constexpr int SizeCheckTicks = 10;

// Frames are capped so that an absurd size cannot exhaust memory: at most
// 8192 pixels a side and 16 Mi pixels in all (a 5K screen fits).
constexpr int MaxFrameSide = 8192;
constexpr long long MaxFramePixels = 16ll * 1024 * 1024;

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

bool ViewState::RenderIfChanged()
{
    if (!valid)
        return false;
    if (seenNodeRevision != SceneNodeData::Revision()) {
        seenNodeRevision = SceneNodeData::Revision();
        dirty = true;
    }
    int w = FrameWidth(), h = FrameHeight();
    if (!dirty && frame.width == w && frame.height == h)
        return false;
    if (frame.width != w || frame.height != h)
        frame.Resize(w, h);
    dirty = false;
    if (frame.IsEmpty())
        return false;
    float lineScale = height > 0 ? static_cast<float>(h) / height : 1.0f;
    SoftwareRenderer::Render(*this, frame, lineScale);
    ++framesRendered;
    ++renderedSerial;
    return true;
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
        RefreshRealSize();
    }
    if (force) {
        dirty = true;
        RenderIfChanged();
        Present(true);
    }
}

void ViewState::Destroy()
{
    presenter.reset();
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
