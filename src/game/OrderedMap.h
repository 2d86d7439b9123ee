#pragma once
// The profile's dictionaries. Saves write a map "in map order", and the game was written against a hash map whose
// enumeration order is its insertion order, with one twist: a removed entry leaves a hole that the next insertion
// fills (the most recently freed hole first). This map keeps exactly that order, so a save written here lists its
// entries as the original game listed them, and a choice that walks a map picks the same entry.
#include <cstddef>
#include <functional>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

namespace KelProject {

template <class K, class V, class Hash = std::hash<K>>
class OrderedMap {
    using Slot = std::optional<std::pair<const K, V>>;

    template <class SlotIt, class Value>
    class Iter {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::pair<const K, V>;
        using difference_type = std::ptrdiff_t;
        using pointer = Value*;
        using reference = Value&;

        Iter() = default;
        Iter(SlotIt it, SlotIt end) : it_(it), end_(end) { Skip(); }
        template <class OtherIt, class OtherValue>
        Iter(const Iter<OtherIt, OtherValue>& o) : it_(o.it_), end_(o.end_) {}

        reference operator*() const { return **it_; }
        pointer operator->() const { return &**it_; }
        Iter& operator++() {
            ++it_;
            Skip();
            return *this;
        }
        Iter operator++(int) {
            Iter old = *this;
            ++*this;
            return old;
        }
        template <class OtherIt, class OtherValue>
        bool operator==(const Iter<OtherIt, OtherValue>& o) const { return it_ == o.it_; }

    private:
        template <class, class>
        friend class Iter;
        friend class OrderedMap;
        void Skip() {
            while (it_ != end_ && !it_->has_value()) ++it_;
        }
        SlotIt it_{};
        SlotIt end_{};
    };

public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<const K, V>;
    using iterator = Iter<typename std::vector<Slot>::iterator, value_type>;
    using const_iterator = Iter<typename std::vector<Slot>::const_iterator, const value_type>;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<std::pair<K, V>> entries) {
        for (const auto& [k, v] : entries) insert_or_assign(k, v);
    }
    OrderedMap(const OrderedMap& o) { CopyFrom(o); }
    OrderedMap& operator=(const OrderedMap& o) {
        if (this != &o) {
            clear();
            CopyFrom(o);
        }
        return *this;
    }
    OrderedMap(OrderedMap&&) noexcept = default;
    OrderedMap& operator=(OrderedMap&&) noexcept = default;

    iterator begin() { return iterator(slots_.begin(), slots_.end()); }
    iterator end() { return iterator(slots_.end(), slots_.end()); }
    const_iterator begin() const { return const_iterator(slots_.begin(), slots_.end()); }
    const_iterator end() const { return const_iterator(slots_.end(), slots_.end()); }

    std::size_t size() const { return index_.size(); }
    bool empty() const { return index_.empty(); }
    bool contains(const K& key) const { return index_.count(key) != 0; }
    std::size_t count(const K& key) const { return index_.count(key); }

    iterator find(const K& key) {
        auto it = index_.find(key);
        return it == index_.end() ? end() : iterator(slots_.begin() + it->second, slots_.end());
    }
    const_iterator find(const K& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? end() : const_iterator(slots_.begin() + it->second, slots_.end());
    }
    // The value, or nullptr when the key is absent.
    V* get(const K& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &slots_[it->second]->second;
    }
    const V* get(const K& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &slots_[it->second]->second;
    }
    V& at(const K& key) {
        if (V* v = get(key)) return *v;
        throw std::out_of_range("key not found");
    }
    const V& at(const K& key) const {
        if (const V* v = get(key)) return *v;
        throw std::out_of_range("key not found");
    }
    // The value, inserting a default one when the key is absent.
    V& operator[](const K& key) { return try_emplace(key).first->second; }

    // Adds the entry when the key is absent; false (and nothing changes) when it is present.
    template <class... Args>
    std::pair<iterator, bool> try_emplace(const K& key, Args&&... args) {
        auto it = index_.find(key);
        if (it != index_.end()) return {iterator(slots_.begin() + it->second, slots_.end()), false};
        std::size_t slot;
        if (!free_.empty()) {
            slot = free_.back();
            free_.pop_back();
            slots_[slot].emplace(std::piecewise_construct, std::forward_as_tuple(key),
                                 std::forward_as_tuple(std::forward<Args>(args)...));
        } else {
            slot = slots_.size();
            slots_.emplace_back(std::in_place, std::piecewise_construct, std::forward_as_tuple(key),
                                std::forward_as_tuple(std::forward<Args>(args)...));
        }
        index_.emplace(key, slot);
        return {iterator(slots_.begin() + slot, slots_.end()), true};
    }
    // Replaces the value in place (the entry keeps its position) or adds the entry.
    template <class M>
    void insert_or_assign(const K& key, M&& value) {
        auto [it, added] = try_emplace(key, std::forward<M>(value));
        if (!added) it->second = std::forward<M>(value);
    }
    // Removes the entry; its position is the next one an insertion fills. 1 when it was there.
    std::size_t erase(const K& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return 0;
        slots_[it->second].reset();
        free_.push_back(it->second);
        index_.erase(it);
        return 1;
    }
    void clear() {
        slots_.clear();
        free_.clear();
        index_.clear();
    }

    // Equal entries in the same enumeration order.
    friend bool operator==(const OrderedMap& a, const OrderedMap& b) {
        if (a.size() != b.size()) return false;
        auto ib = b.begin();
        for (const auto& entry : a) {
            if (!(entry.first == ib->first) || !(entry.second == ib->second)) return false;
            ++ib;
        }
        return true;
    }

private:
    void CopyFrom(const OrderedMap& o) {
        // A copy keeps the holes too, so copy and original go on filling them the same way.
        slots_.reserve(o.slots_.size());
        for (const Slot& s : o.slots_) {
            if (s) slots_.emplace_back(std::in_place, s->first, s->second);
            else slots_.emplace_back();
        }
        free_ = o.free_;
        index_ = o.index_;
    }

    std::vector<Slot> slots_;
    std::vector<std::size_t> free_; // freed positions, the most recent last
    std::unordered_map<K, std::size_t, Hash> index_;
};

} // namespace KelProject
