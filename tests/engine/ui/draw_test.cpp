// What widgets draw: alpha multiplied down the tree, colour marks, fill and slice shapes, batches in depth
// order, the screen view in pixels, world-space panels among the scene's transparent objects, and nothing at
// all on the null back end.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/DrawList.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FillGeometry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMarkup.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIWorldRenderer.h"
#include "UIFixture.h"

namespace {

using dg::Color;
using dg::Rect;
using dg::Vector2;

// Halves the absolute cross product of two edges of each triangle and adds the halves up, so the
// winding does not matter. Overlapping triangles count twice: a total that equals the expected
// area also shows that the shape does not cover itself. Geometry without indices gives 0.
float Area(const dg::UIGeometry& g) {
    float a = 0.f;
    // The bound is written as i + 2 < size because the size is unsigned: size - 2 would wrap round
    // on an empty list. A trailing incomplete triple is left out.
    for (std::size_t i = 0; i + 2 < g.indices.size(); i += 3) {
        Vector2 p = g.vertices[g.indices[i]].position, q = g.vertices[g.indices[i + 1]].position, r = g.vertices[g.indices[i + 2]].position;
        a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    return a;
}

// Gives the engine-backed tests here a suite name of their own. The markup and geometry tests use
// plain TEST instead, since they call free functions and need no engine, screen or back end.
class DrawTest : public ui_test::UITest {};

// Builds three branches under an outer panel of alpha 0.5: a group, a panel nested in that group,
// and a group that opts out of its parents. Each widget's final alpha is then compared with the
// product along its own branch.
TEST_F(DrawTest, AlphaMultipliesDownTheTree) {
    auto* outer = ScreenPanel("Outer");
    outer->alpha = 0.5f;
    auto* groupObject = Child(outer, "Group");
    auto* group = groupObject->AddComponent<dg::CanvasGroup>();
    group->alpha = 0.5f;
    auto* inGroup = Sprite(groupObject->transform(), "InGroup", {}, 10, 10);
    inGroup->color.a = 0.8f;
    auto* nested = Child(groupObject->transform(), "Nested")->AddComponent<dg::UIPanel>();
    nested->alpha = 0.5f;
    auto* inNested = Sprite(nested, "InNested", {}, 10, 10);
    auto* loneObject = Child(outer, "Lone");
    auto* lone = loneObject->AddComponent<dg::CanvasGroup>();
    lone->alpha = 0.25f;
    // With this flag the product starts afresh at this group: the sprite below ends at 0.25, where
    // the outer panel's 0.5 would otherwise have made it 0.125.
    lone->ignoreParentGroups = true;
    auto* inLone = Sprite(loneObject->transform(), "InLone", {}, 10, 10);
    // The tests in this suite that read draw lists or final alphas after a refresh pass true here;
    // the layout tests, which read only positions and sizes, leave the argument out.
    dg::UISystem::Refresh(true);
    EXPECT_NEAR(inGroup->finalAlpha(), 0.5f * 0.5f * 0.8f, 1e-6f);
    EXPECT_NEAR(inNested->finalAlpha(), 0.5f * 0.5f * 0.5f, 1e-6f) << "a nested panel multiplies what is above it";
    EXPECT_NEAR(inLone->finalAlpha(), 0.25f, 1e-6f) << "a group that ignores its parents";
    // A widget belongs to the nearest panel above it, so InNested goes into the nested panel's
    // list and stays out of the outer one, while its alpha still includes the outer panel's.
    EXPECT_EQ(inNested->drawRoot(), nested);
    EXPECT_EQ(inGroup->drawRoot(), outer);
    // The drawn vertices carry it: 0.2 of 255.
    const auto& verts = outer->drawList().vertices;
    ASSERT_FALSE(verts.empty());
    // 0.5 * 0.5 * 0.8 = 0.2, and 0.2 * 255 = 51. The first vertex is InGroup's: it and InLone have
    // the same depth, so the earlier one in the hierarchy comes first. InLone's 0.25 would give
    // about 64.
    EXPECT_EQ(verts.front().color.a, 51);
    // Changing an alpha above shows in the next collection.
    outer->alpha = 1.f;
    dg::UISystem::Refresh(true);
    EXPECT_NEAR(inGroup->finalAlpha(), 0.4f, 1e-6f);
}

// Runs each text through both ParseMarkup and StripMarkup. The plain text and the colour list must
// agree, with one colour for every character that is kept, spaces and unrecognised brackets
// included.
TEST(Markup, ColourMarksAndWhatStaysText) {
    const Color white = Color::white(), red{1, 0, 0, 1}, green{0, 1, 0, 1}, half{0, 0, 1, 128 / 255.f};
    struct Case {
        const char* name;
        const char* text;
        dg::MarkupStyle style;
        const char* plain;
        std::vector<Color> colours; // per character
    };
    // Colours behave as a stack over a white base. In the nested case red is pushed, then green;
    // the first [-] returns to red and the second to white. Popping an empty stack leaves the base
    // in place. Where marks stay as text the list is as long as the text: "[x]y[12345]" has 3 + 1
    // + 7 = 11 characters.
    const Case cases[] = {
        {"a colour and back", "a[ff0000]b[-]c", dg::MarkupStyle::Brackets, "abc", {white, red, white}},
        {"nested colours", "[ff0000]r[00ff00]g[-]r[-]w", dg::MarkupStyle::Brackets, "rgrw", {red, green, red, white}},
        {"eight digits carry alpha", "[0000ff80]x", dg::MarkupStyle::Brackets, "x", {half}},
        {"style marks are taken out", "[b]b[/b][i]i[/i][url=x]u[/url]", dg::MarkupStyle::Brackets, "biu", {white, white, white}},
        {"not a mark stays", "[x]y[12345]", dg::MarkupStyle::Brackets, "[x]y[12345]", std::vector<Color>(11, white)},
        {"an unclosed bracket stays", "a[ff0000", dg::MarkupStyle::Brackets, "a[ff0000", std::vector<Color>(8, white)},
        {"more pops than pushes", "[-][-]a", dg::MarkupStyle::Brackets, "a", {white}},
        {"switched off", "[ff0000]a", dg::MarkupStyle::None, "[ff0000]a", std::vector<Color>(9, white)},
        {"rich text colour", "<color=#ff0000>r</color>w", dg::MarkupStyle::RichText, "rw", {red, white}},
        {"rich text by name and size", "<color=red><size=20>r</size></color><b>b</b>", dg::MarkupStyle::RichText, "rb", {red, white}},
        {"a less-than sign stays", "a < b", dg::MarkupStyle::RichText, "a < b", std::vector<Color>(5, white)},
    };
    for (const Case& c : cases) {
        dg::MarkedText m = dg::ParseMarkup(c.text, c.style);
        EXPECT_EQ(dg::StripMarkup(c.text, c.style), c.plain) << c.name;
        // Fatal because the loop below indexes both lists by one counter. A mismatch therefore
        // ends the whole test, and the remaining cases do not run.
        ASSERT_EQ(m.colors.size(), c.colours.size()) << c.name;
        for (std::size_t i = 0; i < m.colors.size(); ++i) {
            // The tolerance is finer than one 8-bit step (1 / 255 is about 0.0039), so a channel
            // that is off by a single step still fails.
            EXPECT_NEAR(m.colors[i].r, c.colours[i].r, 1e-3f) << c.name << " at " << i;
            EXPECT_NEAR(m.colors[i].g, c.colours[i].g, 1e-3f) << c.name << " at " << i;
            EXPECT_NEAR(m.colors[i].b, c.colours[i].b, 1e-3f) << c.name << " at " << i;
            EXPECT_NEAR(m.colors[i].a, c.colours[i].a, 1e-3f) << c.name << " at " << i;
        }
    }
}

TEST(FillGeometry, FilledShapesCoverTheirShareOfTheRectangle) {
    // A side of 100 centred on the origin makes the full area 10,000, so an expected area reads as
    // a share, and it gives the simple texture mapping (position + 50) / 100 checked below.
    const Rect square{-50, -50, 100, 100};
    struct Case {
        const char* name;
        dg::FillMethod method;
        float amount;
        int origin;
        bool clockwise;
        float wantArea; // of 10,000
    };
    // For radial fills the amount is a share of the angle, not of the area. One eighth of
    // Radial360 is 45 degrees, a triangle with legs of 50 and area 1250. A quarter of Radial180 is
    // also 45 degrees, turning about the middle of an edge, so it covers 1250 too and not 2500.
    // Amounts above 1 count as 1, and NaN counts as nothing.
    const Case cases[] = {
        {"nothing at 0", dg::FillMethod::Radial360, 0.f, 2, true, 0.f},
        {"nothing at NaN", dg::FillMethod::Radial360, std::nanf(""), 2, true, 0.f},
        {"horizontal 0.3", dg::FillMethod::Horizontal, 0.3f, 0, true, 3000.f},
        {"vertical 0.75 from the top", dg::FillMethod::Vertical, 0.75f, 1, true, 7500.f},
        {"radial 360 one eighth: a corner triangle", dg::FillMethod::Radial360, 0.125f, 2, true, 1250.f},
        {"radial 360 a quarter", dg::FillMethod::Radial360, 0.25f, 2, true, 2500.f},
        {"radial 360 three quarters the other way", dg::FillMethod::Radial360, 0.75f, 0, false, 7500.f},
        {"radial 360 whole", dg::FillMethod::Radial360, 1.f, 2, true, 10000.f},
        {"radial 360 more than whole", dg::FillMethod::Radial360, 3.f, 2, true, 10000.f},
        {"radial 180 half", dg::FillMethod::Radial180, 0.5f, 0, true, 5000.f},
        {"radial 180 a quarter: 45 degrees up from the left, a corner triangle", dg::FillMethod::Radial180, 0.25f, 0, true, 1250.f},
        {"radial 90 half: the diagonal", dg::FillMethod::Radial90, 0.5f, 0, true, 5000.f},
        {"radial 90 whole", dg::FillMethod::Radial90, 1.f, 3, false, 10000.f},
    };
    for (const Case& c : cases) {
        dg::UIGeometry g;
        dg::AddFilledShape(g, square, {0, 0}, {1, 1}, c.method, c.amount, c.origin, c.clockwise, Color::white());
        // A tolerance of 1 in 10,000 leaves room for float rounding in the points where the fill's
        // edge meets the rectangle, while a wrong angle or a missing triangle still shows.
        EXPECT_NEAR(Area(g), c.wantArea, 1.f) << c.name;
        for (const dg::UIVertex& v : g.vertices) {
            // Texture coordinates follow the position across the rectangle.
            EXPECT_NEAR(v.uv.x, (v.position.x + 50.f) / 100.f, 1e-4f) << c.name;
            EXPECT_NEAR(v.uv.y, (v.position.y + 50.f) / 100.f, 1e-4f) << c.name;
        }
    }
    // A radial 360 fill of 0.3 from the top, clockwise: the upper-right quarter and a bit of the lower right.
    dg::UIGeometry g;
    // 0.3 of a turn is 108 degrees: 90 take the sweep from the top to the right, and 18 carry it
    // below the centre line. It meets the right edge at y = -50 * tan(18), about -16.2, which lies
    // between the two bounds checked for minY.
    dg::AddFilledShape(g, square, {0, 0}, {1, 1}, dg::FillMethod::Radial360, 0.3f, 2, true, Color::white());
    // Both start far above any real coordinate, so a shape that came out with no vertices leaves
    // minX at 1e9 and fails the check instead of passing unnoticed.
    float minX = 1e9f, minY = 1e9f;
    for (const dg::UIVertex& v : g.vertices) { minX = std::fmin(minX, v.position.x); minY = std::fmin(minY, v.position.y); }
    EXPECT_NEAR(minX, 0.f, 1e-4f) << "nothing left of the centre";
    EXPECT_LT(minY, -1.f);
    EXPECT_GT(minY, -50.f);
}

TEST(FillGeometry, SlicesKeepTheirBorders) {
    dg::UIGeometry g;
    dg::AddSlicedQuads(g, {0, 0, 100, 50}, {0, 0}, {1, 1}, {10, 10, 10, 10}, {0.25f, 0.25f, 0.25f, 0.25f}, true, Color::white());
    // Nine cells with four vertices each; cells do not share corners, because each is its own
    // quad. Fatal, since vertex 3, the inner corner of the first cell, is read next.
    ASSERT_EQ(g.vertices.size(), 36u);
    // The lower-left corner is 10 x 10 and shows the texture's corner quarter.
    EXPECT_EQ(g.vertices[3].position, Vector2(10, 10));
    EXPECT_EQ(g.vertices[3].uv, Vector2(0.25f, 0.25f));
    EXPECT_NEAR(Area(g), 5000.f, 1e-2f);
    dg::UIGeometry hollow;
    // The false leaves out the middle cell and keeps the frame. With borders of 10 the middle is
    // 80 x 30, so 5000 - 2400 = 2600 remains.
    dg::AddSlicedQuads(hollow, {0, 0, 100, 50}, {0, 0}, {1, 1}, {10, 10, 10, 10}, {0.25f, 0.25f, 0.25f, 0.25f}, false, Color::white());
    EXPECT_NEAR(Area(hollow), 5000.f - 80.f * 30.f, 1e-2f);
    // Borders wider than the widget give way in proportion.
    dg::UIGeometry tight;
    // Two borders of 10 do not fit into a side of 10, so each shrinks to 5. Four corners of 5 x 5
    // then cover the full 100, and the edge and middle cells, now without width or height, add no
    // vertices: 4 * 4 = 16.
    dg::AddSlicedQuads(tight, {0, 0, 10, 10}, {0, 0}, {1, 1}, {10, 10, 10, 10}, {0.25f, 0.25f, 0.25f, 0.25f}, true, Color::white());
    EXPECT_NEAR(Area(tight), 100.f, 1e-3f);
    EXPECT_EQ(tight.vertices.size(), 16u) << "four corners, no edges left";
}

// Follows a label from marked text to coloured vertices, then measures two labels with a fixed
// box. The first part needs a refresh to fill the panel's list; printedSize is asked directly,
// without one.
TEST_F(DrawTest, LabelsLayOutTheirTextInColour) {
    auto* panel = ScreenPanel();
    auto* label = Child(panel, "Label")->AddComponent<dg::UILabel>();
    label->text = "[ff0000]Red[-] white";
    label->fontSize = 20;
    // In this mode the label takes its size from its text, so no width or height is set here and
    // the refresh writes both. The height is a whole number, hence the tolerance of 1 against the
    // printed size.
    label->overflowMethod = dg::UILabel::Overflow::ResizeFreely;
    dg::UISystem::Refresh(true);
    EXPECT_EQ(label->processedText(), "Red white");
    EXPECT_GT(label->width, 40);
    EXPECT_NEAR(static_cast<float>(label->height), label->printedSize().y, 1.f);
    // Each visible character is a quad of four vertices in its own colour, so "Red" gives 12 and
    // "white" gives 20. The space between them adds no vertices; if it did, the white count would
    // be 24.
    int red = 0, white = 0;
    for (const auto& v : panel->drawList().vertices) {
        if (v.color == dg::Color32(255, 0, 0, 255)) ++red;
        if (v.color == dg::Color32(255, 255, 255, 255)) ++white;
    }
    EXPECT_EQ(red, 3 * 4);
    EXPECT_EQ(white, 5 * 4);
    // Switched off, the brackets print.
    label->supportEncoding = false;
    dg::UISystem::Refresh(true);
    EXPECT_EQ(label->processedText(), "[ff0000]Red[-] white");

    // Clamped to two lines of a narrow box; shrunk to fit a small one.
    auto* clamped = Child(panel, "Clamped")->AddComponent<dg::UILabel>();
    clamped->text = "one two three four five six";
    clamped->fontSize = 20;
    clamped->width = 80;
    clamped->height = 50;
    clamped->overflowMethod = dg::UILabel::Overflow::ClampContent;
    EXPECT_LE(clamped->printedSize().y, 50.f);
    EXPECT_LE(clamped->printedSize().x, 80.f);
    auto* shrunk = Child(panel, "Shrunk")->AddComponent<dg::UILabel>();
    // No overflow method is set here, so this relies on the default one to bring text of size 40
    // inside the 100 x 40 box.
    shrunk->text = "a long line of words that cannot fit";
    shrunk->fontSize = 40;
    shrunk->width = 100;
    shrunk->height = 40;
    Vector2 s = shrunk->printedSize();
    EXPECT_LE(s.y, 40.f);
    EXPECT_LE(s.x, 100.f);
}

// The widgets are created in an order that differs from the expected one, so creation order alone
// cannot satisfy the test. A and B share depth 1 and fall back on their order in the hierarchy.
TEST_F(DrawTest, BatchesFollowDepthThenHierarchyAndMergeOneTexture) {
    auto* panel = ScreenPanel();
    auto* top = Sprite(panel, "Top", {}, 10, 10, 5);
    auto* label = Child(panel, "Label")->AddComponent<dg::UILabel>();
    // The label needs a visible character: its font texture, at depth 3, is what separates the
    // atlas sprites at depth 1 from the one at depth 5. Top cannot join the first batch, though it
    // shares the texture, without being drawn beneath the label.
    label->text = "x";
    label->depth = 3;
    auto* a = Sprite(panel, "A", {}, 10, 10, 1);
    auto* b = Sprite(panel, "B", {}, 10, 10, 1);
    dg::UISystem::Refresh(true);
    const auto& order = panel->drawables();
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0], a);
    EXPECT_EQ(order[1], b);
    EXPECT_EQ(order[2], label);
    EXPECT_EQ(order[3], top);
    // a and b share the atlas: one batch; then the font; then the atlas again.
    ASSERT_EQ(panel->drawList().batches.size(), 3u);
    // Two quads of two triangles each: 2 * 6 = 12 indices, which shows that A and B were merged.
    EXPECT_EQ(panel->drawList().batches[0].indexCount, 12u);
    EXPECT_EQ(panel->drawList().batches[0].texture, atlas->texture().get());
}

TEST_F(DrawTest, ScreenPanelsDrawOverTheCamerasInPixels) {
    MainCamera();
    auto* low = ScreenPanel("Low");
    auto* high = ScreenPanel("High");
    high->depth = 1;
    Sprite(high, "OnTop", {0, 0, 0}, 100, 100);
    Sprite(low, "Below", {-200, 0, 0}, 50, 50);
    // The root exists only once ScreenPanel has been called, so its scaling is set after the
    // panels are made. 720 / 360 gives the factor of 2.
    root->scalingStyle = dg::UIRoot::Scaling::Constrained;
    root->manualHeight = 360; // 2 screen pixels per virtual pixel
    // A whole engine step, not just a UI refresh, because the check reads the view plan handed to
    // the back end.
    dg::Engine::Step();
    const dg::ViewPlan* v = backend->ScreenView();
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->transparent.size(), 2u);
    // The low panel first; the high panel's sprite is 200 pixels square at the screen's centre.
    const dg::DrawItem& last = v->transparent[1];
    // Draw items share the view's vertex and index lists, so only this item's index range is
    // walked. 100 virtual pixels become 200 around the centre at 640: 540 to 740. Had the items
    // come in the wrong order, the low sprite would give 190 to 290.
    float x0 = 1e9f, x1 = -1e9f;
    for (std::uint32_t i = last.firstIndex; i < last.firstIndex + last.indexCount; ++i) {
        x0 = std::fmin(x0, v->vertices[v->indices[i]].position.x);
        x1 = std::fmax(x1, v->vertices[v->indices[i]].position.x);
    }
    EXPECT_NEAR(x0, 540.f, 1e-3f);
    EXPECT_NEAR(x1, 740.f, 1e-3f);
    EXPECT_EQ(last.texture, atlas->texture().get());
    EXPECT_EQ(last.material->shaderInfo().blend, dg::BlendMode::AlphaBlend);
}

// Objects are created near, panel, far, the reverse of the expected drawing order. From the camera
// at z = -10 they stand 5, 10 and 15 units away, and transparent objects are drawn from the
// farthest to the nearest.
TEST_F(DrawTest, WorldPanelsSortWithTheScenesTransparentObjects) {
    MainCamera();
    auto* near = dg::GameObject::Create("Near Sprite");
    near->transform()->set_position({0, 0, -5});
    auto* nearSprite = near->AddComponent<dg::SpriteRenderer>();
    nearSprite->sprite = atlas->GetSprite("Box");
    auto* panelObject = dg::GameObject::Create("World Panel");
    // The panel is made without ScreenPanel, so no root stands above it and it draws in the
    // camera's view. The scale turns the sprite's 100 pixels into 1 world unit.
    panelObject->transform()->set_localScale({0.01f, 0.01f, 0.01f});
    auto* panel = panelObject->AddComponent<dg::UIPanel>();
    Sprite(panel, "Back", {}, 100, 100);
    auto* label = Child(panel, "Label")->AddComponent<dg::UILabel>();
    label->text = "front";
    auto* far = dg::GameObject::Create("Far Sprite");
    far->transform()->set_position({0, 0, 5});
    far->AddComponent<dg::SpriteRenderer>()->sprite = atlas->GetSprite("Box");
    dg::Engine::Step();
    ASSERT_FALSE(backend->views.empty());
    const dg::ViewPlan& v = backend->views.front();
    ASSERT_NE(v.camera, nullptr);
    std::vector<std::string> order;
    // Both batches of the panel report the panel's own object, which is why its name appears twice
    // in a row below.
    for (const dg::DrawItem& d : v.transparent) order.push_back(d.renderer->gameObject()->name());
    EXPECT_EQ(order, (std::vector<std::string>{"Far Sprite", "World Panel", "World Panel", "Near Sprite"}));
    // The panel's own batches keep their order: the sprite, then the label over it.
    EXPECT_EQ(v.transparent[1].texture, atlas->texture().get());
    EXPECT_NE(v.transparent[2].texture, atlas->texture().get());
    EXPECT_EQ(backend->ScreenView(), nullptr) << "no screen view without screen panels";
    (void)nearSprite;
}

TEST_F(DrawTest, MasksAndClippingPanelsCutWhatLiesOutside) {
    // A canvas viewport 200 x 100 with a mask; a 300 x 300 image inside it is cut to the viewport.
    auto* go = dg::GameObject::Create("Canvas");
    go->AddComponent<dg::RectTransform>();
    auto* canvas = go->AddComponent<dg::Canvas>();
    auto* view = Child(canvas, "Viewport");
    // Centred in the canvas, the viewport spans -100 to 100 by -50 to 50. The uncut item would
    // reach 150 on each axis, and the second image, at x from 490 to 510, lies wholly outside.
    view->AddComponent<dg::RectTransform>()->sizeDelta = {200, 100};
    view->AddComponent<dg::RectMask2D>();
    auto* itemObject = Child(view->transform(), "Item");
    itemObject->AddComponent<dg::RectTransform>()->sizeDelta = {300, 300};
    itemObject->AddComponent<dg::Image>();
    auto* outside = Child(view->transform(), "Outside");
    auto* outsideRect = outside->AddComponent<dg::RectTransform>();
    outsideRect->sizeDelta = {20, 20};
    outsideRect->anchoredPosition = {500, 0};
    outside->AddComponent<dg::Image>();
    dg::UISystem::Refresh(true);
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const auto& v : canvas->drawList().vertices) {
        x0 = std::fmin(x0, v.position.x); x1 = std::fmax(x1, v.position.x);
        y0 = std::fmin(y0, v.position.y); y1 = std::fmax(y1, v.position.y);
    }
    EXPECT_NEAR(x0, -100.f, 1e-3f);
    EXPECT_NEAR(x1, 100.f, 1e-3f);
    EXPECT_NEAR(y0, -50.f, 1e-3f);
    EXPECT_NEAR(y1, 50.f, 1e-3f);
    // Area works on flat UIGeometry, so each triangle of the draw list is copied with three
    // vertices of its own and running indices. The bounds above cannot show a hole or a doubled
    // piece; the total can.
    dg::UIGeometry area;
    for (std::size_t i = 0; i < canvas->drawList().indices.size(); i += 3)
        for (int k = 0; k < 3; ++k) {
            const auto& v = canvas->drawList().vertices[canvas->drawList().indices[i + static_cast<std::size_t>(k)]];
            area.vertices.push_back({{v.position.x, v.position.y}, {}, Color::white()});
            // The vertex is pushed first, so the number of indices so far is exactly that vertex's
            // position in the list.
            area.indices.push_back(static_cast<std::uint32_t>(area.indices.size()));
        }
    EXPECT_NEAR(Area(area), 200.f * 100.f, 1.f) << "the item cut to the viewport, the outside one gone";

    // A clipping panel of the kit: a radial fill half outside its region keeps only the inside part.
    auto* panel = ScreenPanel();
    panel->clipping = dg::UIPanel::Clipping::SoftClip;
    // The region is given as centre and size, so it spans -50 to 50. The sprite at x = 50 spans 0
    // to 100, and its right edge is therefore cut at 50.
    panel->baseClipRegion = {0, 0, 100, 100};
    auto* disc = Sprite(panel, "Fill", {50, 0, 0}, 100, 100);
    disc->type = dg::UISprite::Type::Filled;
    disc->fillAmount = 1.f;
    dg::UISystem::Refresh(true);
    float px1 = -1e9f;
    for (const auto& v : panel->drawList().vertices) px1 = std::fmax(px1, v.position.x);
    EXPECT_NEAR(px1, 50.f, 1e-3f);
}

TEST_F(DrawTest, TheNullBackEndDrawsNothing) {
    // Takes the place of the fixture's back end before any widget exists. TearDown sets null as
    // well, so nothing has to be restored.
    dg::Graphics::SetBackend(nullptr);
    auto* panel = ScreenPanel();
    Sprite(panel, "S", {}, 10, 10);
    dg::Engine::Step();
    EXPECT_EQ(panel->drawables().size(), 1u) << "laid out and collected for the pointer events";
    EXPECT_TRUE(panel->drawList().vertices.empty());
    EXPECT_FALSE(dg::UISystem::BackendDraws());
}

TEST_F(DrawTest, CanvasImagesAndTextsFillTheirRectangles) {
    auto* go = dg::GameObject::Create("Canvas");
    auto* canvasRect = go->AddComponent<dg::RectTransform>();
    auto* canvas = go->AddComponent<dg::Canvas>();
    auto* imageObject = Child(canvas, "Bar");
    auto* rt = imageObject->AddComponent<dg::RectTransform>();
    rt->sizeDelta = {200, 20};
    auto* image = imageObject->AddComponent<dg::Image>();
    image->type = dg::Image::Type::Filled;
    image->fillMethod = dg::FillMethod::Horizontal;
    image->fillOrigin = 0;
    // The setter limits the amount to 1. The check reads the field right after the call, without a
    // refresh.
    image->set_fillAmount(1.7f);
    EXPECT_EQ(image->fillAmount, 1.f);
    image->set_fillAmount(0.25f);
    image->color = {0, 1, 0, 1};
    auto* textObject = Child(canvas, "Caption");
    textObject->AddComponent<dg::RectTransform>()->sizeDelta = {300, 40};
    auto* text = textObject->AddComponent<dg::Text>();
    text->text = "<color=#ff0000>HP</color>";
    dg::UISystem::Refresh(true);
    const auto& list = canvas->drawList();
    // The image and the text use different textures and so cannot share a batch. Fatal, since the
    // first batch is read below.
    ASSERT_EQ(list.batches.size(), 2u);
    float x1 = -1e9f;
    // Only the first batch, the bar, is measured, so the caption's vertices cannot widen the
    // result. The bar starts at -100 and a quarter of its 200 is 50, which puts the right end at
    // -50.
    for (std::uint32_t i = 0; i < list.batches[0].indexCount; ++i) x1 = std::fmax(x1, list.vertices[list.indices[i]].position.x);
    EXPECT_NEAR(x1, -100.f + 50.f, 1e-3f) << "a quarter of the bar from its left";
    // The bar is the earlier child, so the list begins with its vertices and ends with the
    // caption's. The whole caption lies inside the colour mark, so its last vertex is red.
    EXPECT_EQ(list.vertices.front().color, dg::Color32(0, 255, 0, 255));
    EXPECT_EQ(list.vertices.back().color, dg::Color32(255, 0, 0, 255));
    (void)canvasRect;
}

} // namespace
