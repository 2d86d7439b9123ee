#pragma once
// The frame loop and the object world. Headless tests drive it with Engine::Step(); the program drives it from
// its window loop with the real frame time.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace dg {

// Where an engine module plugs into the frame (see docs/engine.md for the full order).
enum class Phase {
    Input,            // 1. poll input into this frame's touches and keys
    FixedBeforeUpdate,// 4. each fixed step, before FixedUpdate (navigation crowd)
    FixedPhysics,     // 4. each fixed step, after fixed-step routines (physics step and contacts)
    Animation,        // 7. clip players advance
    Render,           // 9. drawing
    GUI,              // 9. after drawing (OnGUI hooks run here too)
    Reset,            // Engine::Reset: modules drop their state
    ApplicationPause, // Engine::SendApplicationPause, before the components hear it (Engine::ApplicationPaused)
};

class Engine {
public:
    // Headless frame time (default 0.02 s).
    static void SetFrameTime(float seconds);
    static float FrameTime();
    // Runs one frame with the headless frame time.
    static void Step();
    static void Step(int frames);
    // Runs one frame with a measured real frame time: the game's clocks advance by it clamped to the maximum
    // delta, realtimeSinceStartup by the wall clock (SetRealtimeClock) or else by the whole measured time.
    static void RunFrame(float realDeltaSeconds);
    // The wall clock RunFrame reads realtimeSinceStartup from (seconds since start; the window sets the display
    // counter); null: the sum of the measured frame times. Headless Step() never reads it, so it stays
    // deterministic.
    static void SetRealtimeClock(std::function<double()> secondsSinceStart);
    // Destroys every object (kept ones too), clears routines, invokes and scenes, resets time. Used by tests
    // and by the game's reset.
    static void Reset();
    // A module's per-frame hook; returns a token. Reset callbacks are kept across resets.
    static int AddSystem(Phase phase, std::function<void()> fn, int order = 0);
    static void RemoveSystem(int token);
    // Application events from the window (or tests).
    static void SendApplicationPause(bool paused);
    // The last application pause sent (false at start and after a reset).
    static bool ApplicationPaused();
    static void SendApplicationFocus(bool focused);
    static void SendApplicationQuit();
    // Requests the driver loop to stop after this frame.
    static void Quit();
    static bool QuitRequested();
    // Number of live objects (tests and benchmarks).
    static std::size_t ObjectCount();
};

// Deferred destroy (end of this frame, or after a delay in game time).
void Destroy(Object* obj, float delay = 0.f);
template <class T> void Destroy(const Ref<T>& r, float delay = 0.f) { if (r) Destroy(static_cast<Object*>(r.get()), delay); }
// Immediate destroy: hooks run now, the object disappears from every search; memory goes at the frame's end.
void DestroyImmediate(Object* obj);
// Keeps a root object (and its subtree) across scene loads.
void DontDestroyOnLoad(GameObject* obj);

// Searches among active objects, in creation order.
std::vector<GameObject*> AllGameObjects(bool includeInactive);
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (GameObject* g : AllGameObjects(includeInactive)) if (T* p = g->GetComponent<T>()) return p;
    return nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (GameObject* g : AllGameObjects(includeInactive)) for (T* p : g->GetComponents<T>()) out.push_back(p);
    return out;
}

// Runs fn, catching and logging any exception with the object's path, the component's type and the message.
void GuardedCall(const Component* c, const char* hook, const std::function<void()>& fn);

} // namespace dg
