#pragma once
// What the economy, the skull count, the head-shot chance and the language setting ask of objects that belong to
// later subsystems: the player's gun rig in battle, the map generator's locations, and the localisation manager.
// Each owner installs its link when it starts and clears it when it is destroyed; an empty link means "that
// object does not exist" (no battle running, no map registered, no localisation manager), which the rules already
// handle. A link must capture a dg::Ref to its owner and check it, never a raw pointer.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "game/Language.h"

namespace KelProject {

struct EconomyLinks {
    // The gun in the player's hands and its upgrade level, from the gun rig of the running battle.
    struct HeldGun {
        std::int32_t id = 0;
        std::int32_t level = 0;
    };
    // What the skull count needs to know of a map location.
    struct LocationKind {
        bool isBase = false;
        bool isEndless = false;
    };

    // PlayerController's current gun; nullopt (or an empty link) outside a battle.
    static inline std::function<std::optional<HeldGun>()> heldGun;
    // MapZombieGenerator::GetLevel(id): the registered location's kind; nullopt when no location has that id.
    static inline std::function<std::optional<LocationKind>(std::int32_t locationId)> location;
    // LocalizationManager: the text of a key in the current language.
    static inline std::function<std::string(const std::string& key)> localize;
    // LocalizationManager.LoadLocalizedText(language, true).
    static inline std::function<void(LANGUAGE language)> loadLocalizedText;

    static std::optional<HeldGun> HeldGunNow() { return heldGun ? heldGun() : std::nullopt; }
    static std::optional<LocationKind> Location(std::int32_t id) { return location ? location(id) : std::nullopt; }
    // The key itself when there is no localisation manager, so a name still shows.
    static std::string Localize(const std::string& key) { return localize ? localize(key) : key; }

    // Forgets every link (a game reset, tests).
    static void Clear() {
        heldGun = nullptr;
        location = nullptr;
        localize = nullptr;
        loadLocalizedText = nullptr;
    }
};

} // namespace KelProject
