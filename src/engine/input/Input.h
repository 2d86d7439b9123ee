#pragma once
// Touches, keys, mouse and the gyroscope as game code reads them, fed once a frame from the window or from an
// input script. On the desktop the left mouse button is touch 0; Shift+click adds a stationary second touch.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace dg {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;      // pixels, y up
    Vector2 deltaPosition; // since the previous frame
    float deltaTime = 0.f;
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode : int {
    None = 0, Backspace = 8, Tab = 9, Return = 13, Escape = 27, Space = 32,
    Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Delete = 127,
    UpArrow = 273, DownArrow, RightArrow, LeftArrow,
    F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    RightShift = 303, LeftShift, RightControl, LeftControl, RightAlt, LeftAlt,
    Mouse0 = 323, Mouse1, Mouse2,
};
// The key's name as scripts write it ("Escape", "A", "LeftArrow"); KeyCode::None when unknown.
KeyCode KeyFromName(std::string_view name);

struct Gyroscope {
    bool supported = true; // the desktop stand-in is always there; tests take it away
    bool enabled = false;
    Quaternion attitude;  // the device's orientation (the desktop stand-in turns it with keys or the mouse)
    Vector3 rotationRate; // radians per second
    Vector3 gravity{0, -1, 0};
};

class Input {
public:
    static int touchCount();
    static Touch GetTouch(int index); // a default touch when out of range
    static const std::vector<Touch>& touches();
    static bool touchSupported() { return true; }
    static bool GetKey(KeyCode k);
    static bool GetKeyDown(KeyCode k); // pressed this frame
    static bool GetKeyUp(KeyCode k);   // released this frame
    static bool anyKeyDown();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition(); // pixels, y up
    static Vector2 mouseScrollDelta();
    static Gyroscope& gyro();
    static bool backButtonPressed() { return GetKeyDown(KeyCode::Escape) || GetKeyDown(KeyCode::Backspace); }
    // The desktop's mouse capture: the right button toggles it, Escape releases it (that Escape press is not
    // also a back key). While captured, mouse motion turns the head stand-in instead of moving the pointer.
    static bool mouseCaptured();
    // Mouse motion this frame, pixels, y up (relative motion included while captured).
    static Vector2 mouseDelta();
    // The head stand-in's turn this frame, degrees (x yaw to the right, y pitch downwards): captured mouse motion
    // at a quarter degree a pixel, the arrow keys at 90 degrees a second and the input script's head turns. The
    // gyroscope's attitude follows it (as a phone's right-handed attitude); the stereo head tracker takes it too.
    static Vector2 headTurn();
    // Whether an input script's "aim" event asked the game to turn the view onto its targets itself (a scripted
    // player for headless runs; the game decides what a target is and turns the head through QueueHeadTurn).
    static bool scriptedAim();
    // Levels the head stand-in and the gyroscope's attitude (a phone's recentre).
    static void RecenterHead();
    // The head turn, degrees (x yaw to the right, y pitch downwards), that brings a view looking along forward
    // from eye onto target; none when either direction has no length.
    static Vector2 HeadTurnToward(Vector3 eye, Vector3 forward, Vector3 target);

    // ---- feeding: the window back end and input scripts queue events; Phase::Input applies them
    static void QueueKey(KeyCode k, bool down);
    static void QueueMouseButton(int button, bool down);
    static void QueueMouseMove(Vector2 positionYUp);
    static void QueueScroll(Vector2 delta);
    static void QueueMouseDelta(Vector2 deltaYUp); // relative motion of a captured mouse
    static void QueueHeadTurn(Vector2 degrees);    // x yaw, y pitch
    // Applies queued events to this frame's state (called by the engine at the start of every frame).
    static void BeginFrame(float unscaledDeltaTime, double realtime);
    // Clears all state (engine reset).
    static void Reset();
};

// A script of input events per frame, for tests and --input:
//   {"events": [{"frame": 10, "mouse": [640, 360]}, {"frame": 10, "press": "Mouse0"},
//               {"frame": 12, "release": "Mouse0"}, {"frame": 30, "press": "Escape"}, {"frame": 31, "release": "Escape"},
//               {"frame": 40, "head": [15, -5]}]}
// "head" turns the head stand-in by [yaw, pitch] degrees in that frame, as captured mouse motion would.
// {"frame": 50, "aim": true} from that frame lets the game turn the view onto its targets (Input::scriptedAim),
// until an {"aim": false}. {"frame": 60, "face": "Screen/Panel"} turns the main camera's view onto the active
// object of that name or path in that frame (a warning when there is none).
class InputScript {
public:
    // Loads a script file; false (with an error line) when it cannot be read. The script plays from the next frame.
    static bool Load(const std::string& file);
    static bool LoadJson(const std::string& text, const std::string& name);
    static void Clear();
    static bool active();
};

} // namespace dg
