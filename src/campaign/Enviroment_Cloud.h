#pragma once
// The cloud layer above the map: up to MAX_CLOUD clouds drift across the band between Left and Right, and the
// layer moves against the camera. Nothing turns it on yet (KelSystem::useMapEffect_Cloud).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"

namespace dg {
class Template;
}

namespace KelProject {

class Enviroment_Cloud : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    void Start() override;
    void Update() override;

    // Fills the container up to MAX_CLOUD clouds, each starting later than the one before.
    void GenerateCloud();

    static constexpr std::int32_t MAX_CLOUD = 3;
    static constexpr const char* CLOUD_TEMPLATE = "Prefab/UI/BigMap/Cloud";

    dg::Ref<dg::Transform> Top, Bottom, Left, Right; // bound the cloud band
    dg::Ref<dg::Transform> Container;                // parent of the clouds
    dg::Ref<dg::Transform> ViewCamera;               // the camera the layer moves against
    std::shared_ptr<dg::Template> CloudTemplate;
    dg::Vector3 CameraPos;                           // the camera's local position at start
};

} // namespace KelProject
