#pragma once
// Layer numbers by name and 32-bit layer masks. Names and the collision matrix come from
// assets/Settings/physics.json (read on first use, again after Engine::Reset).
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Fields.h"

namespace dg {

struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int v) : value(v) {}
    constexpr operator int() const { return value; }

    // The layer number of a name, -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // The name of a layer number, "" when it has none or is outside 0..31.
    static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    static int GetMask(const std::vector<std::string>& names);
};

// Scene files author a mask as a number, one layer name, or a list of names and numbers.
void ReadLayerMask(const nlohmann::json& v, LayerMask& out, FieldReader& r);
template <>
struct FieldCodec<LayerMask> {
    static void Read(const nlohmann::json& v, LayerMask& o, FieldReader& r) { ReadLayerMask(v, o, r); }
    static void Copy(const LayerMask& s, LayerMask& d, const CloneMap&) { d = s; }
};

} // namespace dg
