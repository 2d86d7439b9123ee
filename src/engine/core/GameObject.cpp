/*
 * Implements the parts of GameObject that need the World: creation, activity changes, messages and
 * searches. Objects live in one list in the World, and the searches scan it from the front,
 * skipping destroyed objects. Messages go through the handler table of each component's type, and
 * the upward and broadcast forms are built on SendMessage.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace dg {

GameObject::GameObject() = default;
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) {
    World& w = World::Get();
    return w.NewObject(std::move(name), w.activeScene);
}

void GameObject::set_layer(int layer) { layer_ = std::clamp(layer, 0, 31); }

// Only the object's own switch is set here; RefreshActive works out the effective state from the
// parent's. A root has no parent to hold it back, so it passes true.
void GameObject::SetActive(bool active) {
    if (destroyed_ || activeSelf_ == active) return;
    activeSelf_ = active;
    Transform* p = transform_->parent();
    World::Get().RefreshActive(this, p ? p->gameObject()->activeInHierarchy() : true);
}

Component* GameObject::AddComponent(const ComponentType& type) {
    if (!type.factory) return nullptr;
    Component* c = type.factory();
    AttachComponent(c, type);
    return c;
}

void GameObject::AttachComponent(Component* c, const ComponentType& type) { World::Get().Attach(this, c, type); }

// Compares the exact registered name, so unlike GetComponent<T> it doesn't find a subclass by its
// base's name.
Component* GameObject::GetComponentByTypeName(std::string_view typeName) const {
    for (auto& c : components_) {
        if (c->IsAlive() && c->type().name == typeName) return c.get();
    }
    return nullptr;
}

void GameObject::SendMessage(std::string_view name, const MessageArg& arg) const {
    if (!activeInHierarchy_ || destroyed_) return;
    // Snapshot: a receiver may add or remove components.
    std::vector<Component*> list;
    for (auto& c : components_) if (c->IsAlive()) list.push_back(c.get());
    for (Component* c : list) {
        // Checked again because an earlier receiver may have destroyed this component since the
        // snapshot was taken.
        if (!c->IsAlive()) continue;
        auto& msgs = c->type().fields.messages();
        auto it = msgs.find(name);
        // A component whose type has no handler of this name is passed over silently.
        if (it == msgs.end()) continue;
        const MessageFn& fn = it->second;
        // The view may lack a terminating zero, hence the temporary string, which lives until
        // GuardedCall returns.
        GuardedCall(c, std::string(name).c_str(), [&] { fn(c, arg); });
    }
}

void GameObject::SendMessageUpwards(std::string_view name, const MessageArg& arg) const {
    // An inactive ancestor receives nothing, but the walk still goes on to its parents.
    for (const GameObject* g = this; g; g = g->parentObject()) g->SendMessage(name, arg);
}

void GameObject::BroadcastMessage(std::string_view name, const MessageArg& arg) const {
    std::vector<GameObject*> all;
    // The receivers are gathered before any handler runs, since a handler may change the hierarchy
    // during the walk. Each is then checked again for being alive and active.
    VisitDepthFirst(false, [&](GameObject* g) { all.push_back(g); return true; });
    for (GameObject* g : all) if (g->IsAlive()) g->SendMessage(name, arg);
}

std::string GameObject::path() const {
    std::string p = name_;
    for (Transform* t = transform_->parent(); t; t = t->parent()) p = t->gameObject()->name() + "/" + p;
    return p;
}

GameObject* GameObject::parentObject() const {
    // Tolerates an object whose Transform isn't set yet; null also means a root.
    Transform* p = transform_ ? transform_->parent() : nullptr;
    return p ? p->gameObject() : nullptr;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    World& w = World::Get();
    bool isPath = nameOrPath.find('/') != std::string_view::npos;
    if (!isPath) {
        for (auto& g : w.objects) {
            if (!g->destroyed_ && g->activeInHierarchy_ && g->name() == nameOrPath) return g.get();
        }
        return nullptr;
    }
    bool fromRoot = nameOrPath.front() == '/';
    std::string_view rest = fromRoot ? nameOrPath.substr(1) : nameOrPath;
    // For "/A/B/C" first is "A" and tail is "B/C". Without the leading slash, "A" may sit at any
    // depth.
    std::string_view first = rest.substr(0, rest.find('/'));
    std::string_view tail = rest.find('/') == std::string_view::npos ? std::string_view() : rest.substr(rest.find('/') + 1);
    for (auto& g : w.objects) {
        if (g->destroyed_ || !g->activeInHierarchy_ || g->name() != first) continue;
        if (fromRoot && g->transform_->parent()) continue;
        Transform* t = tail.empty() ? g->transform_ : g->transform_->Find(tail);
        // A miss below one match doesn't end the search, as a later object may share the first
        // name and have the wanted child.
        if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (auto& g : World::Get().objects) {
        if (!g->destroyed_ && g->activeInHierarchy_ && g->tag_ == tag) return g.get();
    }
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (auto& g : World::Get().objects) {
        if (!g->destroyed_ && g->activeInHierarchy_ && g->tag_ == tag) out.push_back(g.get());
    }
    return out;
}

// Returns a separate list, so callers may create objects while walking it. The pointers don't own
// anything, and an entry can be destroyed during the walk.
std::vector<GameObject*> AllGameObjects(bool includeInactive) {
    std::vector<GameObject*> out;
    auto& objs = World::Get().objects;
    out.reserve(objs.size());
    for (auto& g : objs) {
        if (g->IsAlive() && (includeInactive || g->activeInHierarchy())) out.push_back(g.get());
    }
    return out;
}

} // namespace dg
