/*
 * Maps a game state to its log text through a table indexed by the state's number.
 */
#include "game/GameState.h"

#include <array>

namespace KelProject {

std::string GameStateName(GameState state) {
    // Entries must follow the enum's numbering without gaps: index 5 must stay GAME_STATE_MAP,
    // since the value is used as the index.
    static constexpr std::array<const char*, 10> names = {
        "GAME_STATE_NONE",          "GAME_STATE_SPLASH",      "GAME_STATE_CHECK_REQUIREMENT",
        "GAME_STATE_CHECK_SAVEGAME", "GAME_STATE_LOADING_MAP", "GAME_STATE_MAP",
        "GAME_STATE_LOADING_SENCE", "GAME_STATE_FASTLOGIN",   "GAME_STATE_ACTION_PHRASE",
        "GAME_STATE_IGM"};
    auto i = static_cast<std::int32_t>(state);
    if (i >= 0 && i < static_cast<std::int32_t>(names.size())) return names[static_cast<std::size_t>(i)];
    return "GameState(" + std::to_string(i) + ")";
}

} // namespace KelProject
