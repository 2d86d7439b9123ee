/*
 * Turns layer names and scene data into 32-bit masks in which bit n stands for layer n. Name
 * lookups go through the shared physics settings, so the answer depends on the names held there at
 * that moment. ReadLayerMask takes a bare JSON number as a finished mask and builds one from a
 * name or a list.
 */
#include "engine/physics/LayerMask.h"

#include "engine/physics/PhysicsSettings.h"

namespace dg {

int LayerMask::NameToLayer(std::string_view name) { return phys::PhysicsSettings::Get().Find(name); }

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer > 31) return {};
    return phys::PhysicsSettings::Get().names[layer];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (auto n : names) {
        int l = NameToLayer(n);
        // The test must come before the shift: an unknown name gives -1, and shifting by a
        // negative count is undefined.
        if (l >= 0) mask |= 1u << l;
    }
    return static_cast<int>(mask);
}

int LayerMask::GetMask(const std::vector<std::string>& names) {
    std::uint32_t mask = 0;
    for (auto& n : names) {
        int l = NameToLayer(n);
        if (l >= 0) mask |= 1u << l;
    }
    return static_cast<int>(mask);
}

void ReadLayerMask(const nlohmann::json& v, LayerMask& out, FieldReader& r) {
    // A rejected entry reports an error and leaves mask as it was, so the other entries of a list
    // still count.
    auto one = [&](const nlohmann::json& e, std::uint32_t& mask) {
        if (e.is_string()) {
            int l = LayerMask::NameToLayer(e.get_ref<const std::string&>());
            if (l < 0) { r.Error("unknown layer \"" + e.get<std::string>() + "\""); return; }
            mask |= 1u << l;
        } else if (e.is_number_integer()) {
            auto n = e.get<std::int64_t>();
            if (n < 0 || n > 31) { r.Error("layer number " + std::to_string(n) + " outside 0..31"); return; }
            mask |= 1u << n;
        } else {
            r.Error("expected a layer name or number");
        }
    };
    // A bare number is the mask itself, but inside a list it is a layer: 3 selects layers 0 and 1,
    // while [3] selects layer 3 alone, mask 8.
    if (v.is_number_integer()) {
        auto n = v.get<std::int64_t>();
        // A mask is 32 bits; the sign bit (layer 31) may be written either way.
        if (n < INT32_MIN || n > static_cast<std::int64_t>(UINT32_MAX)) {
            r.Error("layer mask " + std::to_string(n) + " does not fit 32 bits");
            return;
        }
        // -2147483648 and 2147483648 both end up as bit 31 alone.
        out.value = static_cast<int>(static_cast<std::uint32_t>(n));
        return;
    }
    std::uint32_t mask = 0;
    if (v.is_array()) {
        for (auto& e : v) one(e, mask);
    } else if (v.is_string()) {
        one(v, mask);
    } else {
        r.Error("expected a layer mask (a number, a layer name or a list of them)");
        return;
    }
    out.value = static_cast<int>(mask);
}

} // namespace dg
