#include "zombie_body/animation_graph/AnimatorEvents.h"

#include <algorithm>

#include "engine/core/Registry.h"

namespace KelProject {

DG_REGISTER_COMPONENT(AnimatorEvents);

namespace {

void Fill(std::unordered_map<int, std::string>& into, std::vector<int>& keys, std::vector<std::string>& names) {
    // Arrays of unequal length pair up as far as both go: a key without a name has nothing to answer.
    const std::size_t n = std::min(keys.size(), names.size());
    for (std::size_t i = 0; i < n; ++i) into.try_emplace(keys[i], names[i]);
    keys = {};
    names = {};
}

std::string Find(const std::unordered_map<int, std::string>& in, int hash) {
    auto it = in.find(hash);
    return it == in.end() ? std::string() : it->second;
}

} // namespace

void AnimatorEventLayer::MakeDictionaries() {
    Fill(stateNames, _stateKeys, _stateNames);
    Fill(transitionNames, _transitionKeys, _transitionNames);
}

std::string AnimatorEventLayer::GetStateName(int nameHash) const { return Find(stateNames, nameHash); }
std::string AnimatorEventLayer::GetTransitionName(int nameHash) const { return Find(transitionNames, nameHash); }

} // namespace KelProject
