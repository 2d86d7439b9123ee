#pragma once
// Engine-internal: the layer names, the 32x32 collision matrix, gravity and the trigger policy, read from
// Settings/physics under the asset root. A missing or malformed file logs an error and leaves the defaults
// (only "Default" named, every layer colliding with every layer).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/Vector.h"

namespace dg::phys {

struct PhysicsSettings {
    std::array<std::string, 32> names;
    std::array<std::uint32_t, 32> collides{}; // bit b of row a: layers a and b collide (kept symmetric)
    Vector3 gravity{0.f, -9.81f, 0.f};
    bool queriesHitTriggers = true;

    // The settings, read on first use after start or after Invalidate.
    static PhysicsSettings& Get();
    static void Invalidate();

    void SetDefaults();
    // Reads a settings text; errors name the file and fall back field by field.
    void Parse(std::string_view text, const std::string& file);
    bool LayersCollide(int a, int b) const {
        return a >= 0 && a < 32 && b >= 0 && b < 32 && (collides[a] >> b & 1u);
    }
    // Whether some layer of mask a collides with some layer of mask b.
    bool MasksCollide(std::uint32_t a, std::uint32_t b) const;
    void SetCollision(int a, int b, bool collide);
    int Find(std::string_view name) const;
};

} // namespace dg::phys
