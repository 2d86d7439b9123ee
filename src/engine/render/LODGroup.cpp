/*
 * Picks, for each view, which level of a group is drawn, from the share of the view height the
 * group fills. Enabled groups sit in a RenderWorld list. ApplyForView asks SelectLOD for a level
 * and then writes the view's stamp into the renderers of every level. RecalculateBounds fills in
 * the reference point and size that SelectLOD measures with.
 */
#include "engine/render/LODGroup.h"

#include <cmath>

#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"

namespace dg {

LOD::LOD(float height, std::vector<Renderer*> list) : screenRelativeTransitionHeight(height) {
    for (Renderer* r : list) renderers.emplace_back(r);
}

void LOD::Describe(Fields& f) {
    f.Field("screenRelativeTransitionHeight", &LOD::screenRelativeTransitionHeight);
    f.Field("renderers", &LOD::renderers);
}

void LODGroup::Describe(Fields& f) {
    f.Field("localReferencePoint", &LODGroup::localReferencePoint);
    f.Field("size", &LODGroup::size);
    f.Field("lods", &LODGroup::lods_);
}
DG_REGISTER_COMPONENT(LODGroup);

void LODGroup::OnEnable() { RenderWorld::lodGroups().Add(this); }
void LODGroup::OnDisable() {
    RenderWorld::lodGroups().Remove(this);
    // A disabled group reports -1 again rather than the level of its last view.
    current_ = -1;
}

void LODGroup::SetLODs(std::vector<LOD> lods) { lods_ = std::move(lods); }

void LODGroup::RecalculateBounds() {
    bool any = false;
    Bounds all;
    for (const LOD& l : lods_) {
        for (const auto& r : l.renderers) {
            if (!r) continue;
            Bounds b = r->bounds();
            if (!any) all = b;
            else all.Encapsulate(b);
            any = true;
        }
    }
    if (!any) return;
    localReferencePoint = transform()->InverseTransformPoint(all.center);
    Vector3 s = all.size();
    Vector3 scale = transform()->lossyScale();
    float k = std::fmax(std::fabs(scale.x), std::fmax(std::fabs(scale.y), std::fabs(scale.z)));
    // Divides out the scale that SelectLOD multiplies back in: bounds 6 wide under a scale of 2
    // store 3. A scale near zero divides by 1 instead.
    size = std::fmax(s.x, std::fmax(s.y, s.z)) / (k > 1e-6f ? k : 1.f);
}

int LODGroup::SelectLOD(const Camera& camera, Vector3 eye) const {
    if (lods_.empty()) return -1;
    // A forced index past the end means the coarsest level: 5 with three levels gives 2.
    if (forced_ >= 0) return forced_ < lodCount() ? forced_ : lodCount() - 1;
    Vector3 scale = transform()->lossyScale();
    float k = std::fmax(std::fabs(scale.x), std::fmax(std::fabs(scale.y), std::fabs(scale.z)));
    float worldSize = size * k;
    float viewHeight = camera.ViewHeightAt(transform()->TransformPoint(localReferencePoint), eye);
    // Closer than the view can measure: the finest level.
    if (!(viewHeight > 1e-6f)) return 0;
    float height = worldSize / viewHeight * QualitySettings::lodBias;
    // The first threshold met wins, so levels must be listed from the highest threshold down. A
    // height of 0.2 against 0.5 and 0.1 picks level 1; 0.05 picks none.
    for (int i = 0; i < lodCount(); ++i) {
        if (height >= lods_[static_cast<std::size_t>(i)].screenRelativeTransitionHeight) return i;
    }
    return -1;
}

void LODGroup::ApplyForView(const Camera& camera, Vector3 eye, std::uint64_t stamp) {
    current_ = SelectLOD(camera, eye);
    for (int i = 0; i < lodCount(); ++i) {
        for (const auto& r : lods_[static_cast<std::size_t>(i)].renderers) {
            // Shown and hidden stamps are separate fields, so a renderer listed in two levels gets
            // both, whatever the level order.
            if (Renderer* p = r.get()) (i == current_ ? p->lodShownStamp_ : p->lodHiddenStamp_) = stamp;
        }
    }
}

} // namespace dg
