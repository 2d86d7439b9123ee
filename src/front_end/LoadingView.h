#pragma once
// The view shown while a scene loads: the VR root shows it on StartLoading with the scene being loaded and
// hides it on StopLoading. What it draws is authored under its object.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "foundation/KelEnums.h"

namespace KelProject {

class LoadingView : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    SceneID sceneId = SceneID::Logo; // the scene being loaded
};

} // namespace KelProject
