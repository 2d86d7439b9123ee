#pragma once
// A full-screen image effect on a camera, the classic engines' image-effect base: once the camera has drawn its
// image, the back end hands the image to each enabled effect of the camera's object in component order, and
// draws it back through the effect's material. The source image is bound as "_MainTex" by the back end; the
// effect fills in its other values in OnRenderImage. The material's shader is named ("IE/RadialBlurFilter"); the
// GL back end knows the full-screen programs by name and passes the image through unchanged for a name it lacks.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/render/Graphics.h"

namespace dg {

class Camera;
class Material;

class ImageEffect : public Component, public CameraEvents {
public:
    static void Describe(Fields& f);
    void Start() override;

    // The material the image is drawn through; null before the start or when the shader is unknown.
    Material* material() const { return material_.get(); }
    // Whether the effect's shader is found (the effect switches itself off otherwise, as the classic base does).
    bool isSupported() const { return supported_; }
    // Called for each rendered image (each eye in stereo), after culling and before the back end draws it
    // through the material; the default fills nothing.
    virtual void OnRenderImage(Material& material);
    void OnPreRender() override;
    // How many images the effect has prepared (headless runs prepare them too).
    int imagesRendered() const { return imagesRendered_; }

    // The enabled effects on the camera's object that have a material, in component order.
    static std::vector<ImageEffect*> EffectsOf(const Camera& camera);
    // Full-screen programs the back end has, by shader name.
    static bool IsKnownShader(const std::string& shaderName);

protected:
    // The shader the effect's material is made from; set before the start.
    std::string shaderName_;

private:
    std::shared_ptr<Material> material_;
    bool supported_ = false;
    int imagesRendered_ = 0;
};

} // namespace dg
