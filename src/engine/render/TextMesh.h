#pragma once
// Text laid out as a mesh in the object's x-y plane (read from the -z side), drawn by the object's MeshRenderer
// (added when missing) with the font's material unless the renderer has one. One line is
// characterSize x fontSize / 10 units high (fontSize 0 stands for 13). "\n" breaks lines, tabs take tabSize
// spaces; characters no font has are skipped.
#include <memory>
#include <string>

#include "engine/anim/AnimatedProperties.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Color.h"
#include "engine/render/Mesh.h"

namespace dg {

class Font;

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class TextAlignment { Left, Center, Right };

class TextMesh : public Component, public AnimatedProperties {
public:
    static void Describe(Fields& f);
    void Awake() override;
    // Clip tracks "color.r" ... "color.a" drive `color`.
    bool HasAnimatedFloat(std::string_view property) const override { return ColorChannel(property) >= 0; }
    void SetAnimatedFloat(std::string_view property, float value) override;

    std::string text;
    int fontSize = 0;
    float characterSize = 1.f;
    float lineSpacing = 1.f;
    TextAnchor anchor = TextAnchor::UpperLeft;
    TextAlignment alignment = TextAlignment::Left;
    Color color = Color::white();
    float offsetZ = 0.f;
    int tabSize = 4;

    const std::shared_ptr<Font>& font() const;
    void set_font(std::shared_ptr<Font> f) { font_ = std::move(f); }

    // The laid-out text, rebuilt whenever a field, the font or the font's atlas changed.
    const Mesh& GeneratedMesh();

private:
    std::shared_ptr<Font> font_;
    Mesh mesh_{"TextMesh"};
    std::string builtKey_;
    std::uint32_t builtAtlas_ = 0;
};

} // namespace dg

DG_ENUM_NAMES(dg::TextAnchor, {"UpperLeft", dg::TextAnchor::UpperLeft}, {"UpperCenter", dg::TextAnchor::UpperCenter},
              {"UpperRight", dg::TextAnchor::UpperRight}, {"MiddleLeft", dg::TextAnchor::MiddleLeft},
              {"MiddleCenter", dg::TextAnchor::MiddleCenter}, {"MiddleRight", dg::TextAnchor::MiddleRight},
              {"LowerLeft", dg::TextAnchor::LowerLeft}, {"LowerCenter", dg::TextAnchor::LowerCenter},
              {"LowerRight", dg::TextAnchor::LowerRight});
DG_ENUM_NAMES(dg::TextAlignment, {"Left", dg::TextAlignment::Left}, {"Center", dg::TextAlignment::Center},
              {"Right", dg::TextAlignment::Right});
