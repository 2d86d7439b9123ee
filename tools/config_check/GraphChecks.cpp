/*
 * Loads the animation tables of each graph into one AnimationLoader and tests that their
 * references stay within range. Variables are loaded once, then each graph goes through clips,
 * states and transitions in turn, because states refer to clips and transitions refer to states by
 * position. Problems are printed and counted, and checking goes on with the next graph.
 */
#include "GraphChecks.h"

#include <cstdio>
#include <string>

#include "zombie_body/AnimationLoader.h"

namespace DeadgazeTools {

using namespace KelProject;

int CheckAnimationGraphs() {
    int problems = 0;
    auto fail = [&](const std::string& what) {
        ++problems;
        std::printf("graph: %s\n", what.c_str());
    };
    AnimationLoader store;
    // The || keeps animVars from being read unless LoadVariables succeeded.
    if (!store.LoadVariables() || !store.animVars->floatVar.count("Speed"))
        fail("the variables do not declare the float \"Speed\" every runtime reads");
    for (int g = 0; g < AnimConst::ANIM_NAME_OF_GLOBAL_STATE; ++g) {
        const AnimConfig& cof = AnimConst::animCof()[static_cast<std::size_t>(g)];
        if (cof.animMapFilename == AnimConst::kEmptyTable) continue;
        // The loads below are joined with | and not ||, so all three run even when one fails and
        // every broken table gets its error line.
        const std::string name(AnimConst::GraphName(g));
        // Each load writes its own error line when a table is broken; a broken table leaves its part empty.
        if (!store.LoadAnimation(g) | !store.LoadStates(g) | !store.LoadTransitions(g)) {
            fail(name + ": a table did not load");
            continue;
        }
        // A null clip list is treated as zero clips.
        const auto* clips = store.animMap[static_cast<std::size_t>(g)]->animData.get();
        const auto& states = store.animStates[static_cast<std::size_t>(g)]->stateData;
        const auto& trans = store.animTrans[static_cast<std::size_t>(g)]->transData;
        const int clipCount = clips ? static_cast<int>(clips->size()) : 0;
        const int stateCount = static_cast<int>(states.size());
        bool idle = false;
        for (int i = 0; i < clipCount; ++i) {
            const AnimationMapData& c = (*clips)[static_cast<std::size_t>(i)];
            idle = idle || c.name == "Idle";
            if (!c.clip) fail(name + ": clip " + c.name + " has no clip resource");
        }
        if (!idle) fail(name + ": no clip named \"Idle\"");
        if (stateCount == 0) fail(name + ": no states");
        if (trans.empty()) fail(name + ": no transitions");
        // The range tests come before the indexing and also protect against a null clip list:
        // clipCount is then 0, so every animID fails first. With 5 clips, 0 to 4 are valid.
        for (const AnimationStateData& s : states)
            if (s.animID < 0 || s.animID >= clipCount || !(*clips)[static_cast<std::size_t>(s.animID)].clip)
                fail(name + ": state " + s.name + " plays clip " + std::to_string(s.animID) + ", which does not exist");
        // A transition may leave from ANIM_ANY_STATE instead of a real state, but its destination
        // must be a real one.
        for (const AnimationTransitionData& t : trans) {
            if (t.sourceStateID != AnimConst::ANIM_ANY_STATE && (t.sourceStateID < 0 || t.sourceStateID >= stateCount))
                fail(name + ": transition " + std::to_string(t.id) + " leaves a state that does not exist");
            if (t.destStateID < 0 || t.destStateID >= stateCount)
                fail(name + ": transition " + std::to_string(t.id) + " enters a state that does not exist");
        }
        std::printf("graph %-13s clips %3d  states %3d  transitions %3zu\n", name.c_str(), clipCount, stateCount,
                    trans.size());
    }
    return problems;
}

} // namespace DeadgazeTools
