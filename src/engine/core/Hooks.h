#pragma once
// Which per-frame and event hooks a component type takes part in. Detected once per type from the hooks it
// declares, so the frame loop only ever calls hooks that do something.
#include <cstdint>

namespace dg {

enum Hook : std::uint32_t {
    kHookNone = 0,
    kHookUpdate = 1u << 0,
    kHookLateUpdate = 1u << 1,
    kHookFixedUpdate = 1u << 2,
    kHookOnGUI = 1u << 3,
    kHookStart = 1u << 4,
    kHookPause = 1u << 5,
    kHookFocus = 1u << 6,
    kHookQuit = 1u << 7,
    kHookTriggerEnter = 1u << 8,
    kHookTriggerStay = 1u << 9,
    kHookTriggerExit = 1u << 10,
    kHookCollisionEnter = 1u << 11,
    kHookCollisionExit = 1u << 12,
    kHookCollisionStay = 1u << 13,
};

// A hook counts as declared when &T::Hook names a member of a class below Component.
#define DG_HOOK_DECLARED(T, fn) (!std::is_same_v<decltype(&T::fn), decltype(&::dg::Component::fn)>)

template <class T>
constexpr std::uint32_t HooksOf() {
    std::uint32_t m = 0;
    if (DG_HOOK_DECLARED(T, Update)) m |= kHookUpdate;
    if (DG_HOOK_DECLARED(T, LateUpdate)) m |= kHookLateUpdate;
    if (DG_HOOK_DECLARED(T, FixedUpdate)) m |= kHookFixedUpdate;
    if (DG_HOOK_DECLARED(T, OnGUI)) m |= kHookOnGUI;
    if (DG_HOOK_DECLARED(T, Start)) m |= kHookStart;
    if (DG_HOOK_DECLARED(T, OnApplicationPause)) m |= kHookPause;
    if (DG_HOOK_DECLARED(T, OnApplicationFocus)) m |= kHookFocus;
    if (DG_HOOK_DECLARED(T, OnApplicationQuit)) m |= kHookQuit;
    if (DG_HOOK_DECLARED(T, OnTriggerEnter)) m |= kHookTriggerEnter;
    if (DG_HOOK_DECLARED(T, OnTriggerStay)) m |= kHookTriggerStay;
    if (DG_HOOK_DECLARED(T, OnTriggerExit)) m |= kHookTriggerExit;
    if (DG_HOOK_DECLARED(T, OnCollisionEnter)) m |= kHookCollisionEnter;
    if (DG_HOOK_DECLARED(T, OnCollisionExit)) m |= kHookCollisionExit;
    if (DG_HOOK_DECLARED(T, OnCollisionStay)) m |= kHookCollisionStay;
    return m;
}

} // namespace dg
