#pragma once
// One zombie's graph variables and state clock: its own copies of the declared variables (a write of a new name
// adds it) and where it is in the graph. Conditions are evaluated against this.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace KelProject {

class AnimationManager;

// A variable's name with its hash worked out once: a condition read on every evaluation, or a name the game
// reads each frame, finds its variable without hashing the name again.
struct AnimVarName {
    AnimVarName() : AnimVarName(std::string()) {}
    explicit AnimVarName(std::string n) : name(std::move(n)), hash(std::hash<std::string_view>{}(name)) {}
    std::string name;
    std::size_t hash;
};

// The variables' maps look names up as text or as a named hash (the same hash as the text's).
struct AnimVarHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); } // text of any kind
    std::size_t operator()(const AnimVarName& n) const { return n.hash; }
};
struct AnimVarEq {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return a == b; }
    bool operator()(const AnimVarName& a, std::string_view b) const { return a.name == b; }
    bool operator()(std::string_view a, const AnimVarName& b) const { return a == b.name; }
};
template <class T>
using AnimVarMap = std::unordered_map<std::string, T, AnimVarHash, AnimVarEq>;

class AnimationVars {
public:
    AnimVarMap<bool> boolVar;
    AnimVarMap<int> intVar;
    AnimVarMap<float> floatVar;
    AnimationManager* owner = nullptr; // the runtime, which owns this
    int prevStateID = -1;
    int curStateID = -1;
    float curStateTime = 0.f; // length of the current state's clip, seconds
    float curDeltaTime = 0.f; // the state clock: frame time x the speed factor since the state was entered

    // An undeclared name reads the type's initial value (false, 0, 0).
    bool GetBool(const std::string& name) const;
    int GetInteger(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    float GetFloat(const AnimVarName& name) const;
    void SetBool(const std::string& name, bool value) { boolVar[name] = value; }
    void SetInteger(const std::string& name, int value) { intVar[name] = value; }
    void SetFloat(const std::string& name, float value) { floatVar[name] = value; }
    bool ContainsVariable(const std::string& name) const;
    int count() const { return static_cast<int>(boolVar.size() + intVar.size() + floatVar.size()); }
    // Forgets where it was in the graph; the values stay.
    void Reset();
};

} // namespace KelProject
