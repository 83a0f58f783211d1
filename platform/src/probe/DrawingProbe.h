#pragma once

// The renderer's tuning hooks, for the platform's own tests and benchmarks:
// this header is not installed, and the shell never sees it.

#include <VelmoraAPI/VelmoraAPIExport.h>
#include <VelmoraAPI/View.h>

#include <cstdint>
#include <vector>

namespace Tarvo {
namespace API {

/// How a view draws: the scale of its frame, its worker's picture, its
/// expected drawing times, and pictures drawn on demand at any scale with any
/// number of threads, so that the drawing can be compared and timed.
class VELMORAAPI_EXPORT DrawingProbe
{
public:
    /// How coarse the last rendered frame is: 1 at full resolution, n when one
    /// pixel of it stands for n x n (drawn while the camera moves), 0 before
    /// the first frame.
    static int FrameScale(const View& view);
    /// Draws every picture with at most count threads (0: one per core, as
    /// normally), so that a picture drawn by one thread can be compared with
    /// the same picture drawn by many.
    static void SetDrawingThreads(int count);
    /// Draws the view's scene as it is now at 1/scale of the resolution (1:
    /// the full picture), as the view itself draws it, and returns the
    /// picture; the view's own frame is left alone.
    static bool DrawAtScale(const View& view, int scale, int& width, int& height, std::vector<std::uint32_t>& pixels);
    /// Whether the full picture is being drawn on a worker thread.
    static bool IsDrawing(const View& view);
    /// Whether the frame shows the view as it is now, at full resolution:
    /// nothing changed since, no picture left to draw or to collect.
    static bool IsPictureCurrent(const View& view);
    /// Tells a view that a picture at that scale (1: the full one) was
    /// estimated to take estimatedMs and took measuredMs, as its own drawing
    /// does.
    static void ReportDrawingTime(const View& view, int scale, double estimatedMs, double measuredMs);
    /// What the renderer's cost model expects the view's picture as it is now
    /// to take at that scale (1: the full one), before the view corrects it
    /// by what it measured; 0 for a view that is gone.
    static double EstimatedDrawingTime(const View& view, int scale);
    /// What the view now expects a picture estimated at estimatedMs to take
    /// at that scale: the time it holds against its drawing budget.
    static double ExpectedDrawingTime(const View& view, int scale, double estimatedMs);
};

} // namespace API
} // namespace Tarvo
