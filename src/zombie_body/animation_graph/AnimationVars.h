#pragma once
// One zombie's graph variables and state clock: its own copies of the declared variables (a write of a new name
// adds it) and where it is in the graph. Conditions are evaluated against this.
#include <string>
#include <unordered_map>

namespace KelProject {

class AnimationManager;

class AnimationVars {
public:
    std::unordered_map<std::string, bool> boolVar;
    std::unordered_map<std::string, int> intVar;
    std::unordered_map<std::string, float> floatVar;
    AnimationManager* owner = nullptr; // the runtime, which owns this
    int prevStateID = -1;
    int curStateID = -1;
    float curStateTime = 0.f; // length of the current state's clip, seconds
    float curDeltaTime = 0.f; // the state clock: frame time x the speed factor since the state was entered

    // An undeclared name reads the type's initial value (false, 0, 0).
    bool GetBool(const std::string& name) const;
    int GetInteger(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    void SetBool(const std::string& name, bool value) { boolVar[name] = value; }
    void SetInteger(const std::string& name, int value) { intVar[name] = value; }
    void SetFloat(const std::string& name, float value) { floatVar[name] = value; }
    bool ContainsVariable(const std::string& name) const;
    int count() const { return static_cast<int>(boolVar.size() + intVar.size() + floatVar.size()); }
    // Forgets where it was in the graph; the values stay.
    void Reset();
};

} // namespace KelProject
