#pragma once
// What the shared helpers and the configuration tables read of the game-state object. The profile comes from
// KelSystem itself; the members that KelSystem gains with its start-up and battle shell (the play flag, the
// mission kind and its own random generator) arrive through links that KelSystem sets when it is created and
// clears when it is destroyed. An empty link reads as the state before the player did anything: no play pressed,
// a normal mission, and a generator of this file (seeded once from the clock) standing in for KelSystem's.
// The interface manager's two fonts arrive the same way, set by that manager while it exists.
#include <functional>
#include <memory>

#include "foundation/KelEnums.h"

namespace dg {
class Font;
class SystemRandom;
} // namespace dg

namespace KelProject {

class UserData;

struct KelSystemLinks {
    // The profile to read; empty link: the profile of KelSystem::instance (none without a KelSystem).
    static inline std::function<UserData*()> profile;
    // KelSystem.isClickPlay: the player has left the save check, so texts follow the chosen language.
    static inline std::function<bool()> isClickPlay;
    // KelSystem.missiontype: the kind of the selected mission.
    static inline std::function<MissionType()> missionType;
    // KelSystem.random: the game-state object's own generator.
    static inline std::function<dg::SystemRandom&()> random;
    // GuiManager's fonts: its Thai font when asked for Thai, its main font otherwise.
    static inline std::function<std::shared_ptr<dg::Font>(bool thai)> guiFont;

    static UserData* Profile();
    static bool IsClickPlay() { return isClickPlay ? isClickPlay() : false; }
    static MissionType missiontype() { return missionType ? missionType() : MissionType::Normal; }
    static dg::SystemRandom& Random();
    // KelSystem.langUseByCountry: the profile's table-text language; None without a profile.
    static Country_Use_Lang LangUseByCountry();

    // Forgets every link (tests, a game reset).
    static void Clear() {
        profile = nullptr;
        isClickPlay = nullptr;
        missionType = nullptr;
        random = nullptr;
        guiFont = nullptr;
    }
};

} // namespace KelProject
