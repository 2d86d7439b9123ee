/*
 * Keeps tests apart: each starts and ends with a reset engine and an empty template cache, while
 * log capture and scratch folders undo themselves on destruction.
 */
#include "support/EngineFixture.h"

#include <fstream>
#include <random>

#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"

namespace testing_support {

LogCapture::LogCapture() {
    // The callback holds this object's address, so the destructor must unregister it by its token;
    // each message is copied because a view does not own its text.
    token_ = dg::Debug::AddCallback([this](std::string_view m, dg::LogType) { lines_.emplace_back(m); });
}
LogCapture::~LogCapture() { dg::Debug::RemoveCallback(token_); }

bool LogCapture::Contains(const std::string& fragment) const {
    for (auto& l : lines_) if (l.find(fragment) != std::string::npos) return true;
    return false;
}

TempDir::TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() / ("deadgaze-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}
TempDir::~TempDir() {
    // With an error code, a failed removal is ignored instead of throwing out of the destructor,
    // which would end the test program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}
void TempDir::Write(const std::string& relative, const std::string& text) const {
    auto p = path_ / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

void EngineTest::SetUp() {
    dg::Debug::SetEchoToStderr(false);
    dg::Engine::Reset();
    dg::Template::ClearCache();
}

void EngineTest::TearDown() {
    dg::Engine::Reset();
    // A test may have pointed the asset root elsewhere, so it is put back before the build list is
    // reloaded.
    dg::Resources::SetAssetRoot(DEADGAZE_SOURCE_DIR "/assets");
    dg::SceneManager::ReloadBuildList();
    dg::Template::ClearCache();
    dg::Debug::SetEchoToStderr(true);
}

} // namespace testing_support
