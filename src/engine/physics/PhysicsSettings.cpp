/*
 * Holds the one shared set of physics settings: layer names, collision matrix, gravity and the
 * trigger policy. Get fills it on first use and again after Invalidate, first with defaults and
 * then with whatever the JSON file overrides. Each row of the matrix is a 32-bit mask of the
 * layers that layer collides with, and SetCollision keeps the two halves symmetric.
 */
#include "engine/physics/PhysicsSettings.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace dg::phys {

namespace {

constexpr const char* kSettingsPath = "Settings/physics";

// Cleared by Invalidate to make the next Get reload. The settings object itself stays in place, so
// references to it remain valid and show the old values until that reload.
bool loaded = false;

// A layer given by name or number; -1 when neither.
int LayerOf(const PhysicsSettings& s, const nlohmann::json& v) {
    if (v.is_number_integer()) {
        auto n = v.get<std::int64_t>();
        // The range is tested at 64 bits, before narrowing, so 4294967297 is refused rather than
        // becoming layer 1.
        return n >= 0 && n < 32 ? static_cast<int>(n) : -1;
    }
    if (v.is_string()) return s.Find(v.get_ref<const std::string&>());
    return -1;
}

} // namespace

PhysicsSettings& PhysicsSettings::Get() {
    static PhysicsSettings settings;
    static bool hooked = false;
    // A separate flag from loaded, because loaded is cleared on reset and the hook would otherwise
    // be added again with each reload.
    if (!hooked) {
        hooked = true;
        // A reset reads the file again (from the asset root of that moment), dropping run-time changes.
        Engine::AddSystem(Phase::Reset, [] { Invalidate(); });
    }
    if (!loaded) {
        // Set before the work starts, so a nested call to Get during loading returns the object
        // instead of loading again.
        loaded = true;
        // Clears names and matrix bits left from the previous load; keys absent from the file then
        // keep these defaults.
        settings.SetDefaults();
        if (auto text = Resources::LoadText(kSettingsPath)) {
            settings.Parse(*text, std::string(kSettingsPath) + ".json");
        } else {
            Debug::LogError(std::string("Physics settings: ") + kSettingsPath +
                            ".json not found; every layer collides and only \"Default\" is named");
        }
    }
    return settings;
}

void PhysicsSettings::Invalidate() { loaded = false; }

void PhysicsSettings::SetDefaults() {
    names = {};
    names[0] = "Default";
    collides.fill(0xFFFFFFFFu);
    gravity = {0.f, -9.81f, 0.f};
    queriesHitTriggers = true;
}

int PhysicsSettings::Find(std::string_view name) const {
    // Unnamed layers hold an empty name, so without this an empty query would match the first of
    // them.
    if (name.empty()) return -1;
    // If two layers share a name, the lower number wins.
    for (int i = 0; i < 32; ++i) if (names[i] == name) return i;
    return -1;
}

bool PhysicsSettings::MasksCollide(std::uint32_t a, std::uint32_t b) const {
    // Visits just the set bits of a, lowest first: for 0b1010 that is layer 1, then layer 3. The
    // loop condition also keeps zero away from __builtin_ctz, whose result is undefined for it.
    while (a) {
        int i = __builtin_ctz(a);
        if (collides[i] & b) return true;
        a &= a - 1;
    }
    return false;
}

void PhysicsSettings::SetCollision(int a, int b, bool collide) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    if (collide) {
        // Both rows change together, which lets MasksCollide look only at the rows of a. With a ==
        // b the two lines set the same bit.
        collides[a] |= 1u << b;
        collides[b] |= 1u << a;
    } else {
        collides[a] &= ~(1u << b);
        collides[b] &= ~(1u << a);
    }
}

void PhysicsSettings::Parse(std::string_view text, const std::string& file) {
    // With exceptions turned off, malformed text comes back as a discarded value and is handled
    // below.
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Debug::LogError("Physics settings: " + file + " is not a JSON object; using the defaults");
        return;
    }
    // Names must be read before ignoredCollisions, whose entries may refer to layers by name.
    if (auto it = root.find("layers"); it != root.end()) {
        if (!it->is_object()) {
            Debug::LogError("Physics settings: " + file + ": \"layers\" must map layer numbers to names");
        } else {
            for (auto& [key, value] : it->items()) {
                int n = -1;
                auto [p, ec] = std::from_chars(key.data(), key.data() + key.size(), n);
                // The whole key has to be a number: "8" is taken, while "8x" stops early and is
                // skipped. A bad entry costs only itself.
                if (ec != std::errc() || p != key.data() + key.size() || n < 0 || n > 31 || !value.is_string()) {
                    Debug::LogError("Physics settings: " + file + ": layer \"" + key +
                                    "\" needs a number 0..31 and a name; skipped");
                    continue;
                }
                names[n] = value.get<std::string>();
            }
        }
    }
    if (auto it = root.find("gravity"); it != root.end()) {
        // Gravity is replaced as a whole or not at all, so one bad component leaves the default
        // vector.
        if (it->is_array() && it->size() == 3 && (*it)[0].is_number() && (*it)[1].is_number() && (*it)[2].is_number()) {
            gravity = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
        } else {
            Debug::LogError("Physics settings: " + file + ": \"gravity\" must be [x, y, z]; keeping (0, -9.81, 0)");
        }
    }
    if (auto it = root.find("queriesHitTriggers"); it != root.end()) {
        if (it->is_boolean()) queriesHitTriggers = it->get<bool>();
        else Debug::LogError("Physics settings: " + file + ": \"queriesHitTriggers\" must be true or false");
    }
    if (auto it = root.find("ignoredCollisions"); it != root.end()) {
        if (!it->is_array()) {
            Debug::LogError("Physics settings: " + file + ": \"ignoredCollisions\" must be a list of layer pairs");
            return;
        }
        for (auto& pair : *it) {
            if (!pair.is_array() || pair.size() != 2) {
                Debug::LogError("Physics settings: " + file + ": an ignored collision must be a pair of layers");
                continue;
            }
            // Turns one side of a pair into a mask, so "*" and a single layer go through the same
            // loop. An unknown layer gives 0, which makes the whole pair do nothing.
            auto side = [&](const nlohmann::json& v) -> std::uint32_t {
                if (v.is_string() && v.get_ref<const std::string&>() == "*") return 0xFFFFFFFFu;
                int l = LayerOf(*this, v);
                if (l < 0) {
                    Debug::LogError("Physics settings: " + file + ": unknown layer " + v.dump() +
                                    " in an ignored collision");
                    return 0u;
                }
                return 1u << l;
            };
            std::uint32_t a = side(pair[0]), b = side(pair[1]);
            // Clears every combination of the two masks. ["*", 2] gives all bits and 0b100, so
            // layer 2 stops colliding with all 32 layers, itself included.
            for (int i = 0; i < 32; ++i) {
                if (!(a >> i & 1u)) continue;
                for (int j = 0; j < 32; ++j) if (b >> j & 1u) SetCollision(i, j, false);
            }
        }
    }
}

} // namespace dg::phys
