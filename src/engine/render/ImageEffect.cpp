#include "engine/render/ImageEffect.h"

#include <array>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"

namespace dg {

void ImageEffect::Describe(Fields&) {}

namespace {
// The full-screen programs of the GL back end (GLImageEffect.cpp keeps their sources under the same names).
constexpr std::array<std::string_view, 1> kKnownShaders = {"IE/RadialBlurFilter"};
} // namespace

bool ImageEffect::IsKnownShader(const std::string& shaderName) {
    for (std::string_view k : kKnownShaders)
        if (k == shaderName) return true;
    return false;
}

void ImageEffect::Start() {
    supported_ = IsKnownShader(shaderName_);
    if (!supported_) {
        // As the classic base does: an effect whose shader is missing switches itself off rather than draw black.
        Debug::LogError("ImageEffect: no full-screen shader \"" + shaderName_ + "\" on " + gameObject()->path() +
                   "; the effect is switched off");
        set_enabled(false);
        return;
    }
    material_ = std::make_shared<Material>(shaderName_);
    material_->name = shaderName_;
}

void ImageEffect::OnRenderImage(Material&) {}

void ImageEffect::OnPreRender() {
    if (!material_) return;
    OnRenderImage(*material_);
    ++imagesRendered_;
}

std::vector<ImageEffect*> ImageEffect::EffectsOf(const Camera& camera) {
    std::vector<ImageEffect*> out;
    for (const auto& c : camera.gameObject()->components()) {
        if (!c->IsAlive() || !c->enabled()) continue;
        if (auto* e = dynamic_cast<ImageEffect*>(c.get()); e && e->material_) out.push_back(e);
    }
    return out;
}

} // namespace dg
