#pragma once
// How time outside a clip's (or a curve's) range is read. The numbers are the classic engines' own, so that
// authored numbers and names both read the same.
namespace dg {

enum class WrapMode {
    Default = 0,      // a state defers to its clip, a clip to its player, a player to Once
    Once = 1,         // play to the end, then stop and rewind
    Clamp = 1,        // curves: hold the first or last key
    Loop = 2,         // start again from the beginning
    PingPong = 4,     // play forwards, then backwards
    ClampForever = 8, // play to the end, then hold the last frame (still playing)
};

} // namespace dg

#include "engine/core/Fields.h"

DG_ENUM_NAMES(dg::WrapMode, {"Default", dg::WrapMode::Default}, {"Once", dg::WrapMode::Once},
              {"Clamp", dg::WrapMode::Clamp}, {"Loop", dg::WrapMode::Loop}, {"PingPong", dg::WrapMode::PingPong},
              {"ClampForever", dg::WrapMode::ClampForever});
