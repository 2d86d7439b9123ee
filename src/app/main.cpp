// deadgaze: opens a window and plays, or runs headless for tests and checks.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <random>
#include <thread>

#include "app/Options.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/devgui/DevGui.h"
#include "engine/gl/GLDevGui.h"
#include "engine/gl/GLRenderer.h"
#include "engine/gl/SdlAudioDevice.h"
#include "engine/gl/Window.h"
#include "engine/input/Input.h"
#include "engine/platform/Build.h"
#include "engine/platform/OSBridge.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Graphics.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/util/Numbers.h"
#include "engine/util/Random.h"
#include "game/FastLogin.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

// A developer start names a scene of the build list by name or index; the game then skips the map. A scene
// listed after the game's own (a test scene such as ZombieRow) has no place in the game's flow: it is opened
// directly, as the first scene, into `firstScene`.
bool SetDeveloperStart(const std::string& scene, int& firstScene) {
    int index = dg::SceneManager::BuildIndexOf(scene);
    if (index < 0) index = dg::ParseInt<int>(scene).value_or(-1);
    if (index < 0 || index >= dg::SceneManager::sceneCountInBuildSettings()) {
        dg::Debug::LogError("--dev-start: no scene " + scene + " in Scenes/build.json");
        return false;
    }
    if (index >= static_cast<int>(KelProject::SceneID::End)) {
        firstScene = index;
        return true;
    }
    KelProject::FastLogin::commandLineScene = static_cast<KelProject::SceneID>(index);
    return true;
}

bool Setup(const app::Options& o) {
    if (!o.logFile.empty() && !dg::Debug::SetLogFile(o.logFile)) {
        std::fprintf(stderr, "cannot write the log file %s\n", o.logFile.c_str());
        return false;
    }
    if (!std::filesystem::is_directory(o.assets)) {
        dg::Debug::LogError("The asset folder " + o.assets + " does not exist");
        return false;
    }
    dg::Resources::SetAssetRoot(o.assets);
    if (!o.dataDir.empty()) dg::Resources::SetPersistentDataPath(o.dataDir);
    dg::Random::InitState(o.seed.value_or(static_cast<unsigned>(std::random_device{}())));
    dg::Engine::SetFrameTime(o.dt);
    const std::filesystem::path data = dg::Resources::PersistentDataPath();
    if (!dg::PlayerPrefs::Open(data / "prefs.sqlite") && dg::PlayerPrefs::FolderInUse()) {
        std::fprintf(stderr, "deadgaze: another copy of the game is using the data folder %s; quit it first, or give "
                     "this one another --data-dir\n", data.c_str());
        return false;
    }
    if (!o.inputScript.empty() && !dg::InputScript::Load(o.inputScript)) return false;
    if (dg::SceneManager::sceneCountInBuildSettings() == 0) {
        dg::Debug::LogError("No scenes in Scenes/build.json");
        return false;
    }
    int firstScene = 0;
    if (!o.devStart.empty() && !SetDeveloperStart(o.devStart, firstScene)) return false;
    if (o.devBattle > 0) KelProject::FastLogin::commandLineBattle = o.devBattle;
    if (!dg::SceneManager::LoadSceneImmediate(firstScene)) {
        dg::Debug::LogError("The first scene (" + dg::SceneManager::SceneNameAt(firstScene) + ") cannot be loaded; stopping");
        return false;
    }
    return true;
}

void Shutdown() {
    dg::Engine::SendApplicationQuit();
    dg::PlayerPrefs::Save();
    dg::Engine::Reset();
    dg::PlayerPrefs::Close();
}

int RunHeadless(const app::Options& o) {
    long frames = o.frames < 0 ? 300 : o.frames;
    for (long i = 0; i < frames && !g_stop && !dg::Engine::QuitRequested(); ++i) dg::Engine::Step();
    return 0;
}

int RunWindowed(const app::Options& o) {
    dg::Window window;
    if (!window.Open("Deadgaze", o.width, o.height)) return 1;
    auto renderer = std::make_shared<dg::GLRenderer>();
    if (!renderer->ok()) return 1;
    dg::Graphics::SetBackend(renderer);
    // Developer panels (OnGUI) in development builds only.
    std::shared_ptr<dg::GLDevGui> panels;
    if (dg::Build::IsDevelopment()) {
        panels = std::make_shared<dg::GLDevGui>();
        if (panels->ok()) dg::DevGui::SetRenderer(panels);
    }
    dg::SdlAudioDevice audio;
    audio.Open();
    // Links and the feedback mail open on the desktop only in a window; headless runs keep them to the record.
    dg::OSBridge::SetOpenLinks(true);
    // A screenshot run steps by the fixed frame time (--dt), so that the same run gives the same picture.
    const bool fixedSteps = !o.screenshots.empty();
    std::size_t nextShot = 0;
    int rc = 0;
    long frame = 0;
    window.FrameSeconds();
    while (!g_stop && !dg::Engine::QuitRequested()) {
        if (!window.PollEvents()) break;
        if (window.minimized() && !fixedSteps) {
            // Paused while minimised, as a phone app is in the background.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            window.FrameSeconds();
            continue;
        }
        if (fixedSteps) dg::Engine::Step();
        else dg::Engine::RunFrame(window.FrameSeconds());
        // Two pictures of one frame are two files of the same picture.
        bool shot = false;
        for (; nextShot < o.screenshots.size() && o.screenshots[nextShot].frame == frame; ++nextShot) {
            if (!window.Screenshot(o.screenshots[nextShot].file)) rc = 1;
            shot = true;
        }
        if (shot && nextShot == o.screenshots.size()) {
            window.Present();
            break;
        }
        window.Present();
        ++frame;
        if (o.frames >= 0 && frame >= o.frames) break;
    }
    // GL objects go while the context still exists.
    dg::DevGui::SetRenderer(nullptr);
    panels.reset();
    dg::Graphics::SetBackend(nullptr);
    renderer.reset();
    return rc;
}

} // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = app::ParseOptions(argc, argv, error);
    if (!options) {
        if (!error.empty()) std::fprintf(stderr, "deadgaze: %s\n", error.c_str());
        std::fputs(app::Usage().c_str(), error.empty() ? stdout : stderr);
        return error.empty() ? 0 : 2;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    if (!Setup(*options)) return 1;
    int rc = options->headless ? RunHeadless(*options) : RunWindowed(*options);
    Shutdown();
    return rc;
}
