/*
 * Turns a shader name into render state by substring tests on its lower-case form. One chain picks
 * blend and queue; lighting and culling are then derived from that blend, so they must come after
 * it.
 */
#include "engine/render/Shader.h"

#include <algorithm>
#include <cctype>

namespace dg {

ShaderInfo ShaderInfo::For(std::string_view shaderName) {
    std::string n(shaderName);
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    auto has = [&](const char* s) { return n.find(s) != std::string::npos; };
    ShaderInfo info;
    // "Unlit/Texture" and "Dissolve_TexturCoords" hold "text" too: text shaders are matched more closely.
    bool text = has("text shader") || has("textmesh") || has("font") || n.ends_with("/text");
    bool flat = has("sprite") || text || has("gui/") || has("ui/") || has("particle");
    // The first match wins: "Particles/Additive Dissolve" gets Additive and queue 3000, yet still
    // has dissolve set below.
    if (has("additive")) {
        info.blend = BlendMode::Additive;
        info.renderQueue = 3000;
    } else if (has("cutout") || has("cutoff")) {
        info.blend = BlendMode::Cutout;
        info.renderQueue = 2450;
    } else if (has("dissolve")) {
        // Blend stays Opaque here, so a dissolve shader that is not flat still culls back faces.
        info.renderQueue = 2450;
    } else if (flat || has("transparent") || has("alpha") || has("fade")) {
        info.blend = BlendMode::AlphaBlend;
        info.renderQueue = 3000;
    }
    info.dissolve = has("dissolve");
    info.lit = !(flat || has("unlit") || has("skybox") || info.blend == BlendMode::Additive);
    info.cullBack = !flat && (info.blend == BlendMode::Opaque || info.blend == BlendMode::Cutout);
    return info;
}

} // namespace dg
