/*
 * Holds an object's components and answers typed queries over them, upwards through parents or
 * downwards through children. The templates test each live component with dynamic_cast, and the
 * downward ones share VisitDepthFirst, which the callback can stop early. Component's own query
 * templates forward to the object they are attached to. Transform.h is included near the end
 * because VisitDepthFirst needs the full Transform, which the class itself only points to.
 */
#pragma once
// A scene object: name, tag, layer, activity, a Transform (always its first component) and further components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace dg {

struct ComponentType;

class GameObject : public Object {
public:
    // Creates an active root object in the active scene.
    static GameObject* Create(std::string name = "GameObject");
    ~GameObject() override;

    Transform* transform() const { return transform_; }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void set_layer(int layer); // clamped to 0..31
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    int sceneHandle() const { return scene_; }
    // Being kept is stored as a special scene handle, so a kept object no longer carries the
    // handle of the scene it came from.
    bool dontDestroyOnLoad() const { return scene_ == kDontDestroyScene; }

    template <class T> T* AddComponent();
    Component* AddComponent(const ComponentType& type); // null when the type has no factory

    // The first component that is a T (subclasses and interfaces match), in component order.
    template <class T> T* GetComponent() const {
        for (auto& c : components_) {
            // Destroyed components can still be in the list, so each scan has to test IsAlive
            // before it matches.
            if (c->IsAlive()) if (auto* p = dynamic_cast<T*>(c.get())) return p;
        }
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_) if (c->IsAlive()) if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
        return out;
    }
    // Depth first, this object first.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitDepthFirst(includeInactive, [&](GameObject* g) {
            if (!found) found = g->GetComponent<T>();
            // Returning false ends the whole walk, not just this branch, so nothing after the
            // first match is visited.
            return found == nullptr;
        });
        return found;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        // Results come in depth-first order and, within one object, in component order.
        VisitDepthFirst(includeInactive, [&](GameObject* g) {
            for (T* p : g->GetComponents<T>()) out.push_back(p);
            return true;
        });
        return out;
    }
    template <class T> T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parentObject()) {
            // The search begins with this object itself. An inactive one is skipped without ending
            // the climb, so an active ancestor can still answer.
            if (g->activeInHierarchy()) if (T* p = g->GetComponent<T>()) return p;
        }
        return nullptr;
    }
    Component* GetComponentByTypeName(std::string_view typeName) const;
    // The raw list, destroyed components included; callers should test IsAlive as the queries
    // above do.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    void SendMessage(std::string_view name, const MessageArg& arg = {}) const;
    void SendMessageUpwards(std::string_view name, const MessageArg& arg = {}) const;
    void BroadcastMessage(std::string_view name, const MessageArg& arg = {}) const;

    // The object's path from its root, "Root/Child/Leaf".
    std::string path() const;
    GameObject* parentObject() const;

    // Finds an active object by name, or by path "a/b/c" from a root.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // Reserved as the mark of kept objects, so no loaded scene may use this handle.
    static constexpr int kDontDestroyScene = -1;

private:
    friend class World;
    friend class Transform;
    friend class Component;
    friend void DontDestroyOnLoad(GameObject*);
    // Private, so that objects come from Create or a friend class and not from a plain
    // declaration.
    GameObject();
    void AttachComponent(Component* c, const ComponentType& type);
    // Calls f on this object and every descendant (depth first) while f returns true.
    template <class F> bool VisitDepthFirst(bool includeInactive, F&& f) const;

    std::string tag_ = "Untagged";
    int layer_ = 0;
    // The object's own switch, kept even while a parent is inactive, so it counts again when the
    // parent returns.
    bool activeSelf_ = true;
    // The effective state, parents included. It starts false, so searches for active objects pass
    // over a new object until it is refreshed.
    bool activeInHierarchy_ = false;
    // Once set, SetActive and SendMessage do nothing and searches skip the object, even while it
    // is still in the World's list.
    bool destroyed_ = false;
    int scene_ = 0;
    std::uint64_t seq_ = 0;
    // Doesn't own the Transform. SetActive, path and VisitDepthFirst use it unchecked, so it must
    // be set before they run.
    Transform* transform_ = nullptr;
    // Owns the components. Their order decides which one GetComponent returns and who hears a
    // message first.
    std::vector<std::unique_ptr<Component>> components_;
};

// Template members of Component that forward to its object.
template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
// gameObject_ is used without a check, so these forwarders work only once the component is
// attached.
template <class T> T* Component::GetComponentInChildren(bool inc) const { return gameObject_->GetComponentInChildren<T>(inc); }
template <class T> T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }
template <class T> std::vector<T*> Component::GetComponents() const { return gameObject_->GetComponents<T>(); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool inc) const { return gameObject_->GetComponentsInChildren<T>(inc); }

// Completes a reference queued by FieldCodec<Ref<T>>. False means the target has no T, and out is
// then unchanged.
template <class T>
bool AssignRefTarget(Ref<T>& out, GameObject* go, Component* c) {
    if constexpr (std::is_same_v<T, GameObject>) {
        out = Ref<GameObject>(go);
        return true;
    } else {
        // A named component wins, with no fallback to the object if it isn't a T; without one, the
        // object's first T is used.
        T* p = c ? dynamic_cast<T*>(c) : (go ? go->GetComponent<T>() : nullptr);
        if (!p) return false;
        if constexpr (std::is_base_of_v<Object, T>) out = Ref<T>(p);
        else out = Ref<T>(dynamic_cast<Object*>(p), p);
        return true;
    }
}

} // namespace dg

#include "engine/core/Transform.h"

namespace dg {
template <class F>
bool GameObject::VisitDepthFirst(bool includeInactive, F&& f) const {
    // True means carry on, so an inactive branch is skipped while its siblings are still visited.
    if (!includeInactive && !activeInHierarchy_) return true;
    if (!f(const_cast<GameObject*>(this))) return false;
    // Children are read by index while f runs, so an f that reorders or removes them could make
    // the walk miss some; BroadcastMessage collects first for this reason.
    for (int i = 0; i < transform_->childCount(); ++i) {
        if (!transform_->GetChild(i)->gameObject()->VisitDepthFirst(includeInactive, f)) return false;
    }
    return true;
}
} // namespace dg
