#pragma once
// The one bus of the game: a table from message type to an ordered handler list. A post walks a snapshot of the
// list, so handlers that register or unregister during delivery change the next post, not this one; a handler
// may post another message, and that delivery ends before this one goes on. A handler that throws stops the
// delivery and the exception reaches the poster.
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "foundation/bus/EventBus.h"

namespace KelProject::EventBus {

class SimpleEventBus final : public EventBus {
public:
    SimpleEventBus() = default;

    using EventBus::Post;
    using EventBus::Register;
    using EventBus::Unregister;
    void Register(std::type_index type, Handler handler) override;
    void Unregister(std::type_index type, const Handler& handler) override;
    void Post(Event& message) override;
    void Exit() override;

    // The live handlers of a type, in delivery order (tests and diagnostics).
    std::size_t HandlerCount(std::type_index type) const;
    // Whether the table has an entry for the type (a lookup leaves an empty one behind, as the game's bus did).
    bool HasEntry(std::type_index type) const { return bus.contains(type); }

private:
    using List = std::vector<Handler>;
    // Lists are replaced, never edited in place: a post holds the list it started with.
    std::shared_ptr<const List>& Slot(std::type_index type);
    static std::shared_ptr<List> WithoutDead(const List& list);

    std::unordered_map<std::type_index, std::shared_ptr<const List>> bus;
};

} // namespace KelProject::EventBus
