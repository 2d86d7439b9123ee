#pragma once
// The states of the game machine that KelSystem runs from the splash scene to the end of the run, and the two
// sub-states it keeps beside it. The numbers are the ones the game logs and compares ("above SPLASH").
#include <cstdint>
#include <string>

namespace KelProject {

enum class GameState : std::int32_t {
    GAME_STATE_NONE = 0,
    GAME_STATE_SPLASH = 1,
    GAME_STATE_CHECK_REQUIREMENT = 2,
    GAME_STATE_CHECK_SAVEGAME = 3,
    GAME_STATE_LOADING_MAP = 4,
    GAME_STATE_MAP = 5,
    GAME_STATE_LOADING_SENCE = 6,
    GAME_STATE_FASTLOGIN = 7,
    GAME_STATE_ACTION_PHRASE = 8,
    GAME_STATE_IGM = 9,
};

// Which map panel is open; the map screen sets it, entering the map resets it.
enum class SubMapState : std::int32_t {
    MAP_STATE_NONE = 0,
    MAP_STATE_BATLE = 1,
    MAP_STATE_TIMINGGIFT = 2,
    MAP_STATE_SHOP = 3,
    MAP_STATE_BANK = 4,
    MAP_STATE_QUEST = 5,
    MAP_STATE_ACHIEVEMENT = 6,
    MAP_STATE_EVENT = 7,
    MAP_STATE_RECOMMENDPACK = 8,
    MAP_STATE_FRIENDLIST = 9,
    MAP_STATE_CHALLENGE = 10,
};

// The cloud-save check stepped while the machine waits in GAME_STATE_CHECK_SAVEGAME.
enum class SubCheckLoadDataState : std::int32_t {
    CHECKLOADDATA_STATE_NONE = 0,
    CHECKLOADDATA_STATE_LOGIN = 1,
    CHECKLOADDATA_STATE_OPENCOMPAREDATA = 2,
    CHECKLOADDATA_STATE_LOADDATA = 3,
    CHECKLOADDATA_STATE_LOADSUCCESS = 4,
    CHECKLOADDATA_STATE_LOADFAILED = 5,
    CHECKLOADDATA_STATE_SAVEDATA = 6,
};

// The state's name as the log writes it; "GameState(<n>)" for a value outside the list.
std::string GameStateName(GameState state);

} // namespace KelProject
