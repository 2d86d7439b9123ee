#pragma once
// The parsed rows of a graph, as the store keeps them and every zombie's runtime reads them.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/WrapMode.h"
#include "zombie_body/animation_graph/AnimConst.h"

namespace KelProject {

// One clip of a graph.
struct AnimationMapData {
    int id = 0;
    std::string name;
    std::shared_ptr<dg::AnimationClip> clip; // the store's own copy, shared by every zombie of the graph
    dg::WrapMode wrapMode = dg::WrapMode::Default;
    int layer = 0;
    int eventCount = 0; // clip events the runtimes have added to this copy
};

// One state of a graph.
struct AnimationStateData {
    int id = 0;
    std::string name;
    int animID = 0;
    AnimationStateType type = AnimationStateType::None;
    float speed = 1.f; // the playback speed a Move clip looks right at
    std::optional<std::vector<float>> attackDonePercent; // event fractions of an Attack, Throw or PowHit
};

// One transition of a graph.
struct AnimationTransitionData {
    int id = 0;
    int sourceStateID = 0;
    int destStateID = 0;
    std::string condition;
    AnimPlayMode playMode = AnimPlayMode::CrossFade;
    float fadeLength = 0.f;
};

} // namespace KelProject
