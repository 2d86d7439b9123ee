#pragma once
// The game shell's bus messages: loads and battle ends, applied game states, and application pauses. (The
// narrator's DialogEvent lives in DialogEvent.h.)
#include <cstdint>

#include "foundation/KelEnums.h"
#include "foundation/bus/EventBus.h"
#include "game/GameState.h"

namespace KelProject::EventBus {

class GameEvent : public Event {
public:
    enum class State : std::int32_t {
        StartLoading = 0,
        StopLoading = 1,
        LevelSelected = 2,
        BattleEnd = 3,
        CursorControlChanged = 4,
    };

    explicit GameEvent(State s) : state(s) {}
    GameEvent(State s, SceneID scene) : state(s), scene(scene) {}
    GameEvent(State s, std::int32_t battleId) : state(s), id(battleId) {}

    State state;
    SceneID scene = SceneID::Logo; // the scene of a load
    std::int32_t id = 0;           // the battle of a BattleEnd
    std::int32_t result = 0;       // set by the poster after construction
};

// A requested state was applied.
class GameStateEvent : public Event {
public:
    GameStateEvent(GameState state, GameState prevState) : state(state), prevState(prevState) {}

    GameState state;
    GameState prevState;
};

// The application went to the background (true) or came back (false).
class PauseGameEvent : public Event {
public:
    explicit PauseGameEvent(bool isPause) : isPause(isPause) {}

    bool isPause;
};

} // namespace KelProject::EventBus
