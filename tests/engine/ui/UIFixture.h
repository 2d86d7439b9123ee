#pragma once
// A fresh engine per test, a back end that keeps every view it is handed (so the widget layer builds its
// geometry as it does for the GL back end), a 1280 x 720 screen and small helpers that build widget trees.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UISystem.h"
#include "support/EngineFixture.h"

namespace ui_test {

class KeepingBackend : public dg::RenderBackend {
public:
    std::vector<dg::ViewPlan> views;
    void BeginFrame(const dg::FrameGlobals&) override { views.clear(); }
    void DrawView(const dg::ViewPlan& v, const dg::FrameGlobals&) override { views.push_back(v); }
    // The widget layer's screen view (the one without a camera), or null.
    const dg::ViewPlan* ScreenView() const {
        for (const auto& v : views) if (!v.camera) return &v;
        return nullptr;
    }
};

class UITest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dg::Screen::SetResolution(1280, 720);
        backend = std::make_shared<KeepingBackend>();
        dg::Graphics::SetBackend(backend);
        atlas = std::make_shared<dg::UIAtlas>(dg::Texture2D::Solid(64, 64, dg::Color::white()));
        atlas->AddSprite("Box", {0, 0, 32, 32});
        atlas->AddSprite("Frame", {32, 0, 32, 32}, {8, 8, 8, 8});
    }
    void TearDown() override {
        dg::Graphics::SetBackend(nullptr);
        dg::Screen::ResetToDefaults();
        EngineTest::TearDown();
    }
    // A screen root (one virtual pixel per screen pixel) with a panel under it.
    dg::UIPanel* ScreenPanel(const std::string& name = "Panel") {
        if (!root) {
            auto* go = dg::GameObject::Create("UI Root");
            root = go->AddComponent<dg::UIRoot>();
        }
        auto* p = dg::GameObject::Create(name);
        p->transform()->SetParent(root->transform(), false);
        return p->AddComponent<dg::UIPanel>();
    }
    static dg::GameObject* Child(dg::Component* parent, const std::string& name, dg::Vector3 local = {}) {
        auto* g = dg::GameObject::Create(name);
        g->transform()->SetParent(parent->transform(), false);
        g->transform()->set_localPosition(local);
        return g;
    }
    dg::UISprite* Sprite(dg::Component* parent, const std::string& name, dg::Vector3 local, int w, int h, int depth = 0) {
        auto* s = Child(parent, name, local)->AddComponent<dg::UISprite>();
        s->atlas = atlas;
        s->spriteName = "Box";
        s->width = w;
        s->height = h;
        s->depth = depth;
        return s;
    }
    dg::Camera* MainCamera(dg::Vector3 position = {0, 0, -10}) {
        auto* go = dg::GameObject::Create("Main Camera");
        go->set_tag("MainCamera");
        go->transform()->set_position(position);
        return go->AddComponent<dg::Camera>();
    }

    std::shared_ptr<KeepingBackend> backend;
    std::shared_ptr<dg::UIAtlas> atlas;
    dg::UIRoot* root = nullptr;
};

} // namespace ui_test
