#pragma once
// The one thing the gun tables need to know about the player: which skin is equipped on a gun. The profile
// answers it from its skin data (the CurrentIndex of the gun's entry), so the tables stay free of the profile.
#include <cstdint>
#include <functional>
#include <string>

namespace KelProject {

// The skin number equipped on the gun with this picName: n >= 1 is the gun's n-th skin row, 0 or less (or no
// entry at all) is the gun's own look. An empty function counts as "no skin on any gun".
using EquippedSkinOf = std::function<std::int32_t(const std::string& picName)>;

// The clip size of the gun `idItem` with the skin it wears: baseClip plus the equipped skin row's clipSizeExt,
// kept to 16 bits. baseClip when the gun list lacks the gun, no skin is equipped, or the equipped number is past
// the gun's skin rows. Reads the catalogue's gun list and skin table.
std::uint16_t GunClipSize(std::int32_t idItem, std::uint16_t baseClip, const EquippedSkinOf& equippedSkin);

} // namespace KelProject
