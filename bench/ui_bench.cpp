// A battle HUD of 200 widgets: 100 labels whose text changes every frame (counters, timers, cash), 50 sliced
// frames and 50 radial and bar fills moving every frame, in five blocks anchored to the screen's corners and top
// edge, each a grid of ten rows; each frame is laid out, collected, filled and batched, and the screen view the GL back end draws
// is built. The goal is at most 0.2 ms a frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/render/Screen.h"
#include "engine/ui/UIAnchor.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UISystem.h"

namespace {

struct Hud {
    std::vector<dg::UILabel*> labels;
    std::vector<dg::UISprite*> fills;
};

dg::GameObject* Under(dg::Transform* parent, const std::string& name) {
    auto* g = dg::GameObject::Create(name);
    g->transform()->SetParent(parent, false);
    return g;
}

Hud BuildHud() {
    dg::Debug::SetEchoToStderr(false);
    dg::Engine::Reset();
    dg::Screen::SetResolution(1280, 720);
    auto atlas = std::make_shared<dg::UIAtlas>(dg::Texture2D::Solid(128, 128, dg::Color::white()));
    atlas->AddSprite("Frame", {0, 0, 32, 32}, {8, 8, 8, 8});
    atlas->AddSprite("Icon", {32, 0, 32, 32});
    auto* rootObject = dg::GameObject::Create("UI Root");
    auto* root = rootObject->AddComponent<dg::UIRoot>();
    root->scalingStyle = dg::UIRoot::Scaling::Constrained;
    root->manualHeight = 720;
    auto* panel = Under(rootObject->transform(), "HUD")->AddComponent<dg::UIPanel>();
    Hud hud;
    // Rows of a sliced frame, a fill and two labels.
    const dg::UIAnchor::Side corners[5] = {dg::UIAnchor::Side::TopLeft, dg::UIAnchor::Side::TopRight,
                                           dg::UIAnchor::Side::BottomLeft, dg::UIAnchor::Side::BottomRight,
                                           dg::UIAnchor::Side::Top};
    for (int b = 0; b < 5; ++b) {
        auto* block = Under(panel->transform(), "Block" + std::to_string(b));
        block->AddComponent<dg::UIAnchor>()->side = corners[b];
        auto* grid = block->AddComponent<dg::UIGrid>();
        grid->arrangement = dg::UIGrid::Arrangement::Vertical;
        grid->cellWidth = 150;
        grid->cellHeight = 24;
        grid->maxPerLine = 13;
        for (int r = 0; r < 10; ++r) {
            auto* row = Under(block->transform(), "Row" + std::to_string(r));
            auto* frame = row->AddComponent<dg::UISprite>();
            frame->atlas = atlas;
            frame->spriteName = "Frame";
            frame->type = dg::UISprite::Type::Sliced;
            frame->width = 140;
            frame->height = 22;
            auto* fill = Under(row->transform(), "Fill")->AddComponent<dg::UISprite>();
            fill->atlas = atlas;
            fill->spriteName = "Icon";
            fill->type = dg::UISprite::Type::Filled;
            fill->fillDirection = r % 2 ? dg::FillMethod::Radial360 : dg::FillMethod::Horizontal;
            fill->width = 20;
            fill->height = 20;
            fill->depth = 1;
            hud.fills.push_back(fill);
            for (int k = 0; k < 2; ++k) {
                auto* label = Under(row->transform(), "Label" + std::to_string(k))->AddComponent<dg::UILabel>();
                label->fontSize = 16;
                label->width = 60;
                label->height = 20;
                label->depth = 2;
                label->transform()->set_localPosition({static_cast<float>(k) * 60.f - 20.f, 0, 0});
                hud.labels.push_back(label);
            }
        }
    }
    return hud;
}

void BM_HudFrame(benchmark::State& state) {
    Hud hud = BuildHud();
    int frame = 0;
    int widgets = 0;
    for (auto _ : state) {
        ++frame;
        for (std::size_t i = 0; i < hud.labels.size(); ++i) {
            // Cash, timers and counters: a new value in every label every frame.
            int v = frame * 7 + static_cast<int>(i) * 131;
            hud.labels[i]->text = i % 3 == 0 ? "$" + std::to_string(v % 100000) : i % 3 == 1 ? std::to_string(v % 60) + ":" + std::to_string(v % 10) + "0" : "x" + std::to_string(v % 999);
        }
        for (std::size_t i = 0; i < hud.fills.size(); ++i)
            hud.fills[i]->fillAmount = static_cast<float>((frame + static_cast<int>(i) * 13) % 100) / 100.f;
        dg::UISystem::Refresh(true);
        const dg::ViewPlan& view = dg::UISystem::BuildScreenView();
        benchmark::DoNotOptimize(view.vertices.data());
        widgets = dg::UISystem::lastStats().drawables;
    }
    state.counters["widgets"] = widgets;
    state.counters["batches"] = dg::UISystem::lastStats().batches;
    state.counters["vertices"] = dg::UISystem::lastStats().vertices;
    dg::Engine::Reset();
}
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMicrosecond);

} // namespace
