#pragma once
// The zombies' share of a shot's candidate search. The physics engine's cast found every zombie's coarse
// collider by walking its whole-scene tree and testing each zombie's shape, for every shot; the game keeps a
// registry of its zombies, so it tests their coarse colliders itself: a sphere around each zombie's colliders
// (kept for the frame while its root stands still), a bounding sphere per collider, then the engine's own
// closed-form sweep (the same start, direction, length and shape), so that a zombie is a candidate at exactly
// the distance, point and normal the engine's cast gave it. The world (ground, roofs, breakable objects,
// equipment) is still cast by the engine.
#include <vector>

#include "engine/physics/RaycastHit.h"

namespace KelProject {

class ShotCandidates {
public:
    // Appends a hit for each collider on the root object of a registered zombie that lies on the "Zombie" layer,
    // is active and enabled (a trigger only while queries hit triggers) and is met by a sphere of `radius` (a ray
    // for 0) swept from ray.origin along ray.direction for `length`, with the engine's rules: a sweep that starts
    // overlapping is at distance 0 with point zero and the normal against the sweep; a ray starting inside a
    // collider does not hit it. Hits are appended in no particular order, as the engine's casts give them.
    // Boxes, spheres and capsules only: a mesh collider's triangles are baked by the physics world alone, and no
    // zombie carries one on its root.
    static void Zombies(const dg::Ray& ray, float radius, float length, std::vector<dg::RaycastHit>& out);
};

} // namespace KelProject
