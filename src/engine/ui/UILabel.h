#pragma once
// A text widget of the 2D kit. The text may carry colour marks ("[ff0000]red[-]", see TextMarkup.h) unless
// supportEncoding is off, when brackets print as written. fontSize is the line's height basis in virtual
// pixels; the label's colour tints every mark. Overflow: ShrinkContent makes the font smaller until the text
// fits the widget, ClampContent wraps at the width and drops lines past the height, ResizeFreely sizes the
// widget to one unwrapped block, ResizeHeight wraps at the width and sizes the height. The pivot's row places
// the block vertically (top, middle, bottom); alignment Automatic follows the pivot's column.
#include <memory>
#include <string>

#include "engine/ui/TextLayout.h"
#include "engine/ui/UIWidget.h"

namespace dg {

class Font;

class UILabel : public UIWidget {
public:
    enum class Overflow { ShrinkContent, ClampContent, ResizeFreely, ResizeHeight };
    enum class Alignment { Automatic, Left, Center, Right };

    static void Describe(Fields& f);

    std::string text;
    int fontSize = 16;
    Alignment alignment = Alignment::Automatic;
    Overflow overflowMethod = Overflow::ShrinkContent;
    bool supportEncoding = true;
    int spacingX = 0;
    int spacingY = 0;
    int maxLineCount = 0; // 0: any

    const std::shared_ptr<Font>& font() const;
    void set_font(std::shared_ptr<Font> f) { font_ = std::move(f); }
    // The size of the text as last laid out, in virtual pixels.
    Vector2 printedSize();
    // The text as it reads, without colour marks.
    std::string processedText() const;

    const Texture2D* mainTexture() const override;
    void Fill(UIGeometry& out) override;

private:
    void Rebuild();
    std::uint64_t LayoutKey(const Font& f) const; // everything but the text that decides the glyphs
    std::shared_ptr<Font> font_;
    UIGeometry glyphs_; // laid out with white tint; the colour is applied on every fill
    std::string builtText_;
    std::uint64_t builtKey_ = 0;
    Vector2 printed_;
};

} // namespace dg

DG_ENUM_NAMES(dg::UILabel::Overflow, {"ShrinkContent", dg::UILabel::Overflow::ShrinkContent},
              {"ClampContent", dg::UILabel::Overflow::ClampContent}, {"ResizeFreely", dg::UILabel::Overflow::ResizeFreely},
              {"ResizeHeight", dg::UILabel::Overflow::ResizeHeight});
DG_ENUM_NAMES(dg::UILabel::Alignment, {"Automatic", dg::UILabel::Alignment::Automatic}, {"Left", dg::UILabel::Alignment::Left},
              {"Center", dg::UILabel::Alignment::Center}, {"Right", dg::UILabel::Alignment::Right});
