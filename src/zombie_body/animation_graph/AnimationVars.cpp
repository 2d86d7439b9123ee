/*
 * Stores graph variables by slot number rather than by name. A name resolves to a slot through one
 * map per value type, shared by every table of that type, and the slot then indexes the table's
 * own cells. Reads leave both untouched, while a write may add a slot and a cell. Writes that
 * count as a change raise the table's counter and stamp the cell with it, which is how a reader
 * later tells what changed.
 */
#include "zombie_body/animation_graph/AnimationVars.h"

#include <algorithm>
#include <cstring>

namespace KelProject {

namespace {
template <class T>
AnimVarMap<int>& SlotsOf() {
    static AnimVarMap<int> slots;
    return slots;
}

// Bits, not ==: a NaN rewritten with the same bits is no change, while 0 to -0 is one.
template <class T>
bool SameBits(T a, T b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
} // namespace

template <class T>
int AnimVarSlots<T>::Of(std::string_view name) {
    AnimVarMap<int>& slots = SlotsOf<T>();
    if (auto it = slots.find(name); it != slots.end()) return it->second;
    // Entries are never erased, so the size is the next free number: with three names known, the
    // fourth gets 3.
    const int slot = static_cast<int>(slots.size());
    slots.emplace(std::string(name), slot);
    return slot;
}

template <class T>
int AnimVarSlots<T>::Find(std::string_view name) {
    const AnimVarMap<int>& slots = SlotsOf<T>();
    auto it = slots.find(name);
    return it == slots.end() ? -1 : it->second;
}

template <class T>
int AnimVarSlots<T>::Find(const AnimVarName& name) {
    const AnimVarMap<int>& slots = SlotsOf<T>();
    auto it = slots.find(name);
    return it == slots.end() ? -1 : it->second;
}

// Growing can move the cells, so a reference obtained earlier may dangle once a new slot is added.
template <class T>
typename AnimVarTable<T>::Cell& AnimVarTable<T>::Grow(int slot) {
    const auto i = static_cast<std::size_t>(slot);
    if (i >= cells_.size()) cells_.resize(i + 1);
    return cells_[i];
}

template <class T>
AnimVarTable<T>& AnimVarTable<T>::operator=(const AnimVarMap<T>& values) {
    ++changes_;
    for (Cell& c : cells_) c = Cell{T{}, false, changes_};
    for (const auto& [name, value] : values) Grow(AnimVarSlots<T>::Of(name)) = Cell{value, true, changes_};
    size_ = values.size();
    return *this;
}

template <class T>
AnimVarTable<T>& AnimVarTable<T>::operator=(const AnimVarTable& other) {
    if (this == &other) return *this;
    // Above both counts, so with 5 here and 9 there every cell is stamped 10.
    const std::uint64_t changes = std::max(changes_, other.changes_) + 1;
    const std::size_t n = std::max(cells_.size(), other.cells_.size());
    cells_ = other.cells_;
    // Keeps slots only this table had, now absent but stamped; cut off, they would report 0, as if
    // never changed.
    cells_.resize(n);
    for (Cell& c : cells_) c.stamp = changes;
    size_ = other.size_;
    changes_ = changes;
    return *this;
}

template <class T>
T& AnimVarTable<T>::operator[](std::string_view name) {
    Cell& c = Grow(AnimVarSlots<T>::Of(name));
    if (!c.present) {
        c.present = true;
        c.value = T{};
        ++size_;
    }
    // Stamped before the caller writes, so a later write through a kept reference goes uncounted.
    c.stamp = ++changes_;
    return c.value;
}

template <class T>
bool AnimVarTable<T>::Set(std::string_view name, T value) {
    Cell& c = Grow(AnimVarSlots<T>::Of(name));
    // An absent variable set to 0 still counts as a change.
    if (c.present && SameBits(c.value, value)) return false;
    if (!c.present) {
        c.present = true;
        ++size_;
    }
    c.value = value;
    c.stamp = ++changes_;
    return true;
}

// The member definitions live here, so other value types would not link.
template struct AnimVarSlots<bool>;
template struct AnimVarSlots<int>;
template struct AnimVarSlots<float>;
template class AnimVarTable<bool>;
template class AnimVarTable<int>;
template class AnimVarTable<float>;

namespace {
template <class T, class K>
T Read(const AnimVarTable<T>& table, const K& name) {
    const T* v = table.Find(name);
    return v ? *v : T{};
}
} // namespace

bool AnimationVars::GetBool(const std::string& name) const { return Read(boolVar, name); }
int AnimationVars::GetInteger(const std::string& name) const { return Read(intVar, name); }
float AnimationVars::GetFloat(const std::string& name) const { return Read(floatVar, name); }
float AnimationVars::GetFloat(const AnimVarName& name) const { return Read(floatVar, name); }

bool AnimationVars::ContainsVariable(const std::string& name) const {
    return boolVar.count(name) || intVar.count(name) || floatVar.count(name);
}

void AnimationVars::Reset() {
    prevStateID = -1;
    curStateID = -1;
    curStateTime = 0.f;
    curDeltaTime = 0.f;
}

} // namespace KelProject
