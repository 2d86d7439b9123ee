#pragma once
// When a transition may be taken: the condition cell parsed once at load into clauses, each a typed comparison
// of one graph variable with a constant, or an exit time on the clock of one state.
//
// Grammar: clauses split on ",", empty ones dropped; each clause split on every "<" and ">" (empty pieces
// dropped). A clause containing "ExitTime" with two pieces is an exit time (the second piece a state id; the
// time is that state's clip length minus the transition's fade length); with another count it is dropped.
// Any other clause is type, variable, operator, value: "bool", "int" or "float" (another type drops the clause),
// and the operator counts by its first character only ("=" equal, "!" differ, anything else never true).
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "zombie_body/animation_graph/AnimationGraphData.h"
#include "zombie_body/animation_graph/AnimationVars.h"

namespace KelProject {

class AnimationTransitionsLoader;
class AnimationVarsLoader;

// A condition cell that does not read: the whole transition table is rejected with this text.
class ConditionFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <class T>
struct AnimationConditionDataType {
    AnimVarName var;
    T value{};
    std::string operation;
    int slot = -1; // the variable's slot (AnimVarSlots): the condition is tested on every evaluation of every zombie
};

struct AnimationConditionDataExitTime {
    int stateID = 0;
    float exitTime = 0.f; // seconds on the state clock
};

// The exit-time clause's outcome for the runtime whose variables and clock these are.
inline bool ExitTimePassed(const AnimationConditionDataExitTime& e, const AnimationVars& v) {
    return v.curStateID == e.stateID && v.curDeltaTime >= e.exitTime;
}

using AnimationConditionData =
    std::variant<AnimationConditionDataType<bool>, AnimationConditionDataType<int>, AnimationConditionDataType<float>,
                 AnimationConditionDataExitTime>;

class AnimationConditions {
public:
    // Parses transData.condition; the exit times read clip lengths through `owner`. Throws ConditionFormatError.
    AnimationConditions(const AnimationTransitionsLoader* owner, const AnimationTransitionData& transData);

    // Whether the transition may be taken now for the runtime whose variables and clock these are.
    bool isEligible(const AnimationVars* animVar) const;
    // One typed comparison, by the operator's first character.
    template <class T>
    static bool Compare(const std::string& op, T left, T right);

    // The typed clauses whose variable the declarations lack (name and type), for the load's report.
    std::vector<std::string> UndeclaredVariables(const AnimationVarsLoader& vars) const;

    std::vector<AnimationConditionData> animConditions;
    bool hasExitConditions = false;
    const AnimationTransitionsLoader* owner = nullptr;

    int count() const { return static_cast<int>(animConditions.size()); }
    void UnLoad() { animConditions.clear(); }
};

} // namespace KelProject
