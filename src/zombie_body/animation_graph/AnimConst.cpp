/*
 * Turns graph ids into table paths, and table cells into enums and numbers. The id is the index
 * into both the name list and the table that animCof builds once from it, so their order carries
 * meaning. The cell parsers keep no state. ParseStateType cuts its cell with SplitDropEmpty and
 * reads the numbers through ReadNumber, which throws on a bad one, while the wrap and play mode
 * parsers fall back to a default.
 */
#include "zombie_body/animation_graph/AnimConst.h"

#include <cmath>
#include <stdexcept>

#include "engine/util/Numbers.h"

namespace KelProject {

namespace {

// The position is the graph id of AnimGlobalState and the name becomes part of the file path, so
// moving or renaming an entry points that id at other table files.
constexpr std::array<std::string_view, AnimConst::ANIM_NAME_OF_GLOBAL_STATE> kGraphNames = {
    "Walk", "Crawl", "BringShield", "Fly", "CrawlCeiling", "Boss", "Dog",
    "Desmodus", "Boomer", "Troll", "Toad", "Butcher", "Scientist"};

AnimConfig Tables(int graph, bool resident) {
    const std::string base = "Config/Animation/" + std::string(kGraphNames[static_cast<std::size_t>(graph)]);
    return AnimConfig{base + "_Animations", base + "_States", base + "_Transitions", resident};
}

// Exact names that are not found by a "contains" test. "AppearJump" is Jump and "AppearAngry" Angry.
struct NamedKind {
    std::string_view cell;
    AnimationStateType type;
};
// Compared with the whole cell, so "Dead|1" matches nothing here and stays None.
constexpr NamedKind kNamedKinds[] = {
    {"BeHit", AnimationStateType::BeHit},
    {"Dead", AnimationStateType::Dead},
    {"AppearClimbUp", AnimationStateType::AppearClimbUp},
    {"AppearCreepOut", AnimationStateType::AppearCreepOut},
    {"AppearFallDown", AnimationStateType::AppearFallDown},
    {"AppearJumpLeft", AnimationStateType::AppearJumpLeft},
    {"AppearJumpRight", AnimationStateType::AppearJumpRight},
    {"ChangeState", AnimationStateType::ChangeState},
    {"AppearJumpWindow1", AnimationStateType::AppearJumpWindow1},
    {"AppearJumpWindow2", AnimationStateType::AppearJumpWindow2},
    {"AppearJumpWindow3", AnimationStateType::AppearJumpWindow3},
    {"AppearJumpWindow4", AnimationStateType::AppearJumpWindow4},
    {"AppearJump", AnimationStateType::Jump},
    {"AppearAngry", AnimationStateType::Angry},
    {"AppearJumpTube", AnimationStateType::AppearJumpTube},
    {"AppearJumpContainer", AnimationStateType::AppearJumpContainer},
    {"AppearJumpLancan", AnimationStateType::AppearJumpLancan},
};

// `cell` serves just the error text, so that the message shows the whole cell next to the piece
// that failed. Infinity and NaN are refused as well as unreadable text.
float ReadNumber(std::string_view piece, std::string_view cell) {
    const std::optional<float> v = dg::ParseFloat(piece);
    if (!v || !std::isfinite(*v))
        throw std::invalid_argument("type cell \"" + std::string(cell) + "\": \"" + std::string(piece) +
                                    "\" is not a number");
    return *v;
}

} // namespace

const std::array<AnimConfig, AnimConst::ANIM_NAME_OF_GLOBAL_STATE>& AnimConst::animCof() {
    static const std::array<AnimConfig, ANIM_NAME_OF_GLOBAL_STATE> table = [] {
        std::array<AnimConfig, ANIM_NAME_OF_GLOBAL_STATE> t;
        for (int g = 0; g < ANIM_NAME_OF_GLOBAL_STATE; ++g) {
            const bool resident = g != 5 && g != 9 && g != 11; // Boss, Troll, Butcher
            t[static_cast<std::size_t>(g)] = Tables(g, resident);
        }
        // Has to follow the loop, which first fills slot 3 with "Config/Animation/Fly_..." paths.
        t[3] = AnimConfig{"empty", "empty", "empty", true}; // Fly: no graph of its own
        return t;
    }();
    return table;
}

std::string_view AnimConst::GraphName(int graph) {
    // Tested before the cast: -1, the id for any state, would turn into a huge index.
    if (graph < 0 || graph >= ANIM_NAME_OF_GLOBAL_STATE) return {};
    return kGraphNames[static_cast<std::size_t>(graph)];
}

// Each character of `separators` cuts by itself: "Attack|0.3||0.6" with "|" gives "Attack", "0.3"
// and "0.6". The pieces are views into `text`, so they are valid just as long as its characters
// live.
std::vector<std::string_view> SplitDropEmpty(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    // With `<=`, a trailing separator leads to one more pass at the end of the text, which finds
    // an empty piece, drops it and breaks.
    while (start <= text.size()) {
        const std::size_t end = text.find_first_of(separators, start);
        const std::size_t stop = end == std::string_view::npos ? text.size() : end;
        if (stop > start) pieces.push_back(text.substr(start, stop - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return pieces;
}

StateTypeCell ParseStateType(std::string_view cell) {
    const std::vector<std::string_view> pieces = SplitDropEmpty(cell, "|");
    StateTypeCell out;
    // Skips piece 0, the kind. "Attack|0.3|0.6" gives {0.3, 0.6}; a bare "Attack" gives an empty
    // list, which differs from the unset optional that the other kinds keep.
    auto fractions = [&] {
        std::vector<float> f;
        for (std::size_t i = 1; i < pieces.size(); ++i) f.push_back(ReadNumber(pieces[i], cell));
        out.fractions = std::move(f);
    };
    // The Move test comes first: "MoveAttack|1.5" is a Move state.
    if (cell.find("Move") != std::string_view::npos) {
        out.type = AnimationStateType::Move;
        if (pieces.size() < 2) throw std::invalid_argument("type cell \"" + std::string(cell) + "\": a Move needs its speed");
        out.speed = ReadNumber(pieces[1], cell);
        // The Move clips play at Speed / this: a zero speed would divide by zero every frame.
        if (!(out.speed > 0.f))
            throw std::invalid_argument("type cell \"" + std::string(cell) + "\": a Move speed must be above 0");
    } else if (cell.find("Attack") != std::string_view::npos) {
        out.type = AnimationStateType::Attack;
        fractions();
    } else if (cell.find("Throw") != std::string_view::npos) {
        out.type = AnimationStateType::Throw;
        fractions();
    } else if (cell.find("PowHit") != std::string_view::npos) {
        out.type = AnimationStateType::PowHit;
        fractions();
    } else {
        for (const NamedKind& k : kNamedKinds)
            if (cell == k.cell) out.type = k.type;
    }
    return out;
}

dg::WrapMode ParseWrapMode(std::string_view cell) {
    if (cell == "Loop") return dg::WrapMode::Loop;
    if (cell == "Once") return dg::WrapMode::Once;
    return dg::WrapMode::Default;
}

AnimPlayMode ParsePlayMode(std::string_view cell) {
    if (cell == "Blend") return AnimPlayMode::Blend;
    if (cell == "Play") return AnimPlayMode::Play;
    return AnimPlayMode::CrossFade;
}

} // namespace KelProject
