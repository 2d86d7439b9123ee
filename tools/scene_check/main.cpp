// Loads every scene of the build list and every template under Prefab/ and Effects/, and fails on any error.
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"

// Adds the findings of a scene pass and a template pass into one error count, so a single run
// reports every problem found instead of stopping at the first. The exit code is 0 for a count of
// zero, 1 for anything else and 2 when the asset folder does not exist.
int main(int argc, char** argv) {
    std::filesystem::path root = argc > 1 ? argv[1] : "assets";
    if (!std::filesystem::is_directory(root)) {
        std::fprintf(stderr, "scene_check: no asset folder %s\n", root.c_str());
        return 2;
    }
    dg::Debug::SetEchoToStderr(false);
    dg::Resources::SetAssetRoot(root);
    dg::SceneManager::ReloadBuildList();
    int errors = 0;
    int scenes = dg::SceneManager::sceneCountInBuildSettings();
    // An empty build list counts as an error, so a run that checked no scene cannot pass.
    if (scenes == 0) {
        std::printf("no scenes in Scenes/build.json\n");
        ++errors;
    }
    for (int i = 0; i < scenes; ++i) {
        auto list = dg::SceneManager::CheckSceneFile(i);
        std::printf("scene %2d %-16s %zu error(s)\n", i, dg::SceneManager::SceneNameAt(i).c_str(), list.size());
        for (auto& e : list) std::printf("  %s\n", e.c_str());
        errors += static_cast<int>(list.size());
    }
    std::error_code ec;
    for (const char* folder : {"Prefab", "Effects"}) {
        std::filesystem::path prefabs = root / folder;
        if (!std::filesystem::is_directory(prefabs)) continue;
        for (auto& entry : std::filesystem::recursive_directory_iterator(prefabs, ec)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            std::string rel = std::filesystem::relative(entry.path(), root).replace_extension().generic_string();
            auto t = dg::Template::Load(rel);
            if (!t) {
                std::printf("template %s: cannot be read\n", rel.c_str());
                ++errors;
                continue;
            }
            // Built but never activated, so no hook of the template runs.
            dg::BuildResult r = dg::BuildObjects(t->json(), rel + ".json", nullptr, -1, false, false);
            std::printf("template %-40s %zu error(s)\n", rel.c_str(), r.errors.size());
            for (auto& e : r.errors) std::printf("  %s\n", e.c_str());
            // A template that yields no root object costs one extra error, even with an empty
            // error list. Two listed errors and no roots add 3, though the line above prints 2.
            errors += static_cast<int>(r.errors.size()) + (r.roots.empty() ? 1 : 0);
            dg::Engine::Reset();
        }
    }
    std::printf("%d error(s)\n", errors);
    return errors == 0 ? 0 : 1;
}
