/*
 * Turns JSON object files into cached templates and builds live objects from them. Template::Load
 * looks in the cache, then finds, reads and parses the file, and FromJson wraps the result; a
 * template made directly through FromJson does not enter the cache. The Instantiate overloads for
 * templates end in Build, which creates the objects in the active scene and leaves its errors in
 * the template, while those taking an existing object go to CloneObject.
 */
#include "engine/scene/Template.h"

#include <fstream>
#include <iterator>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/ObjectFile.h"

namespace dg {
namespace {
std::map<std::string, std::shared_ptr<Template>, std::less<>>& Cache() {
    // Allocated once and never freed, so the map stays usable during static initialization and
    // shutdown, in whatever order other globals run.
    static auto* c = new std::map<std::string, std::shared_ptr<Template>, std::less<>>();
    return *c;
}

[[maybe_unused]] const bool kPrunable = Resources::AddUnloader([] { return Resources::PruneUnused(Cache()); });
} // namespace

std::shared_ptr<Template> Template::Load(std::string_view path) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    if (!Resources::IsSafePath(path)) return nullptr;
    auto file = Resources::FindFile(path, {".json"});
    if (!file) {
        Debug::LogError("Template not found: " + std::string(path));
        return nullptr;
    }
    std::ifstream in(*file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string why;
    nlohmann::json j = ParseObjectFile(text, why);
    // Failures are not cached, so a later Load of the same path tries the file again.
    if (j.is_discarded()) {
        Debug::LogError("Template " + std::string(path) + " " + why);
        return nullptr;
    }
    auto t = FromJson(std::move(j), std::string(path));
    cache.emplace(std::string(path), t);
    return t;
}

// Drops only the cache's own references: a template someone still holds stays alive, and the next
// Load of its path reads the file again.
void Template::ClearCache() { Cache().clear(); }

std::shared_ptr<Template> Template::FromJson(nlohmann::json root, std::string name) {
    auto t = std::make_shared<Template>();
    t->path_ = std::move(name);
    t->json_ = std::move(root);
    return t;
}

namespace {
GameObject* Build(const Template& t, Transform* parent, const Pose* pose, std::vector<std::string>& errors) {
    BuildResult r = BuildObjects(t.json(), t.path(), parent, World::Get().activeScene, false, true, pose);
    errors = r.errors;
    for (auto& e : r.errors) Debug::LogError(e);
    if (r.roots.empty()) return nullptr;
    // Only the first root is renamed and returned, so a root called Walker becomes Walker(Clone).
    GameObject* g = r.roots.front();
    g->set_name(g->name() + "(Clone)");
    return g;
}
} // namespace

// Passes errors_ itself because Build is no friend of Template; each call overwrites the errors of
// the one before.
GameObject* Instantiate(const Template& t, Transform* parent) { return Build(t, parent, nullptr, t.errors_); }

GameObject* Instantiate(const Template& t, Vector3 position, Quaternion rotation, Transform* parent) {
    const Pose pose{position, rotation};
    return Build(t, parent, &pose, t.errors_);
}

GameObject* Instantiate(const std::shared_ptr<Template>& t, Transform* parent) { return t ? Instantiate(*t, parent) : nullptr; }
GameObject* Instantiate(const std::shared_ptr<Template>& t, Vector3 p, Quaternion q, Transform* parent) {
    return t ? Instantiate(*t, p, q, parent) : nullptr;
}

GameObject* Instantiate(const GameObject* original, Transform* parent) { return CloneObject(original, parent); }

GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation, Transform* parent) {
    const Pose pose{position, rotation};
    return CloneObject(original, parent, &pose);
}

} // namespace dg
