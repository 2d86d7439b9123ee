/*
 * Turns a transition's condition text into clauses once, at load, and later tests them against one
 * zombie's variables and state clock. The constructor splits the text and stores each clause as
 * one alternative of a variant; isEligible then walks the stored clauses and needs all of them to
 * hold. Text that does not read raises ConditionFormatError, which the transition loader catches
 * to reject the whole table.
 */
#include "zombie_body/animation_graph/AnimationConditions.h"

#include <cmath>

#include "engine/util/Numbers.h"
#include "zombie_body/animation_graph/AnimationLoaders.h"
#include "zombie_body/animation_graph/AnimationVars.h"

namespace KelProject {

namespace {

constexpr const char* kWrongCondition = "Format exception. Wrong condition !!!";

template <class T>
std::optional<T> ReadValue(std::string_view text);
template <>
std::optional<bool> ReadValue<bool>(std::string_view text) { return dg::ParseBool(text); }
template <>
std::optional<int> ReadValue<int>(std::string_view text) { return dg::ParseInt<int>(text); }
template <>
std::optional<float> ReadValue<float>(std::string_view text) { return dg::ParseFloat(text); }

// The pieces are type, variable, operator and value: "int<AppearType>=<3>" gives "int",
// "AppearType", "=" and "3". The slot is resolved here so that evaluation needs no lookup by name.
template <class T>
AnimationConditionDataType<T> Typed(const std::vector<std::string_view>& p) {
    const std::optional<T> v = ReadValue<T>(p[3]);
    if (!v) throw ConditionFormatError("Input string was not in a correct format: \"" + std::string(p[3]) + "\"");
    return AnimationConditionDataType<T>{AnimVarName(std::string(p[1])), *v, std::string(p[2]),
                                         AnimVarSlots<T>::Of(p[1])};
}

template <class T>
bool Test(const AnimationConditionDataType<T>& c, const AnimVarTable<T>& vars) {
    const T* v = vars.At(c.slot);
    if (!v) return false; // undeclared: reported at load, never true
    return AnimationConditions::Compare<T>(c.operation, *v, c.value);
}

} // namespace

template <class T>
bool AnimationConditions::Compare(const std::string& op, T left, T right) {
    bool equal;
    // NaN counts as equal to NaN here, so "!" between two NaNs is false, unlike the language's own
    // comparison.
    if constexpr (std::is_floating_point_v<T>) equal = left == right || (std::isnan(left) && std::isnan(right));
    else equal = left == right;
    if (op.empty()) return false;
    if (op[0] == '=') return equal;
    if (op[0] == '!') return !equal;
    return false;
}
// The template body is visible only in this file, so the three types other files may use must be
// instantiated here.
template bool AnimationConditions::Compare<bool>(const std::string&, bool, bool);
template bool AnimationConditions::Compare<int>(const std::string&, int, int);
template bool AnimationConditions::Compare<float>(const std::string&, float, float);

AnimationConditions::AnimationConditions(const AnimationTransitionsLoader* owner_,
                                         const AnimationTransitionData& transData)
    : owner(owner_) {
    for (std::string_view clause : SplitDropEmpty(transData.condition, ",")) {
        const std::vector<std::string_view> p = SplitDropEmpty(clause, "<>");
        if (clause.find("ExitTime") != std::string_view::npos) {
            if (p.size() != 2) continue;
            const std::optional<int> state = dg::ParseInt<int>(p[1]);
            if (!state) throw ConditionFormatError("Input string was not in a correct format: \"" + std::string(p[1]) + "\"");
            if (!owner || !owner->HasStateClip(*state))
                throw ConditionFormatError("ExitTime names state " + std::to_string(*state) +
                                           ", which has no clip in this graph");
            // A 2 s clip with a 0.3 s fade gives 1.7 s, so the fade ends as the clip does. A fade
            // longer than the clip gives a negative time, which a clock at zero has already
            // passed.
            animConditions.emplace_back(
                AnimationConditionDataExitTime{*state, owner->GetStateTime(*state) - transData.fadeLength});
            hasExitConditions = true;
            continue;
        }
        // The count is checked before the type: an unknown type is dropped only when it has four
        // pieces, otherwise it throws.
        if (p.size() != 4) throw ConditionFormatError(kWrongCondition);
        if (p[0] == "bool") animConditions.emplace_back(Typed<bool>(p));
        else if (p[0] == "int") animConditions.emplace_back(Typed<int>(p));
        else if (p[0] == "float") animConditions.emplace_back(Typed<float>(p));
    }
}

// A transition without clauses is eligible whenever variables are given.
bool AnimationConditions::isEligible(const AnimationVars* v) const {
    if (!v) return false;
    for (const AnimationConditionData& c : animConditions) {
        bool ok = false;
        // The case numbers follow the order of the alternatives in AnimationConditionData and must
        // change with it.
        switch (c.index()) {
        case 0: ok = Test(std::get<0>(c), v->boolVar); break;
        case 1: ok = Test(std::get<1>(c), v->intVar); break;
        case 2: ok = Test(std::get<2>(c), v->floatVar); break;
        default: ok = ExitTimePassed(std::get<AnimationConditionDataExitTime>(c), *v);
        }
        if (!ok) return false;
    }
    return true;
}

// A name declared under another type counts as missing, since each type has its own map.
std::vector<std::string> AnimationConditions::UndeclaredVariables(const AnimationVarsLoader& vars) const {
    std::vector<std::string> missing;
    for (const AnimationConditionData& c : animConditions) {
        if (const auto* b = std::get_if<0>(&c); b && !vars.boolVar.count(b->var.name)) missing.push_back("bool " + b->var.name);
        if (const auto* i = std::get_if<1>(&c); i && !vars.intVar.count(i->var.name)) missing.push_back("int " + i->var.name);
        if (const auto* f = std::get_if<2>(&c); f && !vars.floatVar.count(f->var.name)) missing.push_back("float " + f->var.name);
    }
    return missing;
}

} // namespace KelProject
