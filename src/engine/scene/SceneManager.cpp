/*
 * Keeps the indexed list of scenes and replaces the one on show. LoadScene and LoadSceneAsync only
 * leave a request in the shared SceneState; EndOfFrame, installed by Hook, later carries it out
 * through ApplyLoad. LoadSceneImmediate and CheckSceneFile do their work during the call. The list
 * is read when first needed and kept until ReloadBuildList.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/ObjectFile.h"
#include "engine/time/Time.h"

namespace dg {
namespace {

// An index of -1 means none. nextHandle only grows, so loading the same scene twice still gives
// two different handles.
struct SceneState {
    std::vector<std::string> names;
    bool listLoaded = false;
    Scene active;
    int lastLoaded = -1;
    int nextHandle = 1;
    int pendingIndex = -1;
    std::shared_ptr<AsyncOperation> pendingAsync;
    nlohmann::json settings = nlohmann::json::object();
    std::vector<std::string> lastErrors;
    bool hooked = false;
};

// Created on first use and never deleted, so it stays valid while other statics are torn down at
// exit.
SceneState& S() {
    static SceneState* s = new SceneState();
    return *s;
}

void EnsureList() {
    SceneState& s = S();
    if (s.listLoaded) return;
    // Set before reading, so a missing or malformed list is reported once and not on each call.
    s.listLoaded = true;
    s.names.clear();
    auto text = Resources::LoadText("Scenes/build");
    if (!text) {
        Debug::LogError("Scenes/build.json is missing: no scene can be loaded by index");
        return;
    }
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.contains("scenes") || !j["scenes"].is_array()) {
        Debug::LogError("Scenes/build.json must hold {\"scenes\": [names...]}");
        return;
    }
    // An entry that is not a string becomes an empty name instead of being dropped, which keeps
    // later indexes in place: in ["Menu", 5, "Arena"], Arena stays at 2.
    for (auto& n : j["scenes"]) s.names.push_back(n.is_string() ? n.get<std::string>() : std::string());
}

bool ReadSceneFile(int index, nlohmann::json& out, std::string& file) {
    EnsureList();
    SceneState& s = S();
    if (index < 0 || index >= static_cast<int>(s.names.size())) return false;
    file = "Scenes/" + s.names[static_cast<std::size_t>(index)];
    auto text = Resources::LoadText(file);
    if (!text) {
        Debug::LogError("Scene file " + file + ".json is missing");
        return false;
    }
    std::string why;
    out = ParseObjectFile(*text, why);
    if (out.is_discarded()) {
        Debug::LogError("Scene file " + file + ".json " + why);
        return false;
    }
    return true;
}

// False when the scene file cannot be read; the scene on show then stays.
bool ApplyLoad(int index) {
    SceneState& s = S();
    World& w = World::Get();
    nlohmann::json j;
    std::string file;
    // Must come before any destruction: a missing or malformed file then leaves the current scene
    // whole.
    if (!ReadSceneFile(index, j, file)) return false;
    // Old scene objects go first (kept objects survive), then the new scene is built.
    std::vector<GameObject*> doomed;
    // Gathers the roots first, so that DestroyNow does not run while w.objects is being walked.
    for (auto& g : w.objects) {
        if (g->IsAlive() && !g->transform()->parent() && g->sceneHandle() != GameObject::kDontDestroyScene) {
            doomed.push_back(g.get());
        }
    }
    for (GameObject* g : doomed) if (g->IsAlive()) w.DestroyNow(g);
    s.active = Scene{index, s.names[static_cast<std::size_t>(index)], s.nextHandle++, true};
    // Set before the build, because hooks run inside BuildObjects and an unparented CloneObject
    // call puts its clone in w.activeScene. The settings below are replaced early for the same
    // reason: those hooks see the new scene's values.
    w.activeScene = s.active.handle;
    s.lastLoaded = index;
    s.settings = j.contains("settings") && j["settings"].is_object() ? j["settings"] : nlohmann::json::object();
    static const nlohmann::json empty = nlohmann::json::array();
    const nlohmann::json& objects = j.contains("objects") ? j["objects"] : empty;
    BuildResult r = BuildObjects(objects, file + ".json", nullptr, s.active.handle, true);
    // Build errors are kept and logged but do not fail the load.
    s.lastErrors = r.errors;
    for (auto& e : r.errors) Debug::LogError(e);
    Debug::Log("Scene loaded: " + s.active.name + " (" + std::to_string(index) + ")");
    return true;
}

// A pending async request goes first; a plain LoadScene index waits until it is gone.
void EndOfFrame() {
    SceneState& s = S();
    if (s.pendingAsync) {
        auto op = s.pendingAsync;
        // Reading happens in the frame after the request; activation waits for permission.
        if (op->progress_ < 0.9f && World::Get().serial > op->startFrame) op->progress_ = 0.9f;
        // A request made at serial 100 stays below 0.9 during that frame. At 101 it reaches 0.9
        // and, if activation is allowed, loads in the same call; otherwise it is held at 0.9.
        if (op->progress_ >= 0.9f && op->allowSceneActivation) {
            // Cleared before loading, so a request made by a hook of the new scene is not wiped.
            // The local op keeps the operation alive.
            s.pendingAsync.reset();
            ApplyLoad(op->buildIndex);
            op->progress_ = 1.f;
            op->done_ = true;
        }
    } else if (s.pendingIndex >= 0) {
        int idx = s.pendingIndex;
        // Cleared first for the same reason: a hook may ask for another scene during the load.
        s.pendingIndex = -1;
        ApplyLoad(idx);
    }
}

// Each loading call comes through here, and the flag keeps the Reset system from being added
// twice. Reset keeps the name list and nextHandle, so handles stay unique across it.
void Hook() {
    SceneState& s = S();
    if (s.hooked) return;
    s.hooked = true;
    World::Get().endOfFrameSceneHook = EndOfFrame;
    Engine::AddSystem(Phase::Reset, [] {
        SceneState& st = S();
        st.pendingIndex = -1;
        st.pendingAsync.reset();
        st.active = Scene{};
        st.lastLoaded = -1;
        st.settings = nlohmann::json::object();
    });
}

} // namespace

int SceneManager::sceneCountInBuildSettings() { EnsureList(); return static_cast<int>(S().names.size()); }

std::string SceneManager::SceneNameAt(int i) {
    EnsureList();
    auto& n = S().names;
    return i >= 0 && i < static_cast<int>(n.size()) ? n[static_cast<std::size_t>(i)] : std::string();
}

// Exact, case-sensitive match; with duplicate names the lowest index wins.
int SceneManager::BuildIndexOf(std::string_view name) {
    EnsureList();
    auto& n = S().names;
    for (std::size_t i = 0; i < n.size(); ++i) if (n[i] == name) return static_cast<int>(i);
    return -1;
}

Scene SceneManager::GetActiveScene() { return S().active; }
int SceneManager::lastLoadedIndex() { return S().lastLoaded; }

// True means the request was accepted, not that the scene loaded. A second call before the end of
// the frame replaces the first.
bool SceneManager::LoadScene(int buildIndex) {
    Hook();
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded");
        return false;
    }
    S().pendingIndex = buildIndex;
    return true;
}

bool SceneManager::LoadScene(std::string_view name) {
    int i = BuildIndexOf(name);
    if (i < 0) {
        Debug::LogError("Scene '" + std::string(name) + "' couldn't be loaded: it is not in the build list");
        return false;
    }
    return LoadScene(i);
}

// Null for an index out of range; WaitFor treats a null operation as finished, so a routine
// awaiting it does not hang.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    Hook();
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->buildIndex = buildIndex;
    op->startFrame = World::Get().serial;
    S().pendingAsync = op;
    return op;
}

// Destroys the old scene's objects before returning, so the caller must not use pointers to them
// afterwards. Pending requests are left as they are.
bool SceneManager::LoadSceneImmediate(int buildIndex) {
    Hook();
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded");
        return false;
    }
    return ApplyLoad(buildIndex);
}

// Refers to shared state: the contents change with the next load or Reset, so copy what must
// outlast it.
const nlohmann::json& SceneManager::ActiveSceneSettings() { return S().settings; }
const std::vector<std::string>& SceneManager::LastLoadErrors() { return S().lastErrors; }

// Reports the errors a build of the scene would give, leaving the active scene, its settings and
// LastLoadErrors alone. Index 3 builds under handle -1003, which cannot meet the positive handles
// of real loads.
std::vector<std::string> SceneManager::CheckSceneFile(int buildIndex) {
    nlohmann::json j;
    std::string file;
    if (!ReadSceneFile(buildIndex, j, file)) return {"scene " + std::to_string(buildIndex) + ": cannot be read"};
    World& w = World::Get();
    static const nlohmann::json empty = nlohmann::json::array();
    // Built into a scratch scene handle and destroyed at once.
    int handle = -1000 - buildIndex;
    // Never activated: no hook of the checked scene runs.
    BuildResult r = BuildObjects(j.contains("objects") ? j["objects"] : empty, file + ".json", nullptr, handle, true, false);
    for (GameObject* g : r.roots) if (g->IsAlive()) w.DestroyNow(g);
    w.FlushDead();
    return r.errors;
}

// Only drops the flag; the file is read again when the list is next needed.
void SceneManager::ReloadBuildList() { S().listLoaded = false; }

} // namespace dg
