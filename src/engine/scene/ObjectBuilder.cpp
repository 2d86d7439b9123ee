/*
 * Turns scene and template JSON into live objects and clones live hierarchies. BuildObjects runs a
 * Builder over the JSON: Build recurses through the children while a shared FieldReader gathers
 * errors and pending references, which ResolveRefs settles once the objects exist. CloneObject
 * copies the tree first and the component fields second, through a map from old to new. Both keep
 * World's constructing counter raised meanwhile, and lower it before they apply the pose and call
 * Activate, an order that must stay.
 */
#include "engine/scene/ObjectBuilder.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace dg {
namespace {

using nlohmann::json;

// State of one build. The reader r is shared by the entire recursion, so objectPath and fieldPath
// have to be set to the current spot before an error is raised or a field is read; otherwise the
// message would name the previous object or field.
struct Builder {
    World& w = World::Get();
    FieldReader r;
    int scene = 0;

    // Returns null only when o is not a JSON object. Other mistakes are recorded and the build
    // goes on, so a bad child costs its own subtree and nothing else. The object is created before
    // its children, which need its transform as their parent.
    GameObject* Build(const json& o, Transform* parent, const std::string& parentPath) {
        if (!o.is_object()) {
            r.objectPath = parentPath;
            r.Error("an object must be a JSON object");
            return nullptr;
        }
        std::string name = "GameObject";
        if (auto it = o.find("name"); it != o.end()) {
            if (it->is_string()) name = it->get<std::string>();
            else { r.objectPath = parentPath; r.Error("\"name\" must be a string"); }
        }
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        r.objectPath = path;
        GameObject* go = w.NewObject(name, scene);
        if (parent) go->transform()->SetParent(parent, false);

        // Visits the keys present instead of looking up the known ones, so that a misspelt key is
        // reported. The name, components and children keys get an empty branch because they are
        // handled outside the loop.
        for (auto it = o.begin(); it != o.end(); ++it) {
            const std::string& key = it.key();
            const json& v = it.value();
            r.objectPath = path;
            r.fieldPath = {key};
            if (key == "name" || key == "components" || key == "children") {
            } else if (key == "tag") {
                if (v.is_string()) go->set_tag(v.get<std::string>()); else r.Error("expected a string");
            } else if (key == "layer") {
                // The range is tested in 64 bits before narrowing to int, so 4294967296 is refused
                // instead of wrapping to layer 0. A value such as 10.5 fails the integer test.
                if (v.is_number_integer() && v.get<std::int64_t>() >= 0 && v.get<std::int64_t>() <= 31) go->set_layer(v.get<int>());
                else r.Error("expected a layer number 0..31");
            } else if (key == "active") {
                // Sets only the object's own flag; Activate refreshes the state in the hierarchy
                // after the build.
                if (v.is_boolean()) World::SetActiveSelfRaw(go, v.get<bool>()); else r.Error("expected a bool");
            } else if (key == "transform") {
                ReadTransform(v, go->transform());
            } else {
                r.Error("unknown object key");
            }
            r.fieldPath.clear();
        }
        // Components wait until the key loop is over, so tag, layer, active flag and transform are
        // in place whatever the order of keys.
        if (auto it = o.find("components"); it != o.end()) {
            if (!it->is_array()) { r.objectPath = path; r.Error("\"components\" must be a list"); }
            else for (const json& c : *it) ReadComponent(c, go, path);
        }
        if (auto it = o.find("children"); it != o.end()) {
            if (!it->is_array()) { r.objectPath = path; r.Error("\"children\" must be a list"); }
            else for (const json& c : *it) Build(c, go->transform(), path);
        }
        return go;
    }

    // Keys that are absent leave the new object's own values alone. Scale starts from one, not
    // from a default Vector3, so a component the codec does not write stays 1.
    void ReadTransform(const json& v, Transform* t) {
        if (!v.is_object()) { r.Error("expected an object"); return; }
        for (auto it = v.begin(); it != v.end(); ++it) {
            r.fieldPath = {"transform", it.key()};
            if (it.key() == "position") { Vector3 p; FieldCodec<Vector3>::Read(it.value(), p, r); t->set_localPosition(p); }
            else if (it.key() == "rotation") { Quaternion q; FieldCodec<Quaternion>::Read(it.value(), q, r); t->set_localRotation(q); }
            else if (it.key() == "scale") { Vector3 s = Vector3::one(); FieldCodec<Vector3>::Read(it.value(), s, r); t->set_localScale(s); }
            else r.Error("unknown field");
        }
        r.fieldPath.clear();
    }

    // Adds one component and reads its fields. An entry without a usable type is reported and
    // skipped, and the object's other components are still read.
    void ReadComponent(const json& c, GameObject* go, const std::string& path) {
        r.objectPath = path;
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            r.Error("a component needs a \"type\" name");
            return;
        }
        std::string typeName = c["type"].get<std::string>();
        const ComponentType* type = ComponentRegistry::Find(typeName);
        if (!type) {
            r.fieldPath = {"type"};
            r.Error("unknown component type \"" + typeName + "\"");
            r.fieldPath.clear();
            return;
        }
        Component* comp = nullptr;
        // An object already owns a Transform, so an entry of that type fills the existing one
        // instead of adding a second.
        if (typeName == "Transform") comp = go->transform();
        else comp = go->AddComponent(*type);
        if (!comp) { r.Error("component type \"" + typeName + "\" cannot be created"); return; }
        r.fieldPath = {typeName};
        if (c.contains("enabled")) {
            if (c["enabled"].is_boolean()) comp->set_enabled(c["enabled"].get<bool>());
            else r.Error("\"enabled\" must be a bool");
        }
        // "type" names the component only at this level: a record inside it may have a field of that name.
        json fields = c;
        // Both keys were dealt with above and are not fields of the component; c is const, hence
        // the copy to erase them from.
        fields.erase("enabled");
        fields.erase("type");
        type->fields.Read(static_cast<void*>(comp), fields, r);
        r.fieldPath.clear();
    }

    // Template paths are relative to the single root: with root "Zombie", both "" and "." give the
    // root, and "Rig/Head" is looked up below it. Scene paths start with a root's name instead.
    // Null means nothing matched.
    GameObject* Resolve(const std::string& refPath, const std::vector<GameObject*>& roots, bool isScene) {
        if (roots.empty()) return nullptr;
        if (!isScene) {
            GameObject* root = roots.front();
            if (refPath.empty() || refPath == ".") return root;
            // Descendants are tried before the root's own name, so a child named like the root
            // wins over the root.
            if (Transform* t = root->transform()->Find(refPath)) return t->gameObject();
            const std::string& rn = root->name();
            if (refPath == rn) return root;
            // Accepts "Zombie/Rig/Head" by looking up "Rig/Head". Testing for the slash keeps
            // "ZombieBoss/Head" from matching a root named "Zombie".
            if (refPath.size() > rn.size() && refPath.compare(0, rn.size(), rn) == 0 && refPath[rn.size()] == '/') {
                if (Transform* t = root->transform()->Find(refPath.substr(rn.size() + 1))) return t->gameObject();
            }
            return nullptr;
        }
        // "Arena/Door/Lock" splits into the root name "Arena" and the rest "Door/Lock". Without a
        // slash the position is npos, and substr takes the whole path as the name.
        std::size_t slash = refPath.find('/');
        std::string first = refPath.substr(0, slash);
        for (GameObject* g : roots) {
            if (g->name() != first) continue;
            if (slash == std::string::npos) return g;
            // Roots may share a name, so a miss here moves on to the next root; the first one that
            // holds the rest of the path wins.
            if (Transform* t = g->transform()->Find(refPath.substr(slash + 1))) return t->gameObject();
        }
        return nullptr;
    }

    // Has to run after the last root is built, since a reference may point to an object that comes
    // later in the file. A failed reference adds an error and the others are still resolved.
    void ResolveRefs(const std::vector<GameObject*>& roots, bool isScene) {
        for (auto& p : r.refs) {
            GameObject* go = Resolve(p.path, roots, isScene);
            if (!go) { r.errors.push_back(p.where + ": unresolved reference \"" + p.path + "\""); continue; }
            Component* c = nullptr;
            // Without a component type, assign receives a null component and the object itself is
            // the target.
            if (!p.componentType.empty()) {
                c = go->GetComponentByTypeName(p.componentType);
                if (!c) {
                    r.errors.push_back(p.where + ": no component \"" + p.componentType + "\" on \"" + p.path + "\"");
                    continue;
                }
            }
            if (!p.assign(go, c)) {
                r.errors.push_back(p.where + ": reference \"" + p.path + "\" is of the wrong type");
            }
        }
        r.refs.clear();
    }
};

// Starts the hooks root by root. The alive test matters because a hook of an earlier root may have
// destroyed a later one. A root without a parent counts as being under an active one.
void Activate(const std::vector<GameObject*>& roots) {
    World& w = World::Get();
    for (GameObject* g : roots) {
        if (!g->IsAlive()) continue;
        Transform* p = g->transform()->parent();
        w.RefreshActive(g, p ? p->gameObject()->activeInHierarchy() : true);
    }
}

} // namespace

// Errors do not undo the build: the roots that could be made are returned along with them, so a
// caller has to look at both lists.
BuildResult BuildObjects(const json& objects, const std::string& file, Transform* parent, int scene, bool isScene,
                         bool activate, const Pose* pose) {
    Builder b;
    b.r.file = file;
    // A parent's scene overrides the scene argument, so a tree never straddles two scenes.
    b.scene = parent ? parent->gameObject()->sceneHandle() : scene;
    BuildResult result;
    World& w = World::Get();
    ++w.constructing;
    if (isScene) {
        if (!objects.is_array()) {
            b.r.Error("a scene's \"objects\" must be a list");
        } else {
            for (const json& o : objects) if (GameObject* g = b.Build(o, parent, "")) result.roots.push_back(g);
        }
    } else if (GameObject* g = b.Build(objects, parent, "")) {
        result.roots.push_back(g);
    }
    b.ResolveRefs(result.roots, isScene);
    --w.constructing;
    result.errors = std::move(b.r.errors);
    // Only the first root takes the pose, which replaces the position and rotation from its JSON;
    // scale is kept.
    if (pose && !result.roots.empty()) result.roots.front()->transform()->SetPositionAndRotation(pose->position, pose->rotation);
    if (activate) Activate(result.roots);
    return result;
}

// Answers null for a null or dead original. Components are created in the first pass and filled in
// the second.
GameObject* CloneObject(const GameObject* original, Transform* parent, const Pose* pose) {
    if (!original || !original->IsAlive()) return nullptr;
    World& w = World::Get();
    CloneMap map;
    std::vector<std::pair<Component*, Component*>> pairs;
    ++w.constructing;
    // An unparented clone goes to the active scene, which need not be the original's scene.
    int scene = parent ? parent->gameObject()->sceneHandle() : w.activeScene;
    std::function<GameObject*(const GameObject*, Transform*)> copy = [&](const GameObject* src, Transform* p) {
        GameObject* dst = w.NewObject(src->name(), scene);
        dst->set_tag(src->tag());
        dst->set_layer(src->layer());
        World::SetActiveSelfRaw(dst, src->activeSelf());
        Transform* st = src->transform();
        Transform* dt = dst->transform();
        if (p) dt->SetParent(p, false);
        dt->set_localPosition(st->localPosition());
        dt->set_localRotation(st->localRotation());
        dt->set_localScale(st->localScale());
        // Objects, transforms and components are each entered in the map, as a field may refer to
        // any of the three.
        map.map[src] = dst;
        map.map[st] = dt;
        for (auto& c : src->components()) {
            if (!c->IsAlive() || c.get() == st) continue;
            Component* d = dst->AddComponent(c->type());
            // A component that cannot be created is logged and left out of both map and pairs, so
            // the clone simply lacks it.
            if (!d) {
                Debug::LogError("Instantiate: component \"" + c->type().name + "\" of \"" + src->path() +
                                "\" cannot be cloned (no factory)");
                continue;
            }
            d->set_enabled(c->enabled());
            map.map[c.get()] = d;
            pairs.emplace_back(c.get(), d);
        }
        for (int i = 0; i < st->childCount(); ++i) copy(st->GetChild(i)->gameObject(), dt);
        return dst;
    };
    GameObject* root = copy(original, parent);
    root->set_name(original->name() + "(Clone)");
    // Fields are copied only now that the map is complete; done during the walk, a reference to a
    // later sibling would not find its copy.
    for (auto& [s, d] : pairs) s->type().fields.Copy(static_cast<const void*>(s), static_cast<void*>(d), map);
    --w.constructing;
    if (pose) root->transform()->SetPositionAndRotation(pose->position, pose->rotation);
    Activate({root});
    return root;
}

} // namespace dg
