#pragma once
// What the store keeps of one graph, one loader per table kind, and of the shared variable table. A loader that
// finds its table broken (a cell that does not read, a row that breaks the graph's invariants, a clip resource
// that is missing) writes the table's "Load Config" error line and keeps nothing of it, so that a broken graph
// is refused when it loads rather than failing in a zombie's frame later.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "zombie_body/animation_graph/AnimationConditions.h"
#include "zombie_body/animation_graph/AnimationGraphData.h"
#include "zombie_body/animation_graph/AnimationVars.h"

namespace KelProject {

class AnimationLoader;

class AnimationVarsLoader {
public:
    // Reads the variable table; false (with the error line) when it is broken. With no rows it keeps its maps.
    bool LoadVariable(std::string_view varFN);
    void UnLoad();
    int count() const { return static_cast<int>(boolVar.size() + intVar.size() + floatVar.size()); }

    AnimVarMap<bool> boolVar;
    AnimVarMap<int> intVar;
    AnimVarMap<float> floatVar;
};

class AnimationMapLoader {
public:
    AnimationMapLoader(int graph, AnimationLoader* store) : globalSateIdx(graph), store_(store) {}
    bool LoadAllAnimationInFile(std::string_view animFN);
    // A fresh copy of the clip at that resource path; null when it is missing or not a clip.
    static std::shared_ptr<dg::AnimationClip> LoadAnim(std::string_view animName);
    void UnLoad() { animData.reset(); }
    int count() const { return animData ? static_cast<int>(animData->size()) : 0; }

    int globalSateIdx = 0;
    std::unique_ptr<std::vector<AnimationMapData>> animData; // row order; absent until a table with rows loads
    std::shared_ptr<dg::AnimationClip> clip;                 // the last clip loaded

private:
    friend class AnimationLoader;
    AnimationLoader* store_;
    void NewConditionsRound();
    std::uint64_t conditionsRound_ = 0;
};

class AnimationStatesLoader {
public:
    AnimationStatesLoader(int graph, AnimationLoader* store) : globalSateIdx(graph), store_(store) {}
    bool LoadAllState(std::string_view stateFN);
    // The kept list for Move, Attack, Throw, BeHit, Dead and PowHit; a new one for the other kinds.
    std::vector<int> GetListStateType(AnimationStateType stype) const;
    std::vector<int> GenListStateType(AnimationStateType stype) const;
    void UnLoad() { stateData.clear(); }
    int count() const { return static_cast<int>(stateData.size()); }

    int globalSateIdx = 0;
    std::vector<AnimationStateData> stateData; // indexed by state id
    std::vector<int> stateMoveType, stateAttackType, stateThrowType, stateBehitType, stateDeadType, statePowHitType;
    int defaultState = -1;

private:
    friend class AnimationLoader;
    void BuildKindLists();
    AnimationLoader* store_;
};

class AnimationTransitionsLoader {
public:
    AnimationTransitionsLoader(int graph, AnimationLoader* store) : globalSateIdx(graph), store_(store) {}
    // Reads the transitions (the graph's states must be loaded; its clips are loaded here when missing).
    bool LoadAllTransition(std::string_view transFN);
    void ParseCondition();
    void InitListAnyStateTransID();
    // Length in seconds of the clip of a state / of a clip of this graph; 0 when there is none.
    float GetStateTime(int stateID) const;
    float GetClipTime(int animID) const;
    // The state exists and its clip row holds a clip.
    bool HasStateClip(int stateID) const;
    const std::vector<AnimationMapData>* animData() const; // loads the graph's clips when its slot is empty
    const std::vector<AnimationStateData>* stateData() const;
    void UnLoad() { transData.clear(); }
    int count() const { return static_cast<int>(transData.size()); }

    int globalSateIdx = 0;
    std::vector<AnimationTransitionData> transData;
    std::map<int, AnimationConditions> transCon; // by transition id
    std::vector<int> listAnyStateTransID;
    // Raised, from one count over every graph, whenever transCon is built or emptied: a runtime that kept
    // pointers to its conditions drops them when the round it took them in has passed.
    std::uint64_t conditionsRound() const { return conditionsRound_; }

private:
    friend class AnimationLoader;
    AnimationLoader* store_;
    void NewConditionsRound();
    std::uint64_t conditionsRound_ = 0;
};

} // namespace KelProject
