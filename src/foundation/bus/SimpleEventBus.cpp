/*
 * Keeps one handler list per message type and delivers each post from the list of the message's
 * run-time type. Registering and unregistering both build a filtered copy and swap it into the
 * table, so a delivery under way goes on with the list it took. Handlers of destroyed owners are
 * skipped during a post and dropped at the next swap.
 */
#include "foundation/bus/SimpleEventBus.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace KelProject::EventBus {

namespace {
// One shared empty list serves every new entry, so Slot never hands out a null list and a first
// lookup allocates no vector of its own.
const std::shared_ptr<const std::vector<Handler>>& EmptyList() {
    static const auto empty = std::make_shared<const std::vector<Handler>>();
    return empty;
}

// The demangler returns a malloc'd buffer, hence std::free; when it fails, the mangled name is
// used as it is.
std::string Readable(const char* mangled) {
    int status = 0;
    char* text = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = status == 0 && text ? text : mangled;
    std::free(text);
    return out;
}
} // namespace

std::shared_ptr<const SimpleEventBus::List>& SimpleEventBus::Slot(std::type_index type) {
    auto& slot = bus[type];
    if (!slot) slot = EmptyList();
    return slot;
}

std::shared_ptr<SimpleEventBus::List> SimpleEventBus::WithoutDead(const List& list) {
    auto out = std::make_shared<List>();
    out->reserve(list.size());
    for (const Handler& h : list) if (h.alive()) out->push_back(h);
    return out;
}

void SimpleEventBus::Register(std::type_index type, Handler handler) {
    if (handler.empty()) return;
    // A handler of one message type registered for another would be handed a message it cannot read.
    if (handler.parameterType() != typeid(Event) && std::type_index(handler.parameterType()) != type) {
        dg::Debug::LogError("SimpleEventBus: a handler of " +
                            Readable(handler.parameterType().name()) +
                            " cannot be registered for " + Readable(type.name()));
        return;
    }
    auto& slot = Slot(type);
    // Dead handlers go first, so that a new object at a dead one's address is not taken for it.
    auto next = WithoutDead(*slot);
    List& list = *next;
    if (std::find(list.begin(), list.end(), handler) == list.end()) list.push_back(std::move(handler));
    slot = std::move(next);
}

// The filtered list is stored even when no equal handler is found, so dead ones still go. The
// entry stays in the table when its list becomes empty.
void SimpleEventBus::Unregister(std::type_index type, const Handler& handler) {
    auto& slot = Slot(type);
    auto next = WithoutDead(*slot);
    List& list = *next;
    auto it = std::find(list.begin(), list.end(), handler);
    if (it != list.end()) list.erase(it);
    slot = std::move(next);
}

void SimpleEventBus::Post(Event& message) {
    const std::type_index type(typeid(message));
    // Copying the pointer keeps this list alive even if a handler replaces the entry or calls
    // Exit.
    std::shared_ptr<const List> snapshot = Slot(type);
    bool sawDead = false;
    for (const Handler& h : *snapshot) {
        // Checked at the call: an earlier handler of this post may have destroyed a later one's owner.
        if (!h.alive()) {
            sawDead = true;
            continue;
        }
        h(message);
    }
    if (sawDead) {
        // Looked up afresh, because a handler may have emptied the table or swapped the list.
        // Filtering the current list instead of the snapshot keeps registrations made during
        // delivery.
        auto it = bus.find(type);
        if (it != bus.end() && it->second) it->second = WithoutDead(*it->second);
    }
}

void SimpleEventBus::Exit() { bus.clear(); }

// Uses find instead of Slot, so counting leaves no entry behind.
std::size_t SimpleEventBus::HandlerCount(std::type_index type) const {
    auto it = bus.find(type);
    if (it == bus.end() || !it->second) return 0;
    return static_cast<std::size_t>(std::count_if(it->second->begin(), it->second->end(),
                                                  [](const Handler& h) { return h.alive(); }));
}

} // namespace KelProject::EventBus
