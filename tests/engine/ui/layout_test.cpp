// Placing widgets: rect transforms by anchors, pivots and size deltas; the canvas's screen rectangle and
// scaler; the kit's anchors against the root's virtual screen; layout groups, grids and tables.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIAnchor.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UIKind.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIStretch.h"
#include "UIFixture.h"

namespace {

using dg::Rect;
using dg::Vector2;
using dg::Vector3;

// Tests here share one rhythm: build a tree, set its fields, run dg::UISystem::Refresh(), then
// read positions and rects back. A change to a field shows in the layout after the next Refresh,
// so a new check needs its own call between the change and the reading. The screen is the 1280 x
// 720 that UITest sets up, and the expected numbers below are worked out from it.
class LayoutTest : public ui_test::UITest {
protected:
    // A world-space canvas whose rectangle is w x h around its centre.
    dg::RectTransform* CanvasRect(float w, float h) {
        // World space keeps the rectangle at the sizeDelta given here. A screen canvas takes its
        // rectangle from the screen instead, as AScreenCanvasIsTheScreenInCanvasUnits shows, and w
        // and h would be lost.
        auto* go = dg::GameObject::Create("Canvas");
        auto* rt = go->AddComponent<dg::RectTransform>();
        rt->sizeDelta = {w, h};
        go->AddComponent<dg::Canvas>()->renderMode = dg::RenderMode::WorldSpace;
        return rt;
    }
    static dg::RectTransform* RectChild(dg::Component* parent, const std::string& name) {
        return Child(parent, name)->AddComponent<dg::RectTransform>();
    }
};

// Compares within a thousandth of a unit, since anchors and scales go through float arithmetic.
// The checks are non-fatal, so one run reports all the sides that are off, under the case's name.
void ExpectRect(Rect got, Rect want, const char* name) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << name;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << name;
    EXPECT_NEAR(got.width, want.width, 1e-3f) << name;
    EXPECT_NEAR(got.height, want.height, 1e-3f) << name;
}

// Each case adds another child to the same parent and leaves the earlier ones there. That works
// because the canvas has no layout group, so a child's place depends on the parent's rectangle and
// its own fields, not on its siblings.
TEST_F(LayoutTest, RectTransformsFollowAnchorsPivotsAndSizeDeltas) {
    // wantLocal is where the child's pivot lands, measured from the parent's centre; wantRect is
    // the child's rectangle measured from its own pivot. For the top-left case the parent's corner
    // is (-200, 100), moved by (5, -5) to (-195, 95); with the pivot at the child's own top left,
    // its 50 x 50 rect runs from (0, -50).
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
        Vector2 wantLocal;
        Rect wantRect;
    };
    // The parent is 400 x 200 around its centre.
    const Case cases[] = {
        {"fixed size at the centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {10, 20}, {-50, -25, 100, 50}},
        {"stretched over the parent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {-200, -100, 400, 200}},
        {"stretched less margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {0, 0}, {-190, -95, 380, 190}},
        {"top-left corner, pivot top-left", {0, 1}, {0, 1}, {0, 1}, {5, -5}, {50, 50}, {-195, 95}, {0, -50, 50, 50}},
        {"bottom-right corner, pivot bottom-right", {1, 0}, {1, 0}, {1, 0}, {0, 0}, {60, 30}, {200, -100}, {-60, 0, 60, 30}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 40}, {0, 100}, {-200, -40, 400, 40}},
    };
    auto* parent = CanvasRect(400, 200);
    for (const Case& c : cases) {
        auto* rt = RectChild(parent, c.name);
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.position;
        // sizeDelta is added to the span between the anchors. Anchors that coincide span nothing,
        // so it is the size itself; stretched anchors span 400 x 200, so (-20, -10) leaves 380 x
        // 190.
        rt->sizeDelta = c.sizeDelta;
        dg::UISystem::Refresh();
        Vector3 p = rt->transform()->localPosition();
        EXPECT_NEAR(p.x, c.wantLocal.x, 1e-3f) << c.name;
        EXPECT_NEAR(p.y, c.wantLocal.y, 1e-3f) << c.name;
        ExpectRect(rt->rect(), c.wantRect, c.name);
    }
}

// Checks that a screen canvas takes its size from the screen divided by the scaler's factor, and
// that children are then placed in those scaled units and not in pixels.
TEST_F(LayoutTest, AScreenCanvasIsTheScreenInCanvasUnits) {
    auto* go = dg::GameObject::Create("Canvas");
    auto* canvasRect = go->AddComponent<dg::RectTransform>();
    go->AddComponent<dg::Canvas>();
    auto* scaler = go->AddComponent<dg::CanvasScaler>();
    scaler->uiScaleMode = dg::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    // 1280 / 640 and 720 / 360 both give 2, so the canvas is 640 x 360 units with its top-right
    // corner at (320, 180).
    scaler->referenceResolution = {640, 360};
    auto* corner = RectChild(canvasRect, "Corner");
    // With anchors and pivot all in the top-right corner, the offset of (-10, -10) alone decides
    // the position: (320 - 10, 180 - 10) = (310, 170). The 20 x 20 size plays no part in it.
    corner->anchorMin = corner->anchorMax = corner->pivot = {1, 1};
    corner->anchoredPosition = {-10, -10};
    corner->sizeDelta = {20, 20};
    dg::UISystem::Refresh();
    ExpectRect(canvasRect->rect(), {-320, -180, 640, 360}, "a 1280 x 720 screen at scale 2");
    Vector3 p = corner->transform()->localPosition();
    EXPECT_NEAR(p.x, 310.f, 1e-3f);
    EXPECT_NEAR(p.y, 170.f, 1e-3f);
    // Half the reference size on both axes halves the scale whatever the match.
    dg::Screen::SetResolution(320, 180);
    // Both ratios are now 0.5 (320 / 640 and 180 / 360), so any blend between them is 0.5 as well.
    // The factor is asked for directly, without a Refresh, so it has to follow the screen's
    // present size.
    scaler->matchWidthOrHeight = 0.7f;
    EXPECT_NEAR(scaler->ComputeScaleFactor(), 0.5f, 1e-5f);
}

// The canvas parts are found on their objects by kind: the first live one of its kind counts (a subclass as its
// base), and a disabled one is passed over as if absent, whichever order the parts were added in.
TEST_F(LayoutTest, CanvasPartsAreFoundByKindInComponentOrder) {
    // groupBlocks is copied straight into the outer group's interactable, so false is the value
    // that shuts the button off. The last two cases both have it false and differ in
    // groupIgnoresParents, which cuts the button loose from the outer group.
    struct Case {
        const char* name;
        bool scalerFirst, scalerEnabled, outerCanvas, outerEnabled, groupBlocks, groupIgnoresParents;
        float wantScale;
        bool wantRoot, wantInteractable;
    };
    // The inner canvas's factor is 4; its scaler's constant factor 2.
    const Case cases[] = {
        {"a scaler after the canvas", false, true, false, false, true, false, 2.f, true, true},
        {"a scaler before the canvas", true, true, false, false, true, false, 2.f, true, true},
        {"a disabled scaler", false, false, false, false, true, false, 4.f, true, true},
        {"under an enabled canvas", false, true, true, true, true, false, 2.f, false, true},
        {"under a disabled canvas", false, true, true, false, true, false, 2.f, true, true},
        {"under a group that is not interactable", false, true, false, false, false, false, 2.f, true, false},
        {"an ignoring group in between", false, true, false, false, false, true, 2.f, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* top = dg::GameObject::Create("Top");
        top->AddComponent<dg::RectTransform>();
        // Added before the inner tree exists, and disabled at once where the case asks for it, so
        // that the Refresh below already sees its final state.
        if (c.outerCanvas) top->AddComponent<dg::Canvas>()->set_enabled(c.outerEnabled);
        auto* outerGroup = top->AddComponent<dg::CanvasGroup>();
        outerGroup->interactable = c.groupBlocks;
        auto* go = dg::GameObject::Create("Canvas");
        go->transform()->SetParent(top->transform(), false);
        // Run at one of two points, before or after the Canvas is added, so the same scaler stands
        // on either side of it in component order. The result must not depend on which.
        auto addScaler = [&] {
            auto* s = go->AddComponent<dg::CanvasScaler>();
            s->scaleFactor = 2.f;
            s->set_enabled(c.scalerEnabled);
        };
        if (c.scalerFirst) addScaler();
        auto* rt = go->AddComponent<dg::RectTransform>();
        auto* canvas = go->AddComponent<dg::Canvas>();
        // Differs from the scaler's 2 on purpose: a screenScale of 4 means the scaler was passed
        // over, 2 that it was found.
        canvas->scaleFactor = 4.f;
        if (!c.scalerFirst) addScaler();
        auto* middle = Child(rt, "Middle");
        middle->AddComponent<dg::RectTransform>();
        middle->AddComponent<dg::CanvasGroup>()->ignoreParentGroups = c.groupIgnoresParents;
        // The button sits below the middle group, which sits below the outer one, so
        // IsInteractable has to look up through both groups.
        auto* button = Child(middle->transform(), "Button")->AddComponent<dg::Button>();
        dg::UISystem::Refresh();
        EXPECT_FLOAT_EQ(canvas->screenScale(), c.wantScale);
        EXPECT_EQ(canvas->isRootCanvas(), c.wantRoot);
        EXPECT_EQ(button->IsInteractable(), c.wantInteractable);
        // A root canvas covers the screen in its own units: at scale 2 it is {-320, -180, 640,
        // 360}, at scale 4 {-160, -90, 320, 180}. The nested canvas is left out, since its
        // rectangle does not come from the screen size.
        if (c.wantRoot) ExpectRect(rt->rect(), {-640.f / c.wantScale, -360.f / c.wantScale, 1280.f / c.wantScale, 720.f / c.wantScale}, c.name);
        // Takes the whole tree with it, so that the next case's Refresh does not lay out this
        // one's canvases too.
        dg::DestroyImmediate(top);
    }
}

// The kinds are kept by type in a small table that a later type may take over: whatever order the types are
// asked in, each answers the kinds its casts give, and a lookup by kind finds the component the cast would.
TEST_F(LayoutTest, EveryComponentTypeKeepsItsKindsWhateverOrderItIsAskedIn) {
    using namespace dg::ui;
    // The yardstick for KindOf: it asks the language about one base after another and shares
    // nothing with the table under test. The checks are independent, not an else chain, because a
    // component can have several kinds at once; the Canvas below answers both the draw root and
    // the canvas lookup. A new kind needs a line here as well, or KindOf will disagree.
    auto castKinds = [](const dg::Component* c) {
        std::uint16_t k = 0;
        if (dynamic_cast<const dg::RectTransform*>(c)) k |= kRect;
        if (dynamic_cast<const dg::UIStretch*>(c)) k |= kStretch;
        if (dynamic_cast<const dg::UIAnchor*>(c)) k |= kAnchor;
        if (dynamic_cast<const dg::UILayoutController*>(c)) k |= kLayout;
        if (dynamic_cast<const dg::CanvasGroup*>(c)) k |= kGroup;
        if (dynamic_cast<const dg::UIDrawable*>(c)) k |= kDrawable;
        if (dynamic_cast<const dg::UIDrawRoot*>(c)) k |= kRoot;
        if (dynamic_cast<const dg::UIRoot*>(c)) k |= kUIRoot;
        if (dynamic_cast<const dg::Canvas*>(c)) k |= kCanvas;
        if (dynamic_cast<const dg::UIPanel*>(c)) k |= kPanel;
        if (dynamic_cast<const dg::RectMask2D*>(c)) k |= kMask;
        if (dynamic_cast<const dg::CanvasScaler*>(c)) k |= kScaler;
        if (dynamic_cast<const dg::UIWidget*>(c)) k |= kWidget;
        return k;
    };
    // One object holding a component of each type, in this order, and one object per type.
    auto* all = dg::GameObject::Create("All");
    std::vector<dg::Component*> parts;
    // Parts are pushed in the order they are added to the object, so an index into parts is also
    // the place in component order. The lookups below name parts by index: inserting a type in the
    // middle shifts those after it.
    auto add = [&](auto* c) { parts.push_back(c); };
    add(all->AddComponent<dg::RectTransform>());
    add(all->AddComponent<dg::CanvasGroup>());
    add(all->AddComponent<dg::CanvasScaler>());
    add(all->AddComponent<dg::Canvas>());
    add(all->AddComponent<dg::UIStretch>());
    add(all->AddComponent<dg::UIAnchor>());
    add(all->AddComponent<dg::RectMask2D>());
    add(all->AddComponent<dg::HorizontalLayoutGroup>());
    add(all->AddComponent<dg::GridLayoutGroup>());
    add(all->AddComponent<dg::UIGrid>());
    add(all->AddComponent<dg::Button>());
    add(all->AddComponent<dg::ScrollRect>());
    add(all->AddComponent<dg::Image>());
    add(all->AddComponent<dg::Text>());
    add(all->AddComponent<dg::UISprite>());
    add(all->AddComponent<dg::UILabel>());
    add(all->AddComponent<dg::UIPanel>());
    add(all->AddComponent<dg::UIRoot>());
    add(all->transform());
    const std::size_t n = parts.size();
    // In turn, backwards, in strides that interleave the types, and each twice running.
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < n; ++i) order.push_back(i);
    for (std::size_t i = n; i-- > 0;) order.push_back(i);
    // n is 19, which shares no factor with 3, 5 or 7, so each stride visits every part exactly
    // once; stride 3 goes 0, 3, ... 18, then 21 % 19 = 2. Were n to become a multiple of a stride,
    // that pass would keep to a few types and miss the rest.
    for (std::size_t stride : {3u, 5u, 7u})
        for (std::size_t i = 0; i < n; ++i) order.push_back(i * stride % n);
    // Asking twice running covers both the answer worked out when another type may hold the entry
    // and the one given straight after from the type's own.
    for (std::size_t i = 0; i < n; ++i) order.insert(order.end(), {i, i});
    for (std::size_t i : order) {
        const dg::Component* c = parts[i];
        EXPECT_EQ(KindOf(c), castKinds(c)) << c->type().name << " at " << i;
    }
    // The lookups by kind answer the first component the cast would have found, on the mixed object.
    struct Lookup {
        const char* name;
        std::uint16_t kind;
        const dg::Component* want;
    };
    // Where several parts fit, the earliest must win: the drawable is the Image at 12 although the
    // UISprite at 14 can be drawn too, and the layout is the horizontal group at 7, ahead of the
    // GridLayoutGroup at 8.
    const Lookup lookups[] = {
        {"rect transform", kRect, parts[0]},   {"group", kGroup, parts[1]},  {"scaler", kScaler, parts[2]},
        {"draw root", kRoot, parts[3]},        {"canvas", kCanvas, parts[3]}, {"stretch", kStretch, parts[4]},
        {"anchor", kAnchor, parts[5]},         {"mask", kMask, parts[6]},     {"layout", kLayout, parts[7]},
        {"drawable", kDrawable, parts[12]},    {"widget", kWidget, parts[14]}, {"panel", kPanel, parts[16]},
        {"kit root", kUIRoot, parts[17]},
    };
    // In the second round all the kinds have been looked up already, so an answer that depended on
    // being asked first would show.
    for (int round = 0; round < 2; ++round) {
        for (const Lookup& l : lookups) {
            EXPECT_EQ(FirstOfKind<dg::Component>(all, l.kind), l.want) << l.name << ", round " << round;
        }
    }
    // No Refresh runs while this object lives. It carries a Canvas, a UIPanel and a UIRoot side by
    // side to mix the kinds, not to be laid out.
    dg::DestroyImmediate(all);
}

// Follows one marker through two containers: first the virtual screen of the root, then a sprite.
TEST_F(LayoutTest, KitAnchorsHoldToTheRootsVirtualScreen) {
    // Called for its side effect: it creates the UIRoot and stores it in root, which is null until
    // then. The panel itself is not used.
    ScreenPanel();
    root->scalingStyle = dg::UIRoot::Scaling::Constrained;
    // 360 virtual units over 720 pixels make 0.5 units a pixel, so the virtual screen is 1280 *
    // 0.5 = 640 wide. Its top-right corner is (320, 180), and the offset of (-20, -10) puts the
    // marker at (300, 170).
    root->manualHeight = 360;
    ASSERT_EQ(root->activeHeight(), 360);
    EXPECT_NEAR(root->pixelSizeAdjustment(), 0.5f, 1e-6f);
    auto* marker = Child(root, "Marker");
    auto* a = marker->AddComponent<dg::UIAnchor>();
    a->side = dg::UIAnchor::Side::TopRight;
    a->pixelOffset = {-20, -10};
    dg::UISystem::Refresh();
    EXPECT_NEAR(marker->transform()->localPosition().x, 300.f, 1e-3f); // 640 wide virtual screen
    EXPECT_NEAR(marker->transform()->localPosition().y, 170.f, 1e-3f);
    // Anchored to a widget instead: its bottom side, a quarter of its height up.
    auto* box = Sprite(root, "Box", {100, 0, 0}, 200, 80);
    a->container = dg::Ref<dg::GameObject>(box->gameObject());
    a->side = dg::UIAnchor::Side::Bottom;
    // The offset from the first half must be cleared, or it would still be added. What remains is
    // the box's bottom edge at -40 plus 0.25 * 80 = 20, so y is -20, and x is the box's centre,
    // 100.
    a->pixelOffset = {};
    a->relativeOffset = {0, 0.25f};
    dg::UISystem::Refresh();
    EXPECT_NEAR(marker->transform()->localPosition().x, 100.f, 1e-3f);
    EXPECT_NEAR(marker->transform()->localPosition().y, -20.f, 1e-3f);
}

// The first half checks that a widget is stretched before it is anchored within one Refresh; the
// second drives a slider whose bar is its own foreground widget.
TEST_F(LayoutTest, StretchedWidgetsFillTheScreenAndSlidersShowTheirValue) {
    auto* panel = ScreenPanel();
    root->scalingStyle = dg::UIRoot::Scaling::Constrained;
    root->manualHeight = 360;
    // The 10 x 10 size is a placeholder that the stretch overwrites with the virtual screen, 640 x
    // 360.
    auto* fade = Sprite(panel, "Fade", {}, 10, 10);
    auto* stretch = fade->gameObject()->AddComponent<dg::UIStretch>();
    stretch->style = dg::UIStretch::Style::Both;
    // Anchored to the top-left corner after being sized: it sits by its pivot (the centre) in the corner.
    fade->gameObject()->AddComponent<dg::UIAnchor>()->side = dg::UIAnchor::Side::TopLeft;
    dg::UISystem::Refresh();
    EXPECT_EQ(fade->width, 640);
    EXPECT_EQ(fade->height, 360);
    EXPECT_EQ(fade->transform()->localPosition(), Vector3(-320, 180, 0));
    stretch->style = dg::UIStretch::Style::Horizontal;
    // Half of the 640 units across gives 320. The height is not checked here, as the style now
    // concerns the width alone.
    stretch->relativeSize = {0.5f, 1};
    dg::UISystem::Refresh();
    EXPECT_EQ(fade->width, 320);

    auto* bar = Sprite(panel, "Bar", {}, 200, 20);
    auto* slider = bar->gameObject()->AddComponent<dg::UISlider>();
    // The bar's 200 units stand for a full slider, so 0.25 makes it 50 wide.
    slider->foregroundWidget = dg::Ref<dg::UIWidget>(bar);
    int changes = 0;
    slider->onChange.AddListener([&] { ++changes; });
    slider->set_value(0.25f);
    EXPECT_EQ(bar->width, 50);
    slider->set_value(0.25f);
    EXPECT_EQ(changes, 1) << "no change, no call";
    // For a filled sprite the value goes into fillAmount, where it was shown by the width before.
    bar->type = dg::UISprite::Type::Filled;
    // Three steps are the values 0, 0.5 and 1, so 0.6 goes to the nearest, 0.5.
    slider->numberOfSteps = 3;
    slider->set_value(0.6f);
    EXPECT_EQ(slider->value(), 0.5f) << "snapped to a step";
    EXPECT_EQ(bar->fillAmount, 0.5f);
    // NaN compares false with everything, so a range check written as plain comparisons could let
    // it through into the bar's fill. It must end as 0.
    slider->set_value(std::nanf(""));
    EXPECT_EQ(slider->value(), 0.f);
}

// Covers three ways of sharing out space: children that keep their own size, children the group
// sizes, and fixed cells that wrap.
TEST_F(LayoutTest, LayoutGroupsPlaceTheirChildren) {
    // A column: 10 padding, 5 apart, children keep their 50 x 40 size, from the top-left.
    auto* column = CanvasRect(200, 300);
    auto* v = column->gameObject()->AddComponent<dg::VerticalLayoutGroup>();
    v->padding = {10, 10, 10, 10};
    v->spacing = 5;
    // With expansion off the children stay packed at their own size, which the 45-unit step below
    // (40 high plus 5 apart) relies on.
    v->childForceExpandWidth = v->childForceExpandHeight = false;
    std::vector<dg::RectTransform*> kids;
    for (int i = 0; i < 3; ++i) {
        kids.push_back(RectChild(column, "Item" + std::to_string(i)));
        kids.back()->sizeDelta = {50, 40};
    }
    // An inactive child must take no slot. Being last, it would not disturb the top-aligned
    // positions; the centred check further down is the one that would notice, because a longer
    // column would push the middle item up from 0.
    Child(column, "Inactive")->AddComponent<dg::RectTransform>()->gameObject()->SetActive(false);
    dg::UISystem::Refresh();
    for (int i = 0; i < 3; ++i) {
        Vector3 p = kids[static_cast<std::size_t>(i)]->transform()->localPosition();
        // The column's top-left corner is (-100, 150). Padding and half an item put the first
        // centre at (-65, 120), and the next two follow at 75 and 30.
        EXPECT_NEAR(p.x, -100.f + 10.f + 25.f, 1e-3f) << i;
        EXPECT_NEAR(p.y, 150.f - 10.f - 20.f - 45.f * static_cast<float>(i), 1e-3f) << i;
    }
    // Centred column instead.
    v->childAlignment = dg::TextAnchor::MiddleCenter;
    dg::UISystem::Refresh();
    // The three items and two gaps are 3 * 40 + 2 * 5 = 130 high; centred between equal paddings,
    // the middle item lies at the origin.
    EXPECT_NEAR(kids[1]->transform()->localPosition().x, 0.f, 1e-3f);
    EXPECT_NEAR(kids[1]->transform()->localPosition().y, 0.f, 1e-3f);

    // A row that shares its width out: three children 100 wide each.
    auto* row = CanvasRect(300, 50);
    auto* h = row->gameObject()->AddComponent<dg::HorizontalLayoutGroup>();
    // The cells are given no size of their own: with control on, the group writes it, 300 / 3 =
    // 100 wide and the full 50 high. Their centres then fall at -100, 0 and 100.
    h->childControlWidth = h->childControlHeight = true;
    std::vector<dg::RectTransform*> cells;
    for (int i = 0; i < 3; ++i) cells.push_back(RectChild(row, "Cell" + std::to_string(i)));
    dg::UISystem::Refresh();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(cells[static_cast<std::size_t>(i)]->rect().width, 100.f, 1e-3f) << i;
        EXPECT_NEAR(cells[static_cast<std::size_t>(i)]->rect().height, 50.f, 1e-3f) << i;
        EXPECT_NEAR(cells[static_cast<std::size_t>(i)]->transform()->localPosition().x, -100.f + 100.f * static_cast<float>(i), 1e-3f) << i;
    }

    // A grid 170 wide holds three 50-pixel cells 10 apart a row; the fifth cell starts the second row.
    auto* gridRect = CanvasRect(170, 200);
    auto* grid = gridRect->gameObject()->AddComponent<dg::GridLayoutGroup>();
    grid->cellSize = {50, 50};
    grid->spacing = {10, 10};
    std::vector<dg::RectTransform*> items;
    for (int i = 0; i < 5; ++i) items.push_back(RectChild(gridRect, "G" + std::to_string(i)));
    dg::UISystem::Refresh();
    // items[2] is column 2 of the first row, at (60, 75). items[4] is column 1 of the second row,
    // at (0, 15), since a column or row step is 50 + 10 = 60.
    Vector3 third = items[2]->transform()->localPosition(), fifth = items[4]->transform()->localPosition();
    EXPECT_NEAR(third.x, -85.f + 120.f + 25.f, 1e-3f);
    EXPECT_NEAR(third.y, 100.f - 25.f, 1e-3f);
    EXPECT_NEAR(fifth.x, -85.f + 60.f + 25.f, 1e-3f);
    EXPECT_NEAR(fifth.y, 100.f - 60.f - 25.f, 1e-3f);
    grid->constraint = dg::GridLayoutGroup::Constraint::FixedColumnCount;
    // With one column, items[4] falls in the fifth row, 4 * 60 = 240 down, at y = -165. That is
    // below the rect's bottom edge at -100: the constraint holds even when the cells overflow.
    grid->constraintCount = 1;
    dg::UISystem::Refresh();
    EXPECT_NEAR(items[4]->transform()->localPosition().y, 100.f - 240.f - 25.f, 1e-3f);
}

// Unlike the layout groups above, the kit's grid measures from its own origin, with the first
// child at (0, 0) and rows going down in negative y.
TEST_F(LayoutTest, GridsAndTablesOfTheKit) {
    auto* panel = ScreenPanel();
    auto* gridObject = Child(panel, "Grid");
    auto* grid = gridObject->AddComponent<dg::UIGrid>();
    grid->cellWidth = 100;
    grid->cellHeight = 50;
    grid->maxPerLine = 2;
    grid->sorting = dg::UIGridBase::Sorting::Alphabetic;
    // Created out of order, so that the positions below can come only from the alphabetic sort and
    // not from child order.
    for (const char* n : {"c", "a", "b"}) Child(grid, n);
    dg::UISystem::Refresh();
    auto pos = [&](const char* n) { return gridObject->transform()->Find(n)->localPosition(); };
    EXPECT_EQ(pos("a"), Vector3(0, 0, 0));
    EXPECT_EQ(pos("b"), Vector3(100, 0, 0));
    EXPECT_EQ(pos("c"), Vector3(0, -50, 0));
    // Only when asked again.
    gridObject->transform()->Find("a")->set_localPosition({7, 7, 0});
    dg::UISystem::Refresh();
    EXPECT_EQ(pos("a"), Vector3(7, 7, 0));
    // Asks for one more layout, which overwrites the (7, 7) set by hand that the Refresh before
    // had left alone.
    grid->repositionNow = true;
    dg::UISystem::Refresh();
    EXPECT_EQ(pos("a"), Vector3(0, 0, 0));

    // A table of two columns measured by the widgets under each child (centred sprites of varied sizes).
    auto* tableObject = Child(panel, "Table");
    auto* table = tableObject->AddComponent<dg::UITable>();
    table->columns = 2;
    std::vector<dg::UISprite*> cells;
    // The widest and the tallest cells are different children, so column widths and row heights
    // must be measured apart: child 0 sets the first column's 40, while child 1 sets the first
    // row's 30.
    const int sizes[4][2] = {{40, 20}, {60, 30}, {20, 50}, {10, 10}};
    for (int i = 0; i < 4; ++i) cells.push_back(Sprite(tableObject->transform(), "T" + std::to_string(i), {}, sizes[i][0], sizes[i][1]));
    dg::UISystem::Refresh();
    // Column widths 40 and 60, row heights 30 and 50: each child's top-left lands on its cell's corner.
    auto topLeft = [&](int i) {
        // A sprite's position is its centre, so half its size leads back to its corner. Child 2,
        // 20 x 50, must be at (10, -55) for its top left to be (0, -30).
        Vector3 p = cells[static_cast<std::size_t>(i)]->transform()->localPosition();
        return Vector2(p.x - static_cast<float>(sizes[i][0]) / 2, p.y + static_cast<float>(sizes[i][1]) / 2);
    };
    EXPECT_EQ(topLeft(0), Vector2(0, 0));
    EXPECT_EQ(topLeft(1), Vector2(40, 0));
    EXPECT_EQ(topLeft(2), Vector2(0, -30));
    EXPECT_EQ(topLeft(3), Vector2(40, -30));
}

} // namespace
