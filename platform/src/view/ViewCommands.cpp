// The commands a view runs through View::ExecuteCommand.

#include "view/ViewState.h"

#include <VelmoraAPI/Application.h>
#include <VelmoraAPI/EventListener.h>
#include <VelmoraAPI/GlobalInstance.h>

#include "core/PlatformState.h"
#include "core/Quoted.h"
#include "view/ExpressionEvaluator.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace Tarvo {
namespace API {

namespace {

EventListener* Listener()
{
    return PlatformState::Instance().CurrentListener();
}

// Answers and successes go this way as well as errors; without a listener the text is dropped.
void Tell(const std::string& text)
{
    if (EventListener* listener = Listener())
        listener->OnDebugWarning(text);
}

// Largest size a shape command accepts, in model units.
constexpr double MaxShapeSize = 1e6;

// Reads exactly count positive numbers separated by spaces or commas.
bool ReadSizes(const std::string& text, std::size_t count, std::vector<float>& sizes)
{
    sizes.clear();
    std::size_t i = 0;
    while (true) {
        // A run of separators counts as one, so "10, 20  5" gives three words and "10,,20" gives
        // two.
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == ',' || text[i] == '\r' || text[i] == '\n'))
            ++i;
        if (i >= text.size())
            break;
        std::size_t j = i;
        while (j < text.size() && text[j] != ' ' && text[j] != '\t' && text[j] != ',' && text[j] != '\r' && text[j] != '\n')
            ++j;
        std::string word = text.substr(i, j - i);
        char* end = nullptr;
        // strtod sets errno on a range error but never resets it, so an old error would reject a
        // good number.
        errno = 0;
        double value = std::strtod(word.c_str(), &end);
        // The whole word must be a number: for "12mm" end stops at the first m and the word is
        // refused. The limit itself is accepted.
        if (errno != 0 || end != word.c_str() + word.size() || !std::isfinite(value) || value <= 0.0 ||
            value > MaxShapeSize)
            return false;
        sizes.push_back(static_cast<float>(value));
        if (sizes.size() > count)
            return false;
        i = j;
    }
    // Too many numbers were refused in the loop; this catches too few, including text of
    // separators alone.
    return sizes.size() == count;
}

// The text in wanted completes a message of the form "... is not ...".
struct ShapeKind
{
    const char* command;
    std::size_t count;
    const char* prompt;
    const char* wanted;
};

// A new row also needs its own branch where ShapeCommand builds the shape, since the last else
// there makes a sphere.
const ShapeKind Shapes[] = {
    {"Box", 3, "Box size (length width height):", "three positive numbers (length width height)"},
    {"Cylinder", 2, "Cylinder size (radius height):", "two positive numbers (radius height)"},
    {"Sphere", 1, "Sphere radius:", "one positive number (radius)"},
};

} // namespace

// True means the command was handled, even if the user then cancelled it. False means an unknown
// name, a failed expression or bad sizes in the parameters. Names must match exactly, including
// case.
bool ViewState::Execute(const std::string& command, const std::string& parameters)
{
    if (StandardView(command)) {
        MarkChanged();
        return true;
    }
    if (command == "ZoomToFit") {
        ZoomToFit();
        return true;
    }
    if (command == "ZoomByRect") {
        // Only arms the mode and returns; the next left press starts the rectangle, and Escape
        // gives it up. Pick shares this field, so the later of the two commands wins.
        pending = Pending::ZoomByRect;
        return true;
    }
    if (command == "Pick") {
        pending = Pending::Pick;
        return true;
    }
    if (command == "expr")
        return Expression(parameters);
    for (const ShapeKind& shape : Shapes) {
        if (command == shape.command)
            return ShapeCommand(command, parameters);
    }
    return false;
}

bool ViewState::StandardView(const std::string& command)
{
    // The top and bottom views look along z, so they take y as their second vector; the others
    // take z.
    const Vector3 z(0, 0, 1), y(0, 1, 0);
    if (command == "TopView")
        camera.SetOrientation(Vector3(0, 0, 1), y);
    else if (command == "BottomView")
        camera.SetOrientation(Vector3(0, 0, -1), y);
    else if (command == "FrontView")
        camera.SetOrientation(Vector3(0, -1, 0), z);
    else if (command == "BackView")
        camera.SetOrientation(Vector3(0, 1, 0), z);
    else if (command == "RightView")
        camera.SetOrientation(Vector3(1, 0, 0), z);
    else if (command == "LeftView")
        camera.SetOrientation(Vector3(-1, 0, 0), z);
    else if (command == "IsoView")
        camera.SetOrientation(Vector3(1, -1, 1), z);
    else
        return false;
    return true;
}

void ViewState::ZoomToFit()
{
    Vector3 lo, hi;
    if (SceneBounds(lo, hi)) {
        camera.Fit(lo, hi, FrameWidth(), FrameHeight());
    } else {
        // Nothing to fit: back to the origin at the initial scale.
        camera.SetTarget(Vector3());
        // A default Camera supplies the initial scale; the orientation is left as it was.
        camera.SetHalfHeight(Camera().GetHalfHeight());
    }
    MarkChanged();
}

bool ViewState::Expression(const std::string& text)
{
    std::string answer, error;
    if (!ExpressionEvaluator::Instance().Evaluate(text, answer, error)) {
        Tell("Error: " + error);
        return false;
    }
    Tell(answer);
    return true;
}

bool ViewState::ShapeCommand(const std::string& command, const std::string& parameters)
{
    const ShapeKind* kind = nullptr;
    for (const ShapeKind& shape : Shapes) {
        if (command == shape.command)
            kind = &shape;
    }
    if (!kind)
        return false;

    std::vector<float> sizes;
    if (!parameters.empty()) {
        // Sizes given by the caller: a bad one is the caller's error.
        if (!ReadSizes(parameters, kind->count, sizes)) {
            Tell(command + ": " + Quoted(parameters) + " is not " + kind->wanted);
            return false;
        }
    } else {
        // Ask the user; giving up (or a wrong answer) cancels the command,
        // which was handled all the same.
        std::string answer;
        // Without a listener the answer stays empty and the command ends below as cancelled.
        if (EventListener* listener = Listener())
            answer = listener->OnGetInput(kind->prompt, 0, GlobalInstance::application.NewEventLoopId());
        // The view may have been closed while the user was being asked, so this comes before the
        // answer is used or a node added.
        if (!valid) {
            Tell(command + " cancelled: the view was closed");
            return true;
        }
        // A blank answer is tested before ReadSizes so that it is reported as giving up, not as a
        // wrong size.
        if (answer.find_first_not_of(" \t\r\n") == std::string::npos) {
            Tell(command + " cancelled: no size given");
            return true;
        }
        if (!ReadSizes(answer, kind->count, sizes)) {
            Tell(command + " cancelled: " + Quoted(answer) + " is not " + kind->wanted);
            return true;
        }
    }

    // Both paths here have passed ReadSizes, so sizes holds exactly kind->count numbers and the
    // indexes below are in range: three for a box, two for a cylinder, one for a sphere.
    TopoShape shape;
    if (command == "Box")
        shape = TopoShape::MakeBox(sizes[0], sizes[1], sizes[2]);
    else if (command == "Cylinder")
        shape = TopoShape::MakeCylinder(sizes[0], sizes[1]);
    else
        shape = TopoShape::MakeSphere(sizes[0]);
    int nodeId = AddShapeNode(shape);
    Tell(command + " added as node " + std::to_string(nodeId));
    return true;
}

} // namespace API
} // namespace Tarvo
