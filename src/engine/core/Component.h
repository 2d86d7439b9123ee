#pragma once
// A component lives on a GameObject and takes part in the frame through the hooks its type declares.
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Message.h"
#include "engine/core/Object.h"

namespace dg {

class GameObject;
class Transform;
class Collider;
struct Collision;
struct ComponentType;
class Coroutine;
class Routine;
struct RoutineState;

class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    // Inline: scripts ask for it many times a frame. The object's Transform is made with it and never replaced.
    Transform* transform() const { return transform_; }
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;
    const ComponentType& type() const { return *type_; }

    bool enabled() const { return enabled_; }
    void set_enabled(bool on); // OnEnable/OnDisable when the object is active
    bool isActiveAndEnabled() const;

    // Hooks. A type takes part in a per-frame hook only when it declares it.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnGUI() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider* other) {}
    virtual void OnTriggerStay(Collider* other) {}
    virtual void OnTriggerExit(Collider* other) {}
    virtual void OnCollisionEnter(const Collision& c) {}
    virtual void OnCollisionStay(const Collision& c) {}
    virtual void OnCollisionExit(const Collision& c) {}

    // Component lookups on this component's object (see GameObject).
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Routines: a routine belongs to this component and stops when it is destroyed or its object deactivated.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& c);
    void StopAllCoroutines();

    // Messages by the names registered in the type's Describe.
    void SendMessage(std::string_view name, const MessageArg& arg = {}) const;
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float delay, float rate);
    void CancelInvoke(std::string_view method);
    void CancelInvoke();
    bool IsInvoking(std::string_view method) const;

private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr; // the object's, set when attached
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyed_ = false; // OnDestroy has run
    bool inUpdateLists_ = false;
    bool queuedStart_ = false;
    std::uint64_t seq_ = 0;  // creation order
    std::vector<std::shared_ptr<RoutineState>> routines_;
    friend std::vector<std::shared_ptr<RoutineState>>& RoutinesOf(Component* c);
};

} // namespace dg
