#pragma once

// Test support only: the shell's own code never includes this header.

#include <VelmoraAPI/InputEvent.h>
#include <VelmoraAPI/Vector3.h>
#include <VelmoraAPI/View.h>
#include <VelmoraAPI/VelmoraAPIExport.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Tarvo {
namespace API {

class EventListener;

/// One call the shell made into the platform.
struct ProbeCall
{
    int view = 0;                   ///< the view's id, 0 for the application and GlobalInstance
    std::string name;               ///< operation name, e.g. "CreateView", "OnSize"
    std::vector<std::string> args;  ///< arguments as text, in order
    InputEvent input;               ///< the event, for the input operations
};

/// The journal of calls into the platform, and triggers that make the platform
/// call the registered listener. For tests only: applications do not use it,
/// and the real platform has no such class.
class VELMORAAPI_EXPORT Probe
{
public:
    /// Recording is off until a test turns it on, so that applications do not
    /// accumulate a journal.
    static void SetRecording(bool on);
    /// Whether calls are recorded now.
    static bool IsRecording();
    /// Every recorded call, in order.
    static std::vector<ProbeCall> Journal();
    /// The calls made on one view, in order.
    static std::vector<ProbeCall> ViewJournal(const View& view);
    /// The calls made on the application and GlobalInstance, in order.
    static std::vector<ProbeCall> ApplicationJournal();
    /// Forgets every recorded call.
    static void ClearJournal();
    /// Names only, in order, of a view's calls (handy in comparisons).
    static std::vector<std::string> ViewCallNames(const View& view);

    /// Puts the platform back into its freshly loaded state (not initialised,
    /// no config file name, library paths empty); keeps listeners and views.
    static void ResetGlobalState();
    /// Makes the next CreateView return an invalid view.
    static void FailNextCreateView();

    /// The view's id, as ProbeCall::view gives it; 0 for an empty view.
    static int ViewId(const View& view);
    /// The native window the view was created for.
    static long ViewWindow(const View& view);
    /// The last rendered frame of a view: 0xAARRGGBB pixels, row by row.
    static bool ReadFrame(const View& view, int& width, int& height, std::vector<std::uint32_t>& pixels);
    /// Splits the work that runs on several cores (the feature-edge search
    /// of a mesh, the reading of runs of ASCII STL facets) into exactly count
    /// parts, however small the work (0: one part per core for large work, as
    /// normally), so that split work can be compared with whole work.
    static void SetSplitting(int count);

    /// The listener the platform calls now, or null.
    static EventListener* CurrentListener();
    /// Makes the platform call the listener's OnDebugWarning() with the text.
    static void TriggerDebugWarning(const std::string& text);
    /// Makes the platform call the listener's OnMousePositionChanged() with the position.
    static void TriggerMousePosition(const Vector3& position);
    /// Makes the platform call the listener's OnSelectElement() with the ids.
    static void TriggerSelectElement(const std::set<int>& ids);
    /// Calls OnGetInput on the listener with a new loop id and returns its answer
    /// ("" without a listener).
    static std::string TriggerGetInput(const std::string& prompt, int option);
    /// The same with the loop id given.
    static std::string TriggerGetInput(const std::string& prompt, int option, int loopId);
};

} // namespace API
} // namespace Tarvo
