#pragma once
// Scenes by build index (assets/Scenes/build.json) and by name; loads apply at the end of the frame.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace dg {

struct Scene {
    int buildIndex = -1;
    std::string name;
    int handle = 0;
    bool isLoaded = false;
    bool IsValid() const { return buildIndex >= 0; }
};

class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;

    // Kept by the scene manager.
    float progress_ = 0.f;
    bool done_ = false;
    int buildIndex = -1;
    std::int64_t startFrame = 0;
};

class SceneManager {
public:
    static int sceneCountInBuildSettings();
    static std::string SceneNameAt(int buildIndex);
    static int BuildIndexOf(std::string_view name); // -1 when unknown
    static Scene GetActiveScene();
    static int lastLoadedIndex();

    // Replaces the active scene at the end of this frame (kept objects survive).
    static bool LoadScene(int buildIndex);
    static bool LoadScene(std::string_view name);
    // Reads the scene in the background; activation holds at progress 0.9 while allowSceneActivation is false.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    // Loads at once (the program's first scene, before the first frame); false when the scene file cannot be
    // read, and the scene on show stays.
    static bool LoadSceneImmediate(int buildIndex);

    // The "settings" object of the active scene file (fog, ambient, ...), empty when none.
    static const nlohmann::json& ActiveSceneSettings();
    // Errors of the last applied load (unknown types, fields, references).
    static const std::vector<std::string>& LastLoadErrors();
    // Builds a scene file's objects and returns its errors without touching the running game's scene
    // (for the scene checker).
    static std::vector<std::string> CheckSceneFile(int buildIndex);
    // Re-reads build.json (after the asset root changes).
    static void ReloadBuildList();
};

} // namespace dg
