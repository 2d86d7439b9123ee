#pragma once
// A list of calls run when something happens to a widget (a click, a finished tween, a pointer event). Scene
// files author calls as {"calls": [{"target": "Menu/Shop", "method": "ShowShop", "int": 1}]}: each sends the
// message `method` to the target object's components (SendMessage, so a target without a receiver is no
// error), with at most one of "bool", "int", "float" or "string" as its argument. Code adds listeners, which are
// not authored and not copied into clones.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

namespace dg {

struct UIEventCall {
    Ref<GameObject> target;
    std::string method;
    // At most one argument; the first set one of these is sent.
    enum class Argument { None, Bool, Int, Float, String };
    Argument argument = Argument::None;
    bool boolArgument = false;
    int intArgument = 0;
    float floatArgument = 0.f;
    std::string stringArgument;

    void Invoke() const;
};

class UIEvent {
public:
    static void Describe(Fields& f);

    std::vector<UIEventCall> calls;

    void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }
    // Runs the authored calls, then the listeners, in the order they were added. A listener added while the
    // event runs first runs the next time.
    void Invoke() const;

private:
    std::vector<std::function<void()>> listeners_;
};

// Authored calls read "bool", "int", "float" or "string" keys rather than the argument enumeration.
template <>
struct FieldCodec<UIEventCall> {
    static void Read(const nlohmann::json& v, UIEventCall& o, FieldReader& r);
    static void Copy(const UIEventCall& s, UIEventCall& d, const CloneMap& m);
};

} // namespace dg
