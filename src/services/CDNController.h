#pragma once
// The texture-pack downloads, kept across loads from the start-up scene. The downloads come with the
// online services.
#include "engine/core/Fields.h"
#include "foundation/ManualSingletonMono.h"

namespace KelProject {

class CDNController : public ManualSingletonMono<CDNController> {
public:
    static void Describe(dg::Fields& f);
};

} // namespace KelProject
