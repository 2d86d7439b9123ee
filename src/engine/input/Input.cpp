/*
 * Collects keys, mouse, scripted events and head turns in one queue and turns them once a frame
 * into the state the game reads. The Queue functions only append; BeginFrame clears the one-frame
 * flags, adds the script events that are due, applies the queue in order, then derives touches
 * from the left button and a head pose from mouse and arrow keys. Everything lives in a single
 * State record, which Reset replaces as a whole. InputScript parses a JSON file into events sorted
 * by frame, which BeginFrame feeds through the same queue as live input.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"

namespace dg {
namespace {

// The fields depend on the kind: code is a KeyCode for Key and a button index for Button; v is a
// position for Move and an amount to add for Scroll, Delta and Head; down is the on/off value for
// Aim.
struct Event {
    enum Kind { Key, Button, Move, Scroll, Delta, Head, Aim, Face } kind;
    int code = 0;
    bool down = false;
    Vector2 v;
    std::string name; // the object a Face event turns the view onto
};

// The frame is absolute, on the scale of Time::frameCount(), not the number written in the script.
struct ScriptEvent {
    std::int64_t frame;
    Event event;
};

struct State {
    std::vector<Event> queue;
    // held lasts from press to release; pressed and released are emptied at the start of each
    // BeginFrame.
    std::set<int> held, pressed, released;
    std::array<bool, 3> button{}, buttonDown{}, buttonUp{};
    Vector2 mouse, lastMouse, scroll;
    std::vector<Touch> touches;
    bool touch0 = false, touch1 = false;
    // Far enough in the past that the first press of a run, even at time 0, cannot count as a
    // double tap: 0 - (-10) is more than half a second.
    double lastTapEnd = -10.0;
    Vector2 lastTapPos;
    int lastTapCount = 0;
    Gyroscope gyro;
    bool captured = false;
    bool scriptedAim = false; // an input script asked for the view to follow the targets
    // relative and headQueued add up while the queue is applied and are emptied by
    // UpdateHeadStandIn; delta and headTurn are its results for the frame.
    Vector2 relative, delta, headQueued, headTurn;
    float standYaw = 0.f, standPitch = 0.f; // degrees
    std::vector<ScriptEvent> script;
    std::size_t scriptNext = 0;
};

// Created on first use and never deleted, so static initialisers can use it in any order and it
// outlives the other statics at exit.
State& S() {
    static State* s = new State();
    return *s;
}

// The transparent comparator lets KeyFromName look up a string_view without building a string.
const std::map<std::string, KeyCode, std::less<>>& KeyNames() {
    static const auto* names = [] {
        auto* m = new std::map<std::string, KeyCode, std::less<>>{
            {"Backspace", KeyCode::Backspace}, {"Tab", KeyCode::Tab}, {"Return", KeyCode::Return},
            {"Escape", KeyCode::Escape}, {"Space", KeyCode::Space}, {"Delete", KeyCode::Delete},
            {"UpArrow", KeyCode::UpArrow}, {"DownArrow", KeyCode::DownArrow}, {"RightArrow", KeyCode::RightArrow},
            {"LeftArrow", KeyCode::LeftArrow}, {"RightShift", KeyCode::RightShift}, {"LeftShift", KeyCode::LeftShift},
            {"RightControl", KeyCode::RightControl}, {"LeftControl", KeyCode::LeftControl},
            {"RightAlt", KeyCode::RightAlt}, {"LeftAlt", KeyCode::LeftAlt},
            {"Mouse0", KeyCode::Mouse0}, {"Mouse1", KeyCode::Mouse1}, {"Mouse2", KeyCode::Mouse2}};
        // The three loops rely on KeyCode's numbering: "Alpha7" becomes 55, "C" becomes 99 and
        // "F12" becomes 293.
        for (int i = 0; i < 10; ++i) (*m)["Alpha" + std::to_string(i)] = static_cast<KeyCode>(48 + i);
        for (int i = 0; i < 26; ++i) (*m)[std::string(1, static_cast<char>('A' + i))] = static_cast<KeyCode>(97 + i);
        for (int i = 0; i < 12; ++i) (*m)["F" + std::to_string(i + 1)] = static_cast<KeyCode>(282 + i);
        return m;
    }();
    return *names;
}

bool ShiftHeld() {
    auto& h = S().held;
    return h.count(static_cast<int>(KeyCode::LeftShift)) || h.count(static_cast<int>(KeyCode::RightShift));
}

void Apply(const Event& e) {
    State& s = S();
    switch (e.kind) {
    case Event::Key:
        if (e.down) {
            // insert reports whether the key was new, so a second down without an up makes no
            // second press. A key that goes down and up within one frame ends up in both pressed
            // and released and is no longer held.
            if (s.held.insert(e.code).second) s.pressed.insert(e.code);
        } else if (s.held.erase(e.code)) {
            s.released.insert(e.code);
        }
        break;
    case Event::Button:
        // The code indexes three-element arrays below, so anything outside 0 to 2 has to stop
        // here.
        if (e.code < 0 || e.code > 2) break;
        // Both edge flags compare with the previous state, so they must be set before button is
        // overwritten.
        if (e.down && !s.button[static_cast<std::size_t>(e.code)]) s.buttonDown[static_cast<std::size_t>(e.code)] = true;
        if (!e.down && s.button[static_cast<std::size_t>(e.code)]) s.buttonUp[static_cast<std::size_t>(e.code)] = true;
        s.button[static_cast<std::size_t>(e.code)] = e.down;
        // Mouse buttons read as keys too.
        Apply(Event{Event::Key, static_cast<int>(KeyCode::Mouse0) + e.code, e.down, {}});
        break;
    // Positions replace each other, so the last move of a frame wins, while scroll, relative
    // motion and head turns add up.
    case Event::Move: s.mouse = e.v; break;
    case Event::Scroll: s.scroll += e.v; break;
    case Event::Delta: s.relative += e.v; break;
    case Event::Head: s.headQueued += e.v; break;
    case Event::Aim:
        if (s.scriptedAim != e.down) Debug::Log(e.down ? "Scripted aim on" : "Scripted aim off");
        s.scriptedAim = e.down;
        break;
    // The object is looked up when the event is applied, not when the script is loaded, so it may
    // be created later and is faced where it stands in that frame. If the camera or the object is
    // missing, a warning is logged and nothing turns.
    case Event::Face: {
        Camera* camera = Camera::main();
        GameObject* target = GameObject::Find(e.name);
        if (!camera || !target) {
            Debug::LogWarning("Input script: no " + std::string(camera ? "active object " + e.name : "main camera") +
                              " to face");
            break;
        }
        const Transform* eye = camera->transform();
        // Only queued here; UpdateHeadStandIn adds it to the pose later in the same BeginFrame.
        s.headQueued += Input::HeadTurnToward(eye->position(), eye->forward(), target->transform()->position());
        break;
    }
    }
}

// Builds touches from the mouse: finger 0 follows the left button, and finger 1 exists only if
// Shift was down at the press. An ended touch stays in the list for one frame so that the game can
// see its last phase.
void UpdateTouches(float dt, double now) {
    State& s = S();
    // Touches that ended last frame are gone now.
    std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    Vector2 delta = s.mouse - s.lastMouse;
    auto find = [&](int id) -> Touch* {
        for (auto& t : s.touches) if (t.fingerId == id) return &t;
        return nullptr;
    };
    if (s.buttonDown[0]) {
        int taps = 1;
        // A press counts as a further tap when it comes within half a second and 30 pixels of the
        // last release. After a single tap released at 2.0 s, a press at 2.3 s nearby gives 2
        // taps; one at 2.6 s starts again at 1.
        if (now - s.lastTapEnd <= 0.5 && Vector2::Distance(s.mouse, s.lastTapPos) <= 30.f) taps = s.lastTapCount + 1;
        s.touches.push_back(Touch{0, s.mouse, {}, dt, taps, TouchPhase::Began});
        s.touch0 = true;
        if (ShiftHeld()) {
            s.touches.push_back(Touch{1, s.mouse, {}, dt, 1, TouchPhase::Began});
            s.touch1 = true;
        }
    } else if (s.touch0) {
        if (Touch* t = find(0)) {
            t->deltaPosition = delta;
            t->deltaTime = dt;
            t->position = s.mouse;
            // A click pressed and released within one frame still shows as Began in that frame; it
            // ends here on the next one, because the button already reads as up.
            if (!s.button[0]) {
                t->phase = TouchPhase::Ended;
                s.touch0 = false;
                s.lastTapEnd = now;
                s.lastTapPos = s.mouse;
                s.lastTapCount = t->tapCount;
            } else {
                t->phase = delta.sqrMagnitude() > 0.f ? TouchPhase::Moved : TouchPhase::Stationary;
            }
        }
    }
    // The press frame is left out so that finger 1 keeps its Began phase for one frame.
    if (s.touch1 && !s.buttonDown[0]) {
        if (Touch* t = find(1)) {
            // The second finger stays where it was put down while finger 0 moves, so dragging
            // changes the distance between the two, as in a pinch.
            t->deltaPosition = {};
            t->deltaTime = dt;
            // Letting go of either the button or Shift lifts finger 1; finger 0 goes on as long as
            // the button is down.
            if (!s.button[0] || !ShiftHeld()) {
                t->phase = TouchPhase::Ended;
                s.touch1 = false;
            } else {
                t->phase = TouchPhase::Stationary;
            }
        }
    }
    // Finger 0 comes first while it exists, whatever order the touches were added in.
    std::sort(s.touches.begin(), s.touches.end(), [](const Touch& a, const Touch& b) { return a.fingerId < b.fingerId; });
}

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// The desktop stand-in for the phone's motion sensor and the head tracker.
void UpdateHeadStandIn(float dt) {
    State& s = S();
    // Motion in the frame the capture begins is the pointer's way to the click, not a turn.
    const bool wasCaptured = s.captured;
    // The right button toggles the capture; Window reads the flag after its event loop and
    // switches SDL's mouse mode to match.
    if (s.buttonDown[1]) {
        s.captured = !s.captured;
        Debug::Log(s.captured ? "Mouse captured" : "Mouse released");
    } else if (s.captured && s.pressed.erase(static_cast<int>(KeyCode::Escape))) {
        // The Escape press was erased by the condition above, so the game does not also react to
        // the key that released the mouse. Without a capture Escape passes through untouched.
        s.captured = false;
        Debug::Log("Mouse released");
    }
    // Covers both sources: pointer movement between frames and the relative motion that Window
    // sends while the mouse is captured.
    s.delta = s.mouse - s.lastMouse + s.relative;
    s.relative = {};
    Vector2 turn = s.headQueued;
    s.headQueued = {};
    // A quarter of a degree per pixel: 40 pixels to the right turn the yaw by 10 degrees. y is
    // negated because the mouse's y runs up while a positive pitch looks down.
    if (s.captured && wasCaptured) turn += Vector2(s.delta.x * 0.25f, -s.delta.y * 0.25f);
    // 90 degrees a second, so 1.5 degrees in a frame of 1/60 s. The arrow keys turn the view with
    // or without a capture.
    float step = 90.f * dt;
    if (s.held.count(static_cast<int>(KeyCode::LeftArrow))) turn.x -= step;
    if (s.held.count(static_cast<int>(KeyCode::RightArrow))) turn.x += step;
    if (s.held.count(static_cast<int>(KeyCode::UpArrow))) turn.y -= step;
    if (s.held.count(static_cast<int>(KeyCode::DownArrow))) turn.y += step;
    // A reading that is not a number is dropped rather than stuck in the pose for good.
    s.headTurn = Finite(turn) ? turn : Vector2();
    // Without a turn the attitude is left alone, so a value written through gyro() stays until the
    // next turn.
    if (s.headTurn.sqrMagnitude() == 0.f) return;
    // Yaw wraps, so 350 plus 20 becomes 10, while pitch stops at 89 degrees short of straight up
    // or down: 80 plus 20 becomes 89.
    s.standYaw = Mathf::Repeat(s.standYaw + s.headTurn.x, 360.f);
    s.standPitch = Mathf::Clamp(s.standPitch + s.headTurn.y, -89.f, 89.f);
    // The phone reports a right-handed attitude; the game converts it back with (x, y, -z, -w).
    Quaternion q = Quaternion::Euler(s.standPitch, s.standYaw, 0.f);
    // Flipping the same two signs again gives back q, which is how the game's conversion undoes
    // this one.
    s.gyro.attitude = Quaternion(q.x, q.y, -q.z, -q.w);
}

// Registered during static initialisation; the constant exists only to make that call run. The
// unscaled delta keeps the turning speed of the arrow keys independent of the game's time scale.
const int g_inputSystem [[maybe_unused]] = Engine::AddSystem(Phase::Input, [] {
    Input::BeginFrame(Time::unscaledDeltaTime(), Time::realtimeSinceStartupAsDouble());
});
const int g_inputReset [[maybe_unused]] = Engine::AddSystem(Phase::Reset, [] { Input::Reset(); });

// The limits of a script: its size, the frames it can name and the pixels it can point at.
constexpr std::size_t kMaxScriptBytes = std::size_t{16} << 20;
// Small enough that adding the current frame count cannot overflow a signed 64-bit number.
constexpr std::uint64_t kMaxScriptFrame = std::uint64_t{1} << 40;
constexpr double kMaxScriptPixel = 1e6;

// Stops at the first bad event and returns false, and out may then hold the events before it;
// LoadJson passes a local list and discards it in that case.
bool ParseScript(const nlohmann::json& j, const std::string& name, std::vector<ScriptEvent>& out) {
    if (!j.is_object() || !j.contains("events") || !j["events"].is_array()) {
        Debug::LogError("Input script " + name + ": expected {\"events\": [...]}");
        return false;
    }
    // Script frames count from the moment of loading: loaded at frame 100, an event for frame 5 is
    // due at frame 105.
    std::int64_t base = Time::frameCount();
    std::size_t index = 0;
    for (const auto& e : j["events"]) {
        std::string where = "Input script " + name + ": event " + std::to_string(index++);
        // Unsigned first: a frame past the int64 range must not wrap into a small one.
        if (!e.is_object() || !e.contains("frame") || !e["frame"].is_number_integer() || e["frame"].get<std::int64_t>() < 0 ||
            e["frame"].get<std::uint64_t>() > kMaxScriptFrame) {
            Debug::LogError(where + " needs a frame number from 0 to " + std::to_string(kMaxScriptFrame));
            return false;
        }
        std::int64_t frame = base + e["frame"].get<std::int64_t>();
        // Returns true when the field is absent, so false always means an error that has been
        // logged.
        auto keyEvent = [&](const char* field, bool down) -> bool {
            if (!e.contains(field)) return true;
            if (!e[field].is_string()) { Debug::LogError(where + ": \"" + field + "\" must name a key"); return false; }
            KeyCode k = KeyFromName(e[field].get<std::string>());
            if (k == KeyCode::None) { Debug::LogError(where + ": unknown key " + e[field].get<std::string>()); return false; }
            int code = static_cast<int>(k);
            // Mouse names become Button events, because only those drive the button state and with
            // it the touches and the capture; Apply then adds the matching key.
            if (code >= static_cast<int>(KeyCode::Mouse0) && code <= static_cast<int>(KeyCode::Mouse2))
                out.push_back({frame, Event{Event::Button, code - static_cast<int>(KeyCode::Mouse0), down, {}}});
            else
                out.push_back({frame, Event{Event::Key, code, down, {}}});
            return true;
        };
        if (e.contains("mouse")) {
            const auto& m = e["mouse"];
            // A double beyond the float range has no float to become; no screen is a million pixels wide.
            auto onScreen = [](const nlohmann::json& c) {
                return c.is_number() && std::fabs(c.get<double>()) <= kMaxScriptPixel;
            };
            if (!m.is_array() || m.size() != 2 || !onScreen(m[0]) || !onScreen(m[1])) {
                Debug::LogError(where + ": \"mouse\" must be [x, y], each within " +
                                std::to_string(static_cast<int>(kMaxScriptPixel)) + " pixels of the origin");
                return false;
            }
            // The fields of one entry are queued in a fixed order, whatever their order in the
            // file: mouse, head, face, aim, press, release. A press thus lands at the position
            // given in the same entry.
            out.push_back({frame, Event{Event::Move, 0, false, Vector2(m[0].get<float>(), m[1].get<float>())}});
        }
        if (e.contains("head")) {
            const auto& h = e["head"];
            if (!h.is_array() || h.size() != 2 || !h[0].is_number() || !h[1].is_number()) {
                Debug::LogError(where + ": \"head\" must be [yaw, pitch] in degrees");
                return false;
            }
            out.push_back({frame, Event{Event::Head, 0, false, Vector2(h[0].get<float>(), h[1].get<float>())}});
        }
        if (e.contains("face")) {
            if (!e["face"].is_string() || e["face"].get<std::string>().empty()) {
                Debug::LogError(where + ": \"face\" must name an object");
                return false;
            }
            out.push_back({frame, Event{Event::Face, 0, false, {}, e["face"].get<std::string>()}});
        }
        if (e.contains("aim")) {
            if (!e["aim"].is_boolean()) {
                Debug::LogError(where + ": \"aim\" must be true or false");
                return false;
            }
            out.push_back({frame, Event{Event::Aim, 0, e["aim"].get<bool>(), {}}});
        }
        // An entry with both fields for one key presses it and lets it go within a single frame.
        if (!keyEvent("press", true) || !keyEvent("release", false)) return false;
    }
    // The file may list frames in any order, but BeginFrame walks the list once from front to
    // back, so it must be sorted. A stable sort keeps events of the same frame in the order they
    // were added.
    std::stable_sort(out.begin(), out.end(), [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return true;
}

} // namespace

// The match is exact, including case: "Space" is found, "space" gives None.
KeyCode KeyFromName(std::string_view name) {
    auto& m = KeyNames();
    auto it = m.find(name);
    return it == m.end() ? KeyCode::None : it->second;
}

int Input::touchCount() { return static_cast<int>(S().touches.size()); }
Touch Input::GetTouch(int i) {
    auto& t = S().touches;
    // An index out of range gives a default Touch instead of reading past the list.
    return i >= 0 && i < static_cast<int>(t.size()) ? t[static_cast<std::size_t>(i)] : Touch{};
}
// Refers to the live list, which the next BeginFrame changes; copy it to keep it longer.
const std::vector<Touch>& Input::touches() { return S().touches; }
bool Input::GetKey(KeyCode k) { return S().held.count(static_cast<int>(k)) > 0; }
bool Input::GetKeyDown(KeyCode k) { return S().pressed.count(static_cast<int>(k)) > 0; }
bool Input::GetKeyUp(KeyCode k) { return S().released.count(static_cast<int>(k)) > 0; }
bool Input::anyKeyDown() { return !S().pressed.empty(); }
bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && S().button[static_cast<std::size_t>(b)]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && S().buttonDown[static_cast<std::size_t>(b)]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && S().buttonUp[static_cast<std::size_t>(b)]; }
Vector3 Input::mousePosition() { return Vector3(S().mouse); }
Vector2 Input::mouseScrollDelta() { return S().scroll; }
Gyroscope& Input::gyro() { return S().gyro; }
bool Input::mouseCaptured() { return S().captured; }
Vector2 Input::mouseDelta() { return S().delta; }
Vector2 Input::headTurn() { return S().headTurn; }
bool Input::scriptedAim() { return S().scriptedAim; }
// Resets the accumulated angles along with the attitude; otherwise the next turn would start from
// the old pose. Turns still in the queue are applied afterwards.
void Input::RecenterHead() {
    State& s = S();
    s.standYaw = s.standPitch = 0.f;
    s.gyro.attitude = Quaternion(0.f, 0.f, -0.f, -1.f); // level, as the phone reports it
}

// Returns yaw and downward pitch in degrees, the form QueueHeadTurn takes. From the origin looking
// along +z, a target at (1, 0, 0) gives (90, 0), and one at (0, 1, 1) gives (0, -45), a look
// upward.
Vector2 Input::HeadTurnToward(Vector3 eye, Vector3 forward, Vector3 target) {
    const Vector3 to = target - eye;
    // Written as a negated comparison so that NaN also ends here; a target at the eye has no
    // direction and gives no turn.
    if (!(to.sqrMagnitude() > 1e-8f) || !(forward.sqrMagnitude() > 1e-8f)) return {};
    auto yawOf = [](Vector3 v) { return std::atan2(v.x, v.z) * Mathf::Rad2Deg; };
    auto pitchDownOf = [](Vector3 v) {
        // Rounding can push the ratio slightly past 1, where asin would return NaN; the clamp
        // prevents that.
        return -std::asin(Mathf::Clamp(v.y / v.magnitude(), -1.f, 1.f)) * Mathf::Rad2Deg;
    };
    // DeltaAngle takes the short way round: from 170 to -170 degrees is a turn of 20, not -340.
    return {Mathf::DeltaAngle(yawOf(forward), yawOf(to)), pitchDownOf(to) - pitchDownOf(forward)};
}

// None of the Queue functions changes what the game reads until the next BeginFrame applies the
// events in the order they were queued.
void Input::QueueKey(KeyCode k, bool down) { S().queue.push_back({Event::Key, static_cast<int>(k), down, {}}); }
void Input::QueueMouseButton(int b, bool down) { S().queue.push_back({Event::Button, b, down, {}}); }
void Input::QueueMouseMove(Vector2 p) { S().queue.push_back({Event::Move, 0, false, p}); }
void Input::QueueScroll(Vector2 d) { S().queue.push_back({Event::Scroll, 0, false, d}); }
void Input::QueueMouseDelta(Vector2 d) { S().queue.push_back({Event::Delta, 0, false, d}); }
void Input::QueueHeadTurn(Vector2 d) { S().queue.push_back({Event::Head, 0, false, d}); }

void Input::BeginFrame(float dt, double now) {
    State& s = S();
    s.pressed.clear();
    s.released.clear();
    s.buttonDown = {};
    s.buttonUp = {};
    s.scroll = {};
    // Taken before the queue is applied, so the touch and head steps can measure the movement of
    // the whole frame.
    s.lastMouse = s.mouse;
    std::int64_t frame = Time::frameCount();
    // Takes everything due up to now, so events for a skipped frame arrive late instead of being
    // lost. They go in behind the live input, so a scripted mouse position wins over a live one.
    while (s.scriptNext < s.script.size() && s.script[s.scriptNext].frame <= frame) {
        s.queue.push_back(s.script[s.scriptNext++].event);
    }
    std::vector<Event> q;
    // The queue is emptied before it is applied, so the loop walks a list that nothing else can
    // extend.
    q.swap(s.queue);
    for (const Event& e : q) Apply(e);
    // Touches and the head pose read the held keys, buttons and mouse position, so both must come
    // after the whole queue has been applied.
    UpdateTouches(dt, now);
    UpdateHeadStandIn(dt);
}

void Input::Reset() {
    State& s = S();
    auto script = std::move(s.script);
    // Keys that were held are forgotten without appearing in released, and a capture ends without
    // a log line.
    s = State();
    (void)script; // a reset also ends any running script
}

bool InputScript::Load(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Debug::LogError("Input script " + file + " cannot be read");
        return false;
    }
    // Read in pieces up to the cap: a device or a pipe has no size to check first, and /dev/zero never ends.
    std::string text;
    char piece[64 * 1024];
    // The last read usually comes up short and fails, yet has delivered bytes; checking gcount
    // keeps that tail, and the following read of 0 bytes ends the loop.
    while (in.read(piece, sizeof piece) || in.gcount() > 0) {
        text.append(piece, static_cast<std::size_t>(in.gcount()));
        // Checked after each piece, so the text exceeds the cap by at most 64 KiB before it is
        // refused.
        if (text.size() > kMaxScriptBytes) {
            Debug::LogError("Input script " + file + " is larger than " + std::to_string(kMaxScriptBytes >> 20) +
                            " MiB; refused");
            return false;
        }
    }
    // Tells a real read error from the normal end of the file, which also stops the loop.
    if (in.bad()) {
        Debug::LogError("Input script " + file + " cannot be read");
        return false;
    }
    return LoadJson(text, file);
}

bool InputScript::LoadJson(const std::string& text, const std::string& name) {
    // With exceptions turned off, bad JSON gives a discarded value instead of a throw.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        Debug::LogError("Input script " + name + " is not JSON");
        return false;
    }
    // Filled separately and moved in only on success, so a script that fails to load leaves the
    // running one in place.
    std::vector<ScriptEvent> events;
    if (!ParseScript(j, name, events)) return false;
    S().script = std::move(events);
    S().scriptNext = 0;
    return true;
}

// Drops the events still to come; keys and buttons the script has already pressed stay held until
// something releases them.
void InputScript::Clear() {
    S().script.clear();
    S().scriptNext = 0;
}

// Turns false as soon as the last event has been handed to the queue, and is false at once for an
// empty list.
bool InputScript::active() { return S().scriptNext < S().script.size(); }

} // namespace dg
