/*
 * Draws immediate-mode debug controls through Dear ImGui, each placed by its own rectangle in a
 * single screen-sized window. SetRenderer creates the ImGui context, in development builds only.
 * After that, BeginFrame runs in the Render phase, feeds in screen, time and input, and opens the
 * window, and EndFrame in the GUI phase closes it and hands the draw data to the renderer.
 * Controls work only between those two calls; outside them a button reports false and value
 * controls return what they were given. All state sits in one Host, and scroll views must be
 * closed in the frame that opened them.
 */
#include "engine/devgui/DevGui.h"

#include <imgui.h>

#include <algorithm>
#include <string>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/devgui/DevGuiRenderer.h"
#include "engine/input/Input.h"
#include "engine/platform/Build.h"
#include "engine/render/Screen.h"
#include "engine/time/Time.h"

namespace dg {

namespace {

struct Host {
    std::shared_ptr<DevGuiRenderer> renderer;
    // Null means the panels are off: BeginFrame then returns early, so inFrame stays false and
    // controls do nothing.
    ImGuiContext* context = nullptr;
    bool inFrame = false;
    int nextId = 0;    // controls are told apart by call order
    int openViews = 0; // scroll views begun and not yet ended
    // Written in EndFrame, so a caller asking earlier in a frame gets the previous frame's answer.
    bool pointer = false;
    std::unordered_map<ImGuiID, Vector2> scrolls; // the offset each scroll view last handed back
};

Host& TheHost() {
    static Host h;
    return h;
}

// The panel frame opens after the scene is drawn and before the OnGUI hooks, and closes after them.
const bool g_systems [[maybe_unused]] = [] {
    Engine::AddSystem(Phase::Render, [] { DevGui::BeginFrame(); }, 1000);
    Engine::AddSystem(Phase::GUI, [] { DevGui::EndFrame(); });
    return true;
}();

ImVec2 At(float x, float y) { return ImVec2(x, y); }

// Moves to the control's corner and gives it the next id; false when no panel frame is open.
bool Place(Rect r) {
    Host& h = TheHost();
    if (!h.inFrame) return false;
    ImGui::SetCursorPos(At(r.x, r.y));
    // Lets two buttons with the same text stay distinct. A control added or skipped partway
    // through a frame shifts the ids of those after it. Whoever gets true must pop this id.
    ImGui::PushID(h.nextId++);
    return true;
}

void DestroyContext(Host& h) {
    if (!h.context) return;
    ImGui::SetCurrentContext(h.context);
    if (h.inFrame) ImGui::EndFrame();
    ImGui::DestroyContext(h.context);
    h.context = nullptr;
    h.inFrame = false;
    h.openViews = 0;
    h.pointer = false;
    // The keys are ids from the destroyed context, so a new one starts without remembered offsets.
    h.scrolls.clear();
}

} // namespace

bool DevGui::active() { return TheHost().inFrame; }
bool DevGui::wantsPointer() { return TheHost().pointer; }

void DevGui::SetRenderer(std::shared_ptr<DevGuiRenderer> renderer) {
    Host& h = TheHost();
    // Runs before the renderer is replaced, so the old renderer is still held while the context
    // using its font texture goes away.
    DestroyContext(h);
    h.renderer = std::move(renderer);
    if (!h.renderer || !Build::IsDevelopment()) return;
    IMGUI_CHECKVERSION();
    h.context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // the panels keep no files
    io.LogFilename = nullptr;
    // Promises that the renderer applies each draw command's vertex offset, which lets a draw list
    // pass 64K vertices with 16-bit indices.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    unsigned char* pixels = nullptr;
    int w = 0, hgt = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &hgt);
    io.Fonts->SetTexID(h.renderer->CreateFontTexture(pixels, w, hgt));
    ImGui::StyleColorsDark();
}

void DevGui::BeginFrame() {
    Host& h = TheHost();
    if (!h.context || h.inFrame || !Build::IsDevelopment()) return;
    ImGui::SetCurrentContext(h.context);
    ImGuiIO& io = ImGui::GetIO();
    const float height = static_cast<float>(Screen::height());
    io.DisplaySize = At(static_cast<float>(Screen::width()), height);
    // ImGui needs a positive time step, so a zero delta becomes 0.0001.
    io.DeltaTime = std::max(Time::unscaledDeltaTime(), 1e-4f);
    const Vector3 mouse = Input::mousePosition(); // y up; the panels' y runs down
    // With a height of 600, a mouse y of 0 becomes 599 and 599 becomes 0.
    io.MousePos = At(mouse.x, height - 1.f - mouse.y);
    for (int b = 0; b < 3; ++b) io.MouseDown[b] = Input::GetMouseButton(b);
    io.MouseWheel = Input::mouseScrollDelta().y;
    io.MouseWheelH = Input::mouseScrollDelta().x;
    ImGui::NewFrame();
    // One transparent window over the whole screen holds every control, placed by its own rectangle.
    ImGui::SetNextWindowPos(At(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    // Without padding, window coordinates match screen coordinates, so a control's rectangle can
    // be used as its cursor position unchanged.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, At(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.f);
    ImGui::Begin("##OnGUI", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                     ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoFocusOnAppearing);
    ImGui::PopStyleVar(2);
    h.inFrame = true;
    h.nextId = 0;
    h.openViews = 0;
}

void DevGui::EndFrame() {
    Host& h = TheHost();
    if (!h.inFrame) return;
    if (h.openViews > 0) Debug::LogError("DevGui: a scroll view was not ended this frame; closed for it");
    for (; h.openViews > 0; --h.openViews) {
        // Each open view holds one child window and one pushed id; both must be undone before End,
        // innermost first.
        ImGui::EndChild();
        ImGui::PopID();
    }
    // The active test keeps this true while a drag has left its control. Boxes are only drawn, not
    // submitted as items, so hovering one does not count.
    h.pointer = ImGui::IsAnyItemHovered() || ImGui::IsAnyItemActive();
    ImGui::End();
    ImGui::Render();
    h.inFrame = false;
    if (h.renderer) h.renderer->Render(*ImGui::GetDrawData());
}

void DevGui::Label(Rect r, std::string_view text) {
    if (!Place(r)) return;
    // The wrap position is an x in the window, not a width: x 10 and width 200 wrap at 210.
    ImGui::PushTextWrapPos(r.x + r.width);
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::PopTextWrapPos();
    ImGui::PopID();
}

void DevGui::Box(Rect r, std::string_view text) {
    if (!Place(r)) return;
    // The draw list takes screen coordinates; converting from the cursor makes a box inside a
    // scroll view move with it.
    const ImVec2 p = ImGui::GetCursorScreenPos();
    const ImVec2 q(p.x + r.width, p.y + r.height);
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(p, q, ImGui::GetColorU32(ImGuiCol_WindowBg));
    draw->AddRect(p, q, ImGui::GetColorU32(ImGuiCol_Border));
    const ImVec2 size = ImGui::CalcTextSize(text.data(), text.data() + text.size());
    // Centres the text: 80 wide in a 200 wide box starts 60 in, and wider text spills equally on
    // both sides.
    draw->AddText(ImVec2(p.x + (r.width - size.x) / 2.f, p.y + 2.f), ImGui::GetColorU32(ImGuiCol_Text), text.data(),
                  text.data() + text.size());
    ImGui::PopID();
}

bool DevGui::Button(Rect r, std::string_view text) {
    if (!Place(r)) return false;
    // A string_view need not end in a null, which ImGui's label argument requires.
    const std::string label(text);
    const bool clicked = ImGui::Button(label.c_str(), At(r.width, r.height));
    ImGui::PopID();
    return clicked;
}

bool DevGui::Toggle(Rect r, bool value, std::string_view text) {
    if (!Place(r)) return value;
    const std::string label(text);
    ImGui::Checkbox(label.c_str(), &value);
    ImGui::PopID();
    return value;
}

float DevGui::HorizontalSlider(Rect r, float value, float leftValue, float rightValue) {
    if (!Place(r)) return value;
    ImGui::SetNextItemWidth(r.width);
    ImGui::SliderFloat("##slider", &value, leftValue, rightValue, "");
    ImGui::PopID();
    return value;
}

Vector2 DevGui::BeginScrollView(Rect r, Vector2 scroll, Rect content) {
    Host& h = TheHost();
    if (!Place(r)) return scroll;
    // Hashed under the id Place pushed, so the remembered offset also follows call order.
    const ImGuiID id = ImGui::GetID("##scroll");
    ImGui::BeginChild(id, At(r.width, r.height), false, ImGuiWindowFlags_HorizontalScrollbar);
    ++h.openViews;
    // An offset the caller changed since the view handed it back wins (from the next frame, as the GUI
    // scrolls); otherwise the view keeps its own, which the wheel or a drag may have moved.
    const auto last = h.scrolls.find(id);
    // If the view last returned (0, 40), passing (0, 40) leaves it free to scroll, while passing
    // (0, 0) requests a jump. The value returned this frame is still the old offset.
    if (last != h.scrolls.end() && (last->second.x != scroll.x || last->second.y != scroll.y)) {
        ImGui::SetScrollX(scroll.x);
        ImGui::SetScrollY(scroll.y);
    } else if (last == h.scrolls.end()) {
        // A view seen for the first time starts from the caller's offset.
        ImGui::SetScrollX(scroll.x);
        ImGui::SetScrollY(scroll.y);
    }
    if (content.width > 0.f || content.height > 0.f) {
        // Content at (0, 0) sized 400 by 900 puts an empty item at (400, 900), which stretches the
        // scroll range that far.
        ImGui::SetCursorPos(At(content.x + content.width, content.y + content.height));
        ImGui::Dummy(At(0, 0)); // makes the content that large
        ImGui::SetCursorPos(At(0, 0));
    }
    const Vector2 now(ImGui::GetScrollX(), ImGui::GetScrollY());
    h.scrolls[id] = now;
    return now;
}

void DevGui::EndScrollView() {
    Host& h = TheHost();
    if (!h.inFrame) return;
    if (h.openViews == 0) {
        Debug::LogError("DevGui: EndScrollView without a BeginScrollView");
        return;
    }
    ImGui::EndChild();
    // Matches the id that BeginScrollView left pushed, under which the controls inside the view
    // were numbered.
    ImGui::PopID();
    --h.openViews;
}

} // namespace dg
