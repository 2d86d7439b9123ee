#pragma once
// The thirteen zombie animation graphs and how the cells of their tables read. A graph is three text tables
// (clips, states, transitions) under "Config/Animation/", plus the variable table every graph shares; the boss
// graphs are not resident: they are loaded on first use and dropped at every battle or map load.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/WrapMode.h"

namespace KelProject {

// Graph ids: the index into every per-graph array.
enum class AnimGlobalState : int {
    Walk = 0,
    Crawl = 1,
    BringShield = 2,
    Fly = 3,
    CrawlCeiling = 4,
    Boss = 5,
    Dog = 6,
    Desmodus = 7,
    Boomer = 8,
    Troll = 9,
    Toad = 10,
    Butcher = 11,
    Scientist = 12,
};

// The kind of a state, read from its type cell.
enum class AnimationStateType : int {
    None = 0,
    Move = 1,
    Attack = 2,
    Throw = 3,
    BeHit = 4,
    Dead = 5,
    AppearClimbUp = 6,
    AppearCreepOut = 7,
    AppearFallDown = 8,
    AppearJumpLeft = 9,
    AppearJumpRight = 10,
    ChangeState = 11,
    PowHit = 12,
    AppearJumpWindow1 = 13,
    AppearJumpWindow2 = 14,
    AppearJumpWindow3 = 15,
    AppearJumpWindow4 = 16,
    Jump = 17,
    Angry = 18,
    AppearJumpTube = 19,
    AppearJumpContainer = 20,
    AppearJumpLancan = 21,
};

// How a transition starts its destination clip.
enum class AnimPlayMode : int { CrossFade = 0, Blend = 1, Play = 2 };

struct AnimConfig {
    std::string animMapFilename;   // clip table path, or "empty"
    std::string animStateFilename; // state table path, or "empty"
    std::string animTransFilename; // transition table path, or "empty"
    bool isNeedLoaded = false;     // resident: loaded at start-up and kept for the whole run
};

struct AnimConst {
    static constexpr int ANIM_ANY_STATE = -1;            // source state id: from any state
    static constexpr int ANIM_NAME_OF_GLOBAL_STATE = 13; // graphs, and slots of every per-graph array
    static constexpr std::string_view animVarFilename = "Config/Animation/Variables";
    static constexpr std::string_view kEmptyTable = "empty"; // a graph without that table
    static const std::array<AnimConfig, ANIM_NAME_OF_GLOBAL_STATE>& animCof();
    // The graph names as the table files spell them ("Walk" ... "Scientist").
    static std::string_view GraphName(int graph);
};

// A state's type cell: kind, Move speed (1 otherwise) and the event fractions of an Attack, Throw or PowHit.
struct StateTypeCell {
    AnimationStateType type = AnimationStateType::None;
    float speed = 1.f;
    std::optional<std::vector<float>> fractions;
};
// Throws std::invalid_argument with the reason on a Move without a usable speed or a fraction that does not read.
StateTypeCell ParseStateType(std::string_view cell);
// "Loop" and "Once" exactly; anything else is the player's default.
dg::WrapMode ParseWrapMode(std::string_view cell);
// "CrossFade", "Blend", "Play" exactly; anything else is CrossFade.
AnimPlayMode ParsePlayMode(std::string_view cell);
// The pieces of `text` between separators, empty pieces dropped.
std::vector<std::string_view> SplitDropEmpty(std::string_view text, std::string_view separators);

} // namespace KelProject
