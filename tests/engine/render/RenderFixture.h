#pragma once
// A fresh engine per test with a back end that keeps a copy of every view the frame walk hands it.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "support/EngineFixture.h"

namespace render_test {

struct RecordedView {
    dg::ViewPlan plan;
    std::vector<const dg::Renderer*> drawn; // renderers with at least one item, in draw order
};

class RecordingBackend : public dg::RenderBackend {
public:
    std::vector<RecordedView> views;
    dg::FrameGlobals globals;
    void BeginFrame(const dg::FrameGlobals& g) override {
        views.clear();
        globals = g;
    }
    void DrawView(const dg::ViewPlan& v, const dg::FrameGlobals&) override {
        RecordedView r{v, {}};
        for (const auto* list : {&v.opaque, &v.transparent})
            for (const auto& d : *list) r.drawn.push_back(d.renderer);
        views.push_back(std::move(r));
    }
    bool Drew(const dg::Renderer* r, std::size_t view = 0) const {
        if (view >= views.size()) return false;
        for (auto* d : views[view].drawn) if (d == r) return true;
        return false;
    }
};

class RenderTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dg::Screen::ResetToDefaults();
        backend = std::make_shared<RecordingBackend>();
        dg::Graphics::SetBackend(backend);
    }
    void TearDown() override {
        dg::Graphics::SetBackend(nullptr);
        dg::Screen::ResetToDefaults();
        EngineTest::TearDown();
    }
    // A main camera at `position` looking along +z.
    dg::Camera* MakeCamera(dg::Vector3 position = {0, 0, -10}) {
        auto* go = dg::GameObject::Create("Main Camera");
        go->set_tag("MainCamera");
        go->transform()->set_position(position);
        return go->AddComponent<dg::Camera>();
    }
    std::shared_ptr<RecordingBackend> backend;
};

} // namespace render_test
