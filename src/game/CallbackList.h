#pragma once
// A list of argument-free callbacks, raised in the order they were added: how KelSystem tells views and managers
// that a balance or a collection of the profile changed.
//
// Add and Remove replace the list rather than edit it, so a raise walks the list as it was when the raise began: a
// callback added meanwhile waits for the next raise. A callback removed meanwhile is not called either, since its
// owner may be gone by then. Add hands back a token; Remove takes it (an unknown or spent token does nothing).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace KelProject {

class CallbackList {
public:
    using Token = std::uint64_t; // never 0, so 0 can mean "not subscribed"

    CallbackList() = default;
    // Entries are shared with running raises; a copy would share them too, so lists are not copied.
    CallbackList(const CallbackList&) = delete;
    CallbackList& operator=(const CallbackList&) = delete;

    Token Add(std::function<void()> callback);
    void Remove(Token token);
    // Calls every callback of the list as it is now.
    void Raise() const;
    void Clear();
    std::size_t size() const;
    bool empty() const { return size() == 0; }

private:
    struct Entry {
        Token token;
        std::function<void()> callback;
        bool removed = false;
    };
    using List = std::vector<std::shared_ptr<Entry>>;

    std::shared_ptr<const List> list_;
    Token nextToken_ = 1;
};

} // namespace KelProject
