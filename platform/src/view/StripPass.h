#pragma once

#include <VelmoraAPI/Vector3.h>

#include "view/DrawingCost.h"
#include "view/Projector.h"
#include "view/Rasteriser.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace Tarvo {
namespace API {

struct FrameBuffer;
struct RenderScene;

// A projected mesh corner; inside is false when it lies beyond the guard
// band or the depth planes (or is not finite), so its triangles are clipped.
struct ProjectedCorner
{
    Corner c;
    bool inside;
};

// The surfaces, the working plane's grid and the feature edges of one
// picture, drawn by the plan's threads in named passes: the corners of every
// mesh projected and lit once, the triangles of a large scene sorted into
// the strips they cover, then strip by strip its surfaces, the grid and the
// edges. Every pixel sees the same triangles and lines in the same order as
// one thread drawing the whole frame would draw them.
class StripPass
{
public:
    // scale: the frame is the picture at 1/scale of the scene's resolution.
    StripPass(const RenderScene& scene, FrameBuffer& frame, int scale, const DrawingPlan& plan,
              const std::atomic<bool>* cancel);

    // Draws the picture; stops soon once cancel becomes true (the frame is
    // then incomplete).
    void Draw();

private:
    bool IsCancelled() const;
    void ProjectCorners();
    void ProjectCornersOfPart(int part);
    void SortIntoStrips();
    void SortPart(int part);
    // The frame rows whose strips the triangle is sorted into; false when it
    // covers no pixel centre (or cannot be drawn).
    bool RowsOfTriangle(std::size_t item, std::size_t index, int& first, int& last) const;
    int StripOfRow(int row) const;
    bool DrawStrip(int strip);
    bool DrawSurfaces(Rasteriser& rasteriser, int strip, float top, float bottom) const;
    void DrawTriangle(Rasteriser& rasteriser, std::size_t item, std::size_t index, float top, float bottom) const;
    void DrawGrid(Rasteriser& rasteriser) const;
    bool DrawEdges(Rasteriser& rasteriser, int rowBegin, int rowEnd) const;

    const RenderScene& m_Scene;
    FrameBuffer& m_Frame;
    const DrawingPlan& m_Plan;
    const std::atomic<bool>* m_Cancel;
    const Projector m_Projector;
    const Vector3 m_Light;                                // towards the light
    const int m_LineWidth;                                // of the edges, in frame pixels
    const float m_Bias;                                   // how far a line may lie behind a surface and still show
    std::vector<std::vector<ProjectedCorner>>& m_Corners; // per item, kept by the drawing thread
    std::vector<std::size_t> m_ItemStart;                 // the first triangle number of each item
    std::vector<std::vector<std::uint32_t>> m_Bins;       // per sorting part and strip: triangle numbers
};

} // namespace API
} // namespace Tarvo
