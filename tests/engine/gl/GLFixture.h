#pragma once
// A real window with the GL back end attached, for the tests that draw; skipped where no display opens.
#include <gtest/gtest.h>

#include <memory>

#include "engine/gl/GLRenderer.h"
#include "engine/gl/Window.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "support/EngineFixture.h"

namespace testing_support {

class GLWindowTest : public EngineTest {
protected:
    GLWindowTest(const char* title, int width, int height) : title_(title), width_(width), height_(height) {}
    void SetUp() override {
        EngineTest::SetUp();
        if (!window.Open(title_, width_, height_)) GTEST_SKIP() << "no display could be opened";
        renderer = std::make_shared<dg::GLRenderer>();
        ASSERT_TRUE(renderer->ok());
        dg::Graphics::SetBackend(renderer);
    }
    void TearDown() override {
        dg::Graphics::SetBackend(nullptr);
        renderer.reset();
        window.Close();
        dg::Screen::ResetToDefaults();
        EngineTest::TearDown();
    }
    dg::Window window;
    std::shared_ptr<dg::GLRenderer> renderer;

private:
    const char* title_;
    int width_, height_;
};

} // namespace testing_support
