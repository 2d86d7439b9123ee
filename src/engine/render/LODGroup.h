#pragma once
// Levels of detail: each level lists the renderers shown while the group's height on screen (a fraction of
// the view height) is at least the level's threshold. Below the last threshold the group is not drawn.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace dg {

class Camera;
class Renderer;

struct LOD {
    float screenRelativeTransitionHeight = 0.f;
    std::vector<Ref<Renderer>> renderers;

    LOD() = default;
    LOD(float height, std::vector<Renderer*> list);
    static void Describe(Fields& f);
};

class LODGroup : public Component {
public:
    static void Describe(Fields& f);
    void OnEnable() override;
    void OnDisable() override;

    Vector3 localReferencePoint; // centre of the group, in its object's space
    float size = 1.f;            // world size of the group (times the largest scale axis)

    void SetLODs(std::vector<LOD> lods);
    const std::vector<LOD>& GetLODs() const { return lods_; }
    int lodCount() const { return static_cast<int>(lods_.size()); }
    // Centre and size from the bounds of every listed renderer.
    void RecalculateBounds();
    // Shows level `index` whatever the distance; a negative index goes back to choosing by screen height.
    void ForceLOD(int index) { forced_ = index; }

    // The level chosen for a camera: -1 when the group is too small to draw (or has no levels).
    int SelectLOD(const Camera& camera, Vector3 eye) const;
    // The level chosen in the last drawn view (-1: not drawn or never drawn).
    int currentLOD() const { return current_; }

    // ---- frame walk (engine-internal): hides the renderers of the levels not chosen for this view.
    void ApplyForView(const Camera& camera, Vector3 eye, std::uint64_t stamp);

private:
    std::vector<LOD> lods_;
    int forced_ = -1;
    int current_ = -1;
};

} // namespace dg
