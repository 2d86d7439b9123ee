#pragma once
// Developer panels in the style of the classic immediate-mode GUI: an `OnGUI` hook calls these each frame, and
// a control exists for the frames in which it is called. Drawn with Dear ImGui by the GL back end.
//
// Rectangles are in screen pixels from the top-left corner with y down (the immediate-mode GUI's own
// convention, unlike the rest of the engine); inside a scroll view they are relative to its content.
// Controls are told apart by the order they are called in within a frame, so a panel must not skip a
// control on some frames and not others while the player is dragging one.
//
// The panels are live only in a development build with a drawer set (the windowed program sets the GL one).
// Otherwise every call returns at once with the value it was given (a button is never clicked), no GUI
// context exists and nothing is drawn: a headless run or a release build pays one test per call.
#include <memory>
#include <string_view>

#include "engine/math/Vector.h"
#include "engine/render/Rect.h"

namespace dg {

class DevGuiRenderer;

class DevGui {
public:
    // True while OnGUI hooks may draw: a development build with a drawer, between the frame's begin and end.
    static bool active();
    // Whether the pointer is over a panel control this frame (so a game may ignore the click it makes).
    static bool wantsPointer();

    // Text from the rectangle's corner, wrapped at its width.
    static void Label(Rect r, std::string_view text);
    // A frame with a caption at its top, as panel backgrounds.
    static void Box(Rect r, std::string_view text);
    // True in the frame the button is clicked (released over it after a press on it).
    static bool Button(Rect r, std::string_view text);
    static bool Toggle(Rect r, bool value, std::string_view text);
    static float HorizontalSlider(Rect r, float value, float leftValue, float rightValue);
    // A scrolled area showing `content` (a rectangle of its own space; an empty one: as large as what is drawn
    // in it) through `r`; returns the scroll offset, which the caller keeps and passes back next frame. Every
    // BeginScrollView needs its EndScrollView.
    static Vector2 BeginScrollView(Rect r, Vector2 scrollPosition, Rect content);
    static void EndScrollView();

    // The drawer; null (the default) switches the panels off. Creates or destroys the GUI context.
    static void SetRenderer(std::shared_ptr<DevGuiRenderer> renderer);
    // Frame steps, run by the engine: after drawing and before the OnGUI hooks, and after them.
    static void BeginFrame();
    static void EndFrame();
};

} // namespace dg
