/*
 * Reads the local pose once in Start, so later movement does not change the text.
 */
#include "foundation/dev/CopyTransform.h"

#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/util/Numbers.h"
#include "foundation/dev/DevelopmentOnly.h"

namespace KelProject {

void CopyTransform::Describe(dg::Fields& f) {
    f.Field("ThongSoTransform", &CopyTransform::ThongSoTransform);
}
DG_REGISTER_COMPONENT(CopyTransform);

void CopyTransform::Awake() { KeepInDevelopmentBuild(this); }

void CopyTransform::Start() {
    const dg::Vector3 p = transform()->localPosition();
    const dg::Vector3 r = transform()->localEulerAngles();
    const dg::Vector3 s = transform()->localScale();
    // Appends to what the field already holds, so text authored in the scene stays in front of the
    // nine cells.
    for (float v : {p.x, p.y, p.z, r.x, r.y, r.z, s.x, s.y, s.z}) ThongSoTransform += dg::FormatFloat(v) + "\t";
}

} // namespace KelProject
