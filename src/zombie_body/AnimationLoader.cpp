/*
 * Fills and empties the per-graph slots for clips, states and transitions, plus one table of
 * variables. The bulk loads visit the graphs flagged isNeedLoaded, and the bulk unloads visit the
 * others. A slot that is still empty is filled by MapOf, StatesOf or TransitionsOf at the first
 * request. Each per-graph loader points back to its store, so moving a store has to redirect those
 * pointers.
 */
#include "zombie_body/AnimationLoader.h"

#include "game/KelSystem.h"

namespace KelProject {

AnimationLoader& AnimationLoader::operator=(AnimationLoader&& other) noexcept {
    if (this == &other) return *this;
    animVars = std::move(other.animVars);
    animMap = std::move(other.animMap);
    animStates = std::move(other.animStates);
    animTrans = std::move(other.animTrans);
    // The counters are copied, so the moved-from store keeps its counts although its tables are
    // gone.
    variablesLoads = other.variablesLoads;
    animationLoads = other.animationLoads;
    stateLoads = other.stateLoads;
    transitionLoads = other.transitionLoads;
    animationUnloads = other.animationUnloads;
    stateUnloads = other.stateUnloads;
    transitionUnloads = other.transitionUnloads;
    // The loaders find their graph's other tables through the store they belong to.
    for (auto& m : animMap) if (m) m->store_ = this;
    for (auto& s : animStates) if (s) s->store_ = this;
    for (auto& t : animTrans) if (t) t->store_ = this;
    return *this;
}

AnimationLoader* AnimationLoader::Current() {
    KelSystem* system = KelSystem::instance.get();
    if (!system) return nullptr;
    // The shared pointer stays with the system; callers get a raw pointer that does not keep the
    // store alive.
    if (!system->animLoader) system->animLoader = std::make_shared<AnimationLoader>();
    return system->animLoader.get();
}

void AnimationLoader::LoadAll() {
    LoadAllVariables();
    LoadAllAnimation();
    LoadAllStates();
    LoadAllTransitions();
}

void AnimationLoader::LoadAllVariables() {
    ++variablesLoads;
    LoadVariables();
}

bool AnimationLoader::LoadVariables() {
    // The variables loader is emptied and reused, so a pointer from Vars() survives a reload. The
    // per-graph loads replace their loader instead.
    if (animVars) animVars->UnLoad();
    else animVars = std::make_unique<AnimationVarsLoader>();
    return animVars->LoadVariable(AnimConst::animVarFilename);
}

void AnimationLoader::LoadAllAnimation() {
    ++animationLoads;
    // With flags true, false, true for graphs 0, 1 and 2, graphs 0 and 2 are loaded and slot 1
    // stays as it was. A broken table does not end the loop, since the result is ignored.
    for (int g = 0; g < static_cast<int>(kGraphCount); ++g)
        if (AnimConst::animCof()[static_cast<std::size_t>(g)].isNeedLoaded) LoadAnimation(g);
}

void AnimationLoader::LoadAllStates() {
    ++stateLoads;
    for (int g = 0; g < static_cast<int>(kGraphCount); ++g)
        if (AnimConst::animCof()[static_cast<std::size_t>(g)].isNeedLoaded) LoadStates(g);
}

void AnimationLoader::LoadAllTransitions() {
    ++transitionLoads;
    for (int g = 0; g < static_cast<int>(kGraphCount); ++g)
        if (AnimConst::animCof()[static_cast<std::size_t>(g)].isNeedLoaded) LoadTransitions(g);
}

bool AnimationLoader::LoadAnimation(int g) {
    // The range test comes before the cast: -1 as std::size_t would be a huge index.
    if (!Valid(g)) return false;
    auto& slot = animMap[static_cast<std::size_t>(g)];
    // The slot's former loader is destroyed here, so pointers obtained earlier from MapOf must not
    // be used after a reload.
    slot = std::make_unique<AnimationMapLoader>(g, this);
    return slot->LoadAllAnimationInFile(AnimConst::animCof()[static_cast<std::size_t>(g)].animMapFilename);
}

bool AnimationLoader::LoadStates(int g) {
    if (!Valid(g)) return false;
    auto& slot = animStates[static_cast<std::size_t>(g)];
    slot = std::make_unique<AnimationStatesLoader>(g, this);
    return slot->LoadAllState(AnimConst::animCof()[static_cast<std::size_t>(g)].animStateFilename);
}

bool AnimationLoader::LoadTransitions(int g) {
    if (!Valid(g)) return false;
    auto& slot = animTrans[static_cast<std::size_t>(g)];
    slot = std::make_unique<AnimationTransitionsLoader>(g, this);
    return slot->LoadAllTransition(AnimConst::animCof()[static_cast<std::size_t>(g)].animTransFilename);
}

void AnimationLoader::UnLoadAllTransitions() {
    ++transitionUnloads;
    for (int g = 0; g < static_cast<int>(kGraphCount); ++g)
        if (!AnimConst::animCof()[static_cast<std::size_t>(g)].isNeedLoaded) UnLoadTransitions(g);
}

void AnimationLoader::UnLoadAllStates() {
    ++stateUnloads;
    for (int g = 0; g < static_cast<int>(kGraphCount); ++g)
        if (!AnimConst::animCof()[static_cast<std::size_t>(g)].isNeedLoaded) UnLoadStates(g);
}

void AnimationLoader::UnLoadAllAnimation() {
    ++animationUnloads;
    for (int g = 0; g < static_cast<int>(kGraphCount); ++g)
        if (!AnimConst::animCof()[static_cast<std::size_t>(g)].isNeedLoaded) UnLoadAnimation(g);
}

void AnimationLoader::UnLoadAnimation(int g) { if (Valid(g)) animMap[static_cast<std::size_t>(g)].reset(); }
void AnimationLoader::UnLoadStates(int g) { if (Valid(g)) animStates[static_cast<std::size_t>(g)].reset(); }
void AnimationLoader::UnLoadTransitions(int g) { if (Valid(g)) animTrans[static_cast<std::size_t>(g)].reset(); }

// Drops the resident graphs too, which the UnLoadAll methods keep. The counters are left alone.
void AnimationLoader::UnLoad() {
    animVars.reset();
    for (auto& m : animMap) m.reset();
    for (auto& s : animStates) s.reset();
    for (auto& t : animTrans) t.reset();
}

AnimationMapLoader* AnimationLoader::MapOf(int g) {
    if (!Valid(g)) return nullptr;
    // Only an empty slot causes a load. A broken table still leaves a loader in the slot, so it is
    // not read again until the slot is unloaded or LoadAnimation is called directly.
    if (!animMap[static_cast<std::size_t>(g)]) LoadAnimation(g);
    return animMap[static_cast<std::size_t>(g)].get();
}

AnimationStatesLoader* AnimationLoader::StatesOf(int g) {
    if (!Valid(g)) return nullptr;
    if (!animStates[static_cast<std::size_t>(g)]) LoadStates(g);
    return animStates[static_cast<std::size_t>(g)].get();
}

AnimationTransitionsLoader* AnimationLoader::TransitionsOf(int g) {
    if (!Valid(g)) return nullptr;
    if (!animTrans[static_cast<std::size_t>(g)]) LoadTransitions(g);
    return animTrans[static_cast<std::size_t>(g)].get();
}

AnimationVarsLoader* AnimationLoader::Vars() {
    // LoadVariables creates the loader before reading, so the result is not null even when the
    // table is broken.
    if (!animVars) LoadVariables();
    return animVars.get();
}

} // namespace KelProject
