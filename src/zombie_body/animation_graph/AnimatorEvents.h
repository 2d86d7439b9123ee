#pragma once
// Names for the state and transition hashes of the engine's other animation system (state machines driven by
// parameters). The zombies run on their own table-driven graphs, so nothing in the game listens yet; the layer
// is kept for scenes authored with that system.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace KelProject {

class AnimatorEventLayer {
public:
    // Fills the two maps from their pairs of arrays (the first name of a repeated key wins, a key without a name
    // is skipped) and lets the arrays go.
    void MakeDictionaries();
    // The name of a hash, "" when unknown.
    std::string GetStateName(int nameHash) const;
    std::string GetTransitionName(int nameHash) const;

    bool isListening = true;
    std::vector<int> _stateKeys;
    std::vector<std::string> _stateNames;
    std::vector<int> _transitionKeys;
    std::vector<std::string> _transitionNames;
    int previousState = 0;
    int currentState = 0;
    std::unordered_map<int, std::string> stateNames;
    std::unordered_map<int, std::string> transitionNames;
};

// The scene component that would carry the layers; it does nothing of its own.
class AnimatorEvents : public dg::Component {
public:
    static void Describe(dg::Fields&) {}
};

} // namespace KelProject
