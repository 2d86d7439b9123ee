/*
 * Keeps the observer list free of destroyed scene objects and passes raised changes on to the
 * rest. Adding and removing both purge dead entries first, while notifying and counting only skip
 * them.
 */
#include "foundation/SimpleObservable.h"

#include <algorithm>

namespace KelProject {

void SimpleObservable::DropDead() {
    std::erase_if(observers, [](const Entry& e) { return !e.alive(); });
}

void SimpleObservable::addObserver(Observer* obs) {
    if (!obs) return;
    DropDead(); // so that a new observer at a dead one's address is not mistaken for it
    Entry e;
    e.observer = obs;
    // An observer that is no dg::Object has no life block and counts as alive for good, so its
    // owner must remove it before destroying it.
    if (auto* object = dynamic_cast<dg::Object*>(obs)) e.life = object->refBlock();
    observers.push_back(std::move(e));
}

void SimpleObservable::removeObserver(Observer* obs) {
    DropDead();
    auto it = std::find_if(observers.begin(), observers.end(), [obs](const Entry& e) { return e.observer == obs; });
    if (it != observers.end()) observers.erase(it);
}

void SimpleObservable::notifyObservers(dg::Object* data) {
    if (!bChanged) return;
    bChanged = false;
    // Iterating over a copy lets an observer add or remove entries during its call. One removed in
    // mid-round is still told this time; one added waits for the next.
    const std::vector<Entry> snapshot = observers;
    for (const Entry& e : snapshot) {
        // Checked right before each call, since an earlier observer may have destroyed this one.
        if (e.alive()) e.observer->UpdateObserver(this, data);
    }
}

std::size_t SimpleObservable::observerCount() const {
    return static_cast<std::size_t>(std::count_if(observers.begin(), observers.end(),
                                                  [](const Entry& e) { return e.alive(); }));
}

} // namespace KelProject
