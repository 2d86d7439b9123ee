#include "engine/ui/EventTrigger.h"

#include "engine/core/Registry.h"

namespace dg {

void EventTrigger::Entry::Describe(Fields& f) {
    f.Field("eventID", &Entry::eventID);
    f.Field("callback", &Entry::callback);
}

void EventTrigger::Describe(Fields& f) { f.Field("triggers", &EventTrigger::triggers); }
DG_REGISTER_COMPONENT(EventTrigger);

namespace {
const PointerEventData* g_current = nullptr;
} // namespace

const PointerEventData* EventTrigger::currentEvent() { return g_current; }

void EventTrigger::Add(EventTriggerType type, std::function<void()> fn) {
    Entry e;
    e.eventID = type;
    e.callback.AddListener(std::move(fn));
    triggers.push_back(std::move(e));
}

void EventTrigger::Run(EventTriggerType type, PointerEventData& e) {
    const PointerEventData* outer = g_current;
    g_current = &e;
    // By index: a callback may add entries (they run from the next event on).
    std::size_t n = triggers.size();
    for (std::size_t i = 0; i < n && i < triggers.size(); ++i) {
        if (triggers[i].eventID != type) continue;
        UIEvent callback = triggers[i].callback; // a callback may remove its own entry
        callback.Invoke();
    }
    g_current = outer;
}

} // namespace dg
