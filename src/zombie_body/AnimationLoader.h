#pragma once
// The shared store of the thirteen zombie animation graphs, held by the game-state object for the whole run:
// the declared variables, and per graph its clips, states and transitions with their parsed conditions. Every
// zombie's runtime reads the same rows and plays the same clip copies. Resident graphs are loaded by the first
// loading sequence and kept; the boss graphs (Boss, Troll, Butcher) are loaded when a zombie first needs them
// and dropped by every battle or map load.
#include <array>
#include <memory>
#include <string>

#include "zombie_body/animation_graph/AnimConst.h"
#include "zombie_body/animation_graph/AnimationLoaders.h"

namespace KelProject {

class AnimationLoader {
public:
    static constexpr std::size_t kGraphCount = AnimConst::ANIM_NAME_OF_GLOBAL_STATE;

    AnimationLoader() = default;
    AnimationLoader(AnimationLoader&& other) noexcept { *this = std::move(other); }
    AnimationLoader& operator=(AnimationLoader&& other) noexcept;

    // The store of the running game: the game-state object's, made there when it has none; null without a
    // game-state object.
    static AnimationLoader* Current();

    // The variables, then every resident graph's clips, states and transitions.
    void LoadAll();
    void LoadAllVariables();
    // Empties the variables and reads the variable table again; false when it is broken.
    bool LoadVariables();
    // Every resident graph in id order.
    void LoadAllAnimation();
    void LoadAllStates();
    void LoadAllTransitions();
    // One graph's table into a new loader in its slot; false (with the table's error line) when the table is
    // broken, which leaves the slot's loader empty.
    bool LoadAnimation(int gStates);
    bool LoadStates(int gStates);
    bool LoadTransitions(int gState);
    // The non-resident graphs drop their tables (every battle and map load).
    void UnLoadAllTransitions();
    void UnLoadAllStates();
    void UnLoadAllAnimation();
    void UnLoadAnimation(int id);
    void UnLoadStates(int id);
    void UnLoadTransitions(int id);
    // Everything, variables included.
    void UnLoad();

    // The slot's loader, loading the graph's table first when the slot is empty (the runtimes' on-demand load).
    AnimationMapLoader* MapOf(int graph);
    AnimationStatesLoader* StatesOf(int graph);
    AnimationTransitionsLoader* TransitionsOf(int graph);
    AnimationVarsLoader* Vars();

    std::unique_ptr<AnimationVarsLoader> animVars;
    std::array<std::unique_ptr<AnimationMapLoader>, kGraphCount> animMap{};
    std::array<std::unique_ptr<AnimationStatesLoader>, kGraphCount> animStates{};
    std::array<std::unique_ptr<AnimationTransitionsLoader>, kGraphCount> animTrans{};

    // What the loading sequences have asked so far (their tests read these).
    int variablesLoads = 0, animationLoads = 0, stateLoads = 0, transitionLoads = 0;
    int animationUnloads = 0, stateUnloads = 0, transitionUnloads = 0;

private:
    static bool Valid(int graph) { return graph >= 0 && graph < static_cast<int>(kGraphCount); }
};

} // namespace KelProject
