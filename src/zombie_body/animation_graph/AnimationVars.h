#pragma once
// One zombie's graph variables and state clock: its own copies of the declared variables (a write of a new name
// adds it) and where it is in the graph. Conditions are evaluated against this.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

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

// Every variable name of one type the graphs have met gets a slot number, the same for every zombie and kept for
// the whole run: a condition keeps its variable's slot and reads a zombie's value without a lookup by name.
// (Graphs are loaded and stepped on the game's thread only.)
template <class T>
struct AnimVarSlots {
    static int Of(std::string_view name); // numbered on first sight
    static int Find(std::string_view name); // -1 for a name never seen
    static int Find(const AnimVarName& name);
};

// One zombie's variables of one type, by slot. Reads by name behave as the map it replaces; every change of a
// value (and every write access by name, which may change it) stamps its slot with a new count, so that a
// runtime can tell whether the variables its conditions read changed since it last looked.
template <class T>
class AnimVarTable {
public:
    AnimVarTable() = default;
    AnimVarTable(const AnimVarTable&) = default;
    AnimVarTable(AnimVarTable&&) noexcept = default;
    // Wholesale: exactly the given names and values. Every slot counts as changed, later than any change this
    // table counted before (the other table's counts are its own).
    AnimVarTable& operator=(const AnimVarMap<T>& values);
    AnimVarTable& operator=(const AnimVarTable& other);
    // The value under the name, added with the type's initial value when missing. Counts as a change.
    T& operator[](std::string_view name);
    // A write; true when the value was not there or differed (bit for bit).
    bool Set(std::string_view name, T value);
    std::size_t count(std::string_view name) const { return Find(name) ? 1 : 0; }
    std::size_t size() const { return size_; }
    const T* Find(std::string_view name) const { return At(AnimVarSlots<T>::Find(name)); }
    const T* Find(const AnimVarName& name) const { return At(AnimVarSlots<T>::Find(name)); }
    // Null when this zombie has no variable in the slot.
    const T* At(int slot) const {
        if (slot < 0 || static_cast<std::size_t>(slot) >= cells_.size()) return nullptr;
        const Cell& c = cells_[static_cast<std::size_t>(slot)];
        return c.present ? &c.value : nullptr;
    }
    // The count of the slot's last change (0: never); rises with every change of any slot of the table.
    std::uint64_t ChangedAt(int slot) const {
        return slot >= 0 && static_cast<std::size_t>(slot) < cells_.size() ? cells_[static_cast<std::size_t>(slot)].stamp : 0;
    }
    std::uint64_t changes() const { return changes_; }

private:
    struct Cell {
        T value{};
        bool present = false;
        std::uint64_t stamp = 0;
    };
    Cell& Grow(int slot);

    std::vector<Cell> cells_;
    std::size_t size_ = 0;
    std::uint64_t changes_ = 0;
};

class AnimationVars {
public:
    AnimVarTable<bool> boolVar;
    AnimVarTable<int> intVar;
    AnimVarTable<float> floatVar;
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
    void SetBool(const std::string& name, bool value) { boolVar.Set(name, value); }
    void SetInteger(const std::string& name, int value) { intVar.Set(name, value); }
    void SetFloat(const std::string& name, float value) { floatVar.Set(name, value); }
    bool ContainsVariable(const std::string& name) const;
    int count() const { return static_cast<int>(boolVar.size() + intVar.size() + floatVar.size()); }
    // Forgets where it was in the graph; the values stay.
    void Reset();
};

} // namespace KelProject
