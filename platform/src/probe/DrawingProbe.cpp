/*
 * Reaches through a view to its shared ViewState to report on its drawing and feed it timings. A
 * view without state gives 0 or false, and whatever needs a scene or a current picture also
 * requires state->valid. The thread limit alone belongs to no view.
 */
#include "probe/DrawingProbe.h"

#include "view/DrawingCost.h"
#include "view/DrawingThreads.h"
#include "view/FrameBuffer.h"
#include "view/RenderJob.h"
#include "view/SoftwareRenderer.h"
#include "view/ViewState.h"

namespace Tarvo {
namespace API {

int DrawingProbe::FrameScale(const View& view)
{
    const std::shared_ptr<ViewState>& state = view.GetState();
    // Until a frame has been rendered the serial is 0, and the result is 0 whatever shownScale
    // holds.
    return state && state->renderedSerial > 0 ? state->shownScale : 0;
}

void DrawingProbe::SetDrawingThreads(int count)
{
    DrawingThreads::Limit(count);
}

bool DrawingProbe::DrawAtScale(const View& view, int scale, int& width, int& height, std::vector<std::uint32_t>& pixels)
{
    const std::shared_ptr<ViewState>& state = view.GetState();
    // On this return width, height and pixels keep the caller's values.
    if (!state || !state->valid)
        return false;
    FrameBuffer frame;
    SoftwareRenderer::Render(state->MakeRenderScene(state->FrameWidth(), state->FrameHeight()), frame, scale);
    width = frame.width;
    height = frame.height;
    pixels = std::move(frame.color);
    return !frame.IsEmpty();
}

bool DrawingProbe::IsDrawing(const View& view)
{
    const std::shared_ptr<ViewState>& state = view.GetState();
    // A job at a coarser scale, say 4, gives false even while it runs.
    return state && state->job && state->job->scale == 1 && !state->job->Finished();
}

bool DrawingProbe::IsPictureCurrent(const View& view)
{
    const std::shared_ptr<ViewState>& state = view.GetState();
    return state && state->valid && state->FrameIsCurrent();
}

void DrawingProbe::ReportDrawingTime(const View& view, int scale, double estimatedMs, double measuredMs)
{
    if (const std::shared_ptr<ViewState>& state = view.GetState())
        state->NoteDrawingTime(scale, estimatedMs, measuredMs);
}

double DrawingProbe::EstimatedDrawingTime(const View& view, int scale)
{
    const std::shared_ptr<ViewState>& state = view.GetState();
    // A state that exists but is not valid also gives 0.0, not just a missing one.
    if (!state || !state->valid)
        return 0.0;
    return DrawingCost(state->MakeRenderScene(state->FrameWidth(), state->FrameHeight())).Plan(scale).milliseconds;
}

double DrawingProbe::ExpectedDrawingTime(const View& view, int scale, double estimatedMs)
{
    const std::shared_ptr<ViewState>& state = view.GetState();
    // CorrectedEstimate takes the time first and the scale second, the reverse of this method's
    // own order.
    return state ? state->CorrectedEstimate(estimatedMs, scale) : 0.0;
}

} // namespace API
} // namespace Tarvo
