#pragma once
// What a shader name means to the renderer. Materials name their shader as the classic engines do
// ("Standard", "Unlit/Texture", "Particles/Additive", "Custom/Dissolve" ...); the name alone picks the lighting,
// the blending, the alpha test, the dissolve and the face culling. See ShaderInfo::For for the rules.
#include <string>
#include <string_view>

namespace dg {

enum class BlendMode { Opaque, Cutout, AlphaBlend, Additive };

struct ShaderInfo {
    bool lit = true;          // Lambert lighting from the scene's lights plus ambient
    BlendMode blend = BlendMode::Opaque;
    bool dissolve = false;    // fragments below the dissolve amount are cut away (see Material)
    bool cullBack = true;     // false: both faces drawn (sprites, text, particles, transparent)
    int renderQueue = 2000;   // default queue: 2000 opaque, 2450 alpha-tested, 3000 transparent

    // Rules, on the lower-case name:
    //   "additive"                              -> Additive, queue 3000
    //   "cutout" or "cutoff"                    -> Cutout (alpha test at _Cutoff), queue 2450
    //   "dissolve"                              -> dissolve, queue 2450
    //   "transparent", "alpha", "fade", "sprite", text shaders, "gui/", "ui/", "particle" -> AlphaBlend, queue 3000
    //   "unlit", "sprite", text shaders, "gui/", "ui/", "particle", "skybox" -> not lit
    //   (text shaders: "text shader", "textmesh" or "font" in the name, or ending in "/text", so "Unlit/Texture" is not one)
    //   everything not opaque, and sprites/text/GUI/particles, draws both faces
    // An empty name reads as "Standard" (lit, opaque).
    static ShaderInfo For(std::string_view shaderName);
};

} // namespace dg
