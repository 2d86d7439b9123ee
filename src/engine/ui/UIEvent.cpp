/*
 * Turns an event into action: authored calls go out as messages to their target objects, then code
 * listeners run. Authored calls are read key by key, and the key that holds an argument also
 * records its kind, which later selects the value that is sent. When a call is copied into a
 * clone, its target is remapped for that clone.
 */
#include "engine/ui/UIEvent.h"

namespace dg {

void UIEvent::Describe(Fields& f) { f.Field("calls", &UIEvent::calls); }

void UIEventCall::Invoke() const {
    GameObject* g = target.get();
    // An unset target or method makes the call a silent no-op.
    if (!g || method.empty()) return;
    switch (argument) {
    case Argument::None: g->SendMessage(method); break;
    case Argument::Bool: g->SendMessage(method, boolArgument); break;
    case Argument::Int: g->SendMessage(method, intArgument); break;
    case Argument::Float: g->SendMessage(method, floatArgument); break;
    case Argument::String: g->SendMessage(method, stringArgument); break;
    }
}

void UIEvent::Invoke() const {
    // Copies: a call may change this event (a button's handler removing its own listeners).
    std::vector<UIEventCall> c = calls;
    for (const UIEventCall& call : c) call.Invoke();
    // Copied only after the authored calls have run, so a listener added by one of those calls
    // still runs this time, while one added by a listener waits for the next Invoke.
    std::vector<std::function<void()>> l = listeners_;
    for (const auto& fn : l) if (fn) fn();
}

void FieldCodec<UIEventCall>::Read(const nlohmann::json& v, UIEventCall& o, FieldReader& r) {
    if (!v.is_object()) { r.Error("a call is an object with \"target\" and \"method\""); return; }
    // Keys arrive in the JSON library's sorted order, not file order, and each argument key
    // overwrites the kind: with both "int" and "string" present, the string is sent.
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string& k = it.key();
        // The pop at the end of the loop body balances this push, so no branch may leave the body
        // early.
        r.fieldPath.push_back(k);
        if (k == "target") FieldCodec<Ref<GameObject>>::Read(it.value(), o.target, r);
        else if (k == "method") FieldCodec<std::string>::Read(it.value(), o.method, r);
        else if (k == "bool") { o.argument = UIEventCall::Argument::Bool; FieldCodec<bool>::Read(it.value(), o.boolArgument, r); }
        else if (k == "int") { o.argument = UIEventCall::Argument::Int; FieldCodec<int>::Read(it.value(), o.intArgument, r); }
        else if (k == "float") { o.argument = UIEventCall::Argument::Float; FieldCodec<float>::Read(it.value(), o.floatArgument, r); }
        else if (k == "string") { o.argument = UIEventCall::Argument::String; FieldCodec<std::string>::Read(it.value(), o.stringArgument, r); }
        else r.Error("unknown key of a call");
        r.fieldPath.pop_back();
    }
    // Checked after the loop because "method" may come after other keys; a call without a target
    // is accepted.
    if (o.method.empty()) r.Error("a call needs a \"method\"");
}

void FieldCodec<UIEventCall>::Copy(const UIEventCall& s, UIEventCall& d, const CloneMap& m) {
    d = s;
    d.target = m.Remap(s.target);
}

} // namespace dg
