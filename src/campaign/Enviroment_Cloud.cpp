/*
 * Keeps a small set of clouds drifting from left to right over the map. Update tops the container
 * up, then shifts this layer against the camera; each cloud is removed when its tween ends, and
 * the lower child count makes a later frame spawn the next one.
 */
#include "campaign/Enviroment_Cloud.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/util/Numbers.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Template.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITweener.h"
#include "engine/util/Random.h"
#include "game/KelSystem.h"

namespace KelProject {

void Enviroment_Cloud::Describe(dg::Fields& f) {
    f.Field("Top", &Enviroment_Cloud::Top);
    f.Field("Bottom", &Enviroment_Cloud::Bottom);
    f.Field("Left", &Enviroment_Cloud::Left);
    f.Field("Right", &Enviroment_Cloud::Right);
    f.Field("Container", &Enviroment_Cloud::Container);
    f.Field("ViewCamera", &Enviroment_Cloud::ViewCamera);
}
DG_REGISTER_COMPONENT(Enviroment_Cloud);

void Enviroment_Cloud::Start() {
    CloudTemplate = dg::Template::Load(CLOUD_TEMPLATE);
    // Taken once as the zero point: the layer sits at offset 0 here, and a camera moved by +5 in x
    // puts it at -5.
    if (ViewCamera) CameraPos = ViewCamera->localPosition();
}

void Enviroment_Cloud::Update() {
    GenerateCloud();
    if (ViewCamera) transform()->set_localPosition(CameraPos - ViewCamera->localPosition());
}

void Enviroment_Cloud::GenerateCloud() {
    // The refill is skipped when the effect is off or a scene reference is missing; clouds already
    // drifting still finish.
    if (!KelSystem::useMapEffect_Cloud || !CloudTemplate || !Container || !Top || !Bottom || !Left || !Right) return;
    const std::int32_t n = Container->childCount();
    for (std::int32_t k = 0; n + k < MAX_CLOUD; ++k) {
        dg::GameObject* cloud = dg::Instantiate(*CloudTemplate, Container.get());
        const float y = dg::Random::Range(Top->localPosition().y - 100.f, Bottom->localPosition().y + 100.f);
        const float x = Left->localPosition().x - 250.f;
        cloud->transform()->set_localPosition({x, y, 0.f});
        const float scale = dg::Random::Range(1.f, 2.f);
        cloud->transform()->set_localScale({scale, scale, scale});
        if (auto* sprite = cloud->GetComponentInChildren<dg::UISprite>(true)) {
            sprite->spriteName = "Cloud_" + std::to_string(dg::Random::Range(1, 7));
            if (sprite->atlas)
                if (auto data = sprite->atlas->GetSprite(sprite->spriteName)) {
                    sprite->width = dg::FloatToIntTrunc(data->rect().width);
                    sprite->height = dg::FloatToIntTrunc(data->rect().height);
                }
        }
        const float seconds = 50.f + static_cast<float>(dg::Random::Range(0, 20));
        auto* tween = dg::TweenPosition::Begin(cloud, seconds, {Right->localPosition().x + 750.f, y, 0.f});
        tween->from = {x, y, 0.f};
        // Into an empty container the three clouds get delays of 20, 10 and 0 seconds; a lone
        // replacement beside two others gets 0.
        tween->delay = static_cast<float>(MAX_CLOUD - 1 - n - k) * 10.f;
        // The callback holds a Ref and tests it, because the cloud can be gone before the tween
        // ends.
        dg::Ref<dg::GameObject> self(cloud);
        // DestroyAndReborn: the next frame's GenerateCloud makes its successor.
        tween->SetOnFinished([self] { if (self) dg::Destroy(self.get()); });
    }
}

} // namespace KelProject
