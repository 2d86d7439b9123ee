#pragma once
// The small records of the gun rig: the hand states, the clip slots of hands, guns, grenade and camera, a
// requested hand state with its delay, and one loaded clip.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/WrapMode.h"

namespace KelProject {

// The hand state machine of the gun rig.
enum class TwoHandStatus : std::int32_t {
    None = 0,
    BringGunUp = 1,
    Idle = 2,
    ShootStart = 3,
    ShootIdle = 4,
    ShootEnd = 5,
    Reloading = 6,
    TakeGunDownThrowGrenades = 7,
    ThrowGrenadesStart = 8,
    ThrowGrenadesIdle = 9,
    ThrowGrenadesEnd = 10,
    TakeGunDownChangeGun = 11,
};

// A state in which a trigger pull may shoot: every state but bringing the gun up and Reloading onwards.
constexpr bool IsFiringState(TwoHandStatus s) {
    return s != TwoHandStatus::BringGunUp && (s < TwoHandStatus::Reloading || s > TwoHandStatus::TakeGunDownChangeGun);
}

// The clip slots; a slot's name is also the name its clip is played under.
enum class GunAnimIdx : std::int32_t {
    HandIdle = 0,
    HandShootStart,
    HandShootIdle,
    HandShootEnd,
    HandReload,
    HandThrowGrenadeStart,
    HandThrowGrenadeIdle,
    HandThrowGrenadeEnd,
    HandChangeGunUp,
    HandChangeGunDown,
    GunIdle,
    GunShootStart,
    GunShootIdle,
    GunShootEnd,
    GunReload,
    GunChangeGunUp,
    GunChangeGunDown,
    ThrowGrenadeStart,
    ThrowGrenadeIdle,
    ThrowGrenadeEnd,
    AnimCamShotStart,
    AnimCamShot,
    AnimCamShotEnd,
    Count,
};

inline constexpr std::array<std::string_view, static_cast<std::size_t>(GunAnimIdx::Count)> kGunAnimNames = {
    "HandIdle",          "HandShootStart",     "HandShootIdle",        "HandShootEnd",        "HandReload",
    "HandThrowGrenadeStart", "HandThrowGrenadeIdle", "HandThrowGrenadeEnd", "HandChangeGunUp", "HandChangeGunDown",
    "GunIdle",           "GunShootStart",      "GunShootIdle",         "GunShootEnd",         "GunReload",
    "GunChangeGunUp",    "GunChangeGunDown",   "ThrowGrenadeStart",    "ThrowGrenadeIdle",    "ThrowGrenadeEnd",
    "AnimCamShotStart",  "AnimCamShot",        "AnimCamShotEnd",
};

// The slot's name ("" outside the slots).
constexpr std::string_view GunAnimName(GunAnimIdx idx) {
    const auto i = static_cast<std::size_t>(idx);
    return i < kGunAnimNames.size() ? kGunAnimNames[i] : std::string_view{};
}

constexpr bool IsHandSlot(GunAnimIdx idx) { return idx >= GunAnimIdx::HandIdle && idx <= GunAnimIdx::HandChangeGunDown; }

// A requested hand state: applied at once (delay 0) or by the rig's frame step once the delay has run out,
// when the action runs too.
struct SetStatusEvent {
    TwoHandStatus stt = TwoHandStatus::None;
    float delayTime = 0.f;          // seconds of game time
    std::function<void()> callback; // may be empty

    SetStatusEvent(TwoHandStatus s) : stt(s) {}
    SetStatusEvent(TwoHandStatus s, float delay, std::function<void()> action)
        : stt(s), delayTime(delay), callback(std::move(action)) {}
};

// One loaded clip of a gun.
struct GunAnimData {
    std::string name;                           // the slot's name
    std::shared_ptr<dg::AnimationClip> clip;    // the gun's own copy, or none
    dg::WrapMode wrapMode = dg::WrapMode::Default;
    std::int32_t layer = 0;
    std::int32_t eventCount = 0;                // clip events added
};

} // namespace KelProject
