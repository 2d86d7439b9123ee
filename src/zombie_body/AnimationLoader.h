#pragma once
// The shared store of the thirteen zombie animation graphs: variables, clip lists, states and transitions, read
// from the animation tables by the loaders. The graph itself comes with the zombie body; until then the store
// keeps its three tables empty and counts what the loaders asked of it, which is all the shell relies on.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace KelProject {

class AnimationLoader {
public:
    static constexpr std::size_t kGraphCount = 13;

    AnimationLoader() = default;

    void LoadAllVariables() { ++variablesLoads; }
    void LoadAllAnimation() { ++animationLoads; }
    void LoadAllStates() { ++stateLoads; }
    void LoadAllTransitions() { ++transitionLoads; }
    // The four loads in their order.
    void LoadAll();
    // The non-resident graphs drop their tables on the way back to the map.
    void UnLoadAllTransitions() { ++transitionUnloads; }
    void UnLoadAllStates() { ++stateUnloads; }
    void UnLoadAllAnimation() { ++animationUnloads; }

    std::array<std::vector<std::string>, kGraphCount> animationMaps{};
    std::array<std::vector<std::string>, kGraphCount> states{};
    std::array<std::vector<std::string>, kGraphCount> transitions{};

    // What has been asked so far (the loaders' tests read these).
    int variablesLoads = 0, animationLoads = 0, stateLoads = 0, transitionLoads = 0;
    int animationUnloads = 0, stateUnloads = 0, transitionUnloads = 0;
};

} // namespace KelProject
