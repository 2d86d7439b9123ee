/*
 * Stores the named values of materials and builds materials from JSON. A scene file's string goes
 * through Load and its cache by path; an inline object goes through Build and a second cache by
 * JSON text. Both hand out shared objects, so changing a cached material changes it for each
 * holder. The typed setters all go through MaterialProperties::Slot, which keeps one entry per
 * name and raises the version.
 */
#include "engine/render/Material.h"

#include <atomic>
#include <cmath>
#include <map>

#include "engine/core/Log.h"
#include "engine/render/AssetJson.h"
#include "engine/resources/Resources.h"

namespace dg {
namespace {

// Ids start at 1, and the atomic counter keeps them distinct when materials are made on several
// threads.
std::uint64_t NextUid() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

// The map is allocated once and not freed, so it stays usable during static destruction. The
// transparent comparison lets a string_view be looked up without building a string.
std::map<std::string, std::shared_ptr<Material>, std::less<>>& AssetCache() {
    static auto* cache = new std::map<std::string, std::shared_ptr<Material>, std::less<>>();
    return *cache;
}

// The constant exists for the side effect of its initialiser, which registers the asset cache for
// pruning.
[[maybe_unused]] const bool kPrunable = Resources::AddUnloader([] { return Resources::PruneUnused(AssetCache()); });
// Inline materials of scene and template files, by their JSON text.
std::map<std::string, std::shared_ptr<Material>, std::less<>>& InlineCache() {
    static auto* cache = new std::map<std::string, std::shared_ptr<Material>, std::less<>>();
    return *cache;
}

// Returns null only when the JSON is not an object. Any other problem is recorded in the reader
// and the loop goes on with the next key.
std::shared_ptr<Material> Build(const nlohmann::json& j, FieldReader& r) {
    if (!j.is_object()) {
        r.Error("a material must be an object or an asset path");
        return nullptr;
    }
    // The shader is read ahead of the loop because the constructor needs it; inside the loop the
    // key is only checked for its type.
    std::string shader = "Standard";
    if (j.contains("shader") && j["shader"].is_string()) shader = j["shader"].get<std::string>();
    auto m = std::make_shared<Material>(shader);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const auto& v = it.value();
        // The path is popped at the end of the same pass, so errors name the right key; leaving
        // the loop body early would unbalance it.
        r.fieldPath.push_back(key);
        if (key == "shader") {
            if (!v.is_string()) r.Error("expected a shader name");
        } else if (key == "name") {
            if (v.is_string()) m->name = v.get<std::string>();
            else r.Error("expected a string");
        } else if (key == "renderQueue") {
            // Starts at -1, which leaves the choice of queue to the shader.
            int q = -1;
            FieldCodec<int>::Read(v, q, r);
            m->set_renderQueue(q);
        } else if (key == "color") {
            Color c = Color::white();
            ReadColor(v, c, r);
            m->set_color(c);
        } else if (key == "mainTexture") {
            std::shared_ptr<Texture2D> t;
            FieldCodec<std::shared_ptr<Texture2D>>::Read(v, t, r);
            // A texture that could not be read is not set, so the property stays absent instead of
            // present and null.
            if (t) m->set_mainTexture(t);
        } else if (key == "mainTextureScale" || key == "mainTextureOffset") {
            Vector2 s = key == "mainTextureScale" ? Vector2(1, 1) : Vector2(0, 0);
            ReadVector(v, &s.x, 2, r);
            if (key == "mainTextureScale") m->set_mainTextureScale(s);
            else m->set_mainTextureOffset(s);
        } else if (key == "floats" || key == "colors" || key == "vectors" || key == "textures") {
            if (!v.is_object()) {
                r.Error("expected an object of named values");
            } else {
                for (auto p = v.begin(); p != v.end(); ++p) {
                    r.fieldPath.push_back(p.key());
                    if (key == "floats") {
                        double d = 0;
                        ReadFloat(p.value(), d, r);
                        m->SetFloat(p.key(), static_cast<float>(d));
                    } else if (key == "colors") {
                        Color c;
                        ReadColor(p.value(), c, r);
                        m->SetColor(p.key(), c);
                    } else if (key == "vectors") {
                        Vector4 vec;
                        // Writes through a pointer to x, which relies on the four components lying
                        // one after another.
                        ReadVector(p.value(), &vec.x, 4, r);
                        m->SetVector(p.key(), vec);
                    } else {
                        std::shared_ptr<Texture2D> t;
                        FieldCodec<std::shared_ptr<Texture2D>>::Read(p.value(), t, r);
                        if (t) m->SetTexture(p.key(), t);
                    }
                    r.fieldPath.pop_back();
                }
            }
        } else {
            r.Error("unknown material key");
        }
        r.fieldPath.pop_back();
    }
    return m; // a material with bad entries still draws with what could be read
}

} // namespace

// ---- MaterialProperties ---------------------------------------------------------------------------------

MaterialProperties::Entry& MaterialProperties::Slot(std::string_view name, Kind kind) {
    // Raised on each write, even when the value stays the same, so an equal version means no
    // setter has run on this set in between.
    ++version_;
    for (Entry& e : entries_) {
        if (e.name == name) {
            // A name can change kind: a float written over a texture replaces it, and reads of the
            // old kind then fall back.
            e.kind = kind;
            return e;
        }
    }
    // Growing the list can move the entries, so the returned reference holds only until the next
    // new name.
    entries_.push_back(Entry{std::string(name), kind, {}, nullptr});
    return entries_.back();
}

void MaterialProperties::SetFloat(std::string_view name, float v) {
    Entry& e = Slot(name, Kind::Float);
    e.value = {v, 0, 0, 0};
    // Releases the texture of an entry that used to hold one, which would otherwise be kept alive
    // unseen.
    e.texture.reset();
}
void MaterialProperties::SetVector(std::string_view name, Vector4 v) {
    Entry& e = Slot(name, Kind::Vector);
    e.value = v;
    e.texture.reset();
}
void MaterialProperties::SetTexture(std::string_view name, std::shared_ptr<Texture2D> t) {
    Slot(name, Kind::Texture).texture = std::move(t);
}

const MaterialProperties::Entry* MaterialProperties::Find(std::string_view name) const {
    for (const Entry& e : entries_) if (e.name == name) return &e;
    return nullptr;
}
float MaterialProperties::GetFloat(std::string_view name, float fallback) const {
    const Entry* e = Find(name);
    return e && e->kind == Kind::Float ? e->value.x : fallback;
}
Vector4 MaterialProperties::GetVector(std::string_view name, Vector4 fallback) const {
    const Entry* e = Find(name);
    return e && e->kind == Kind::Vector ? e->value : fallback;
}
Color MaterialProperties::GetColor(std::string_view name, Color fallback) const {
    const Entry* e = Find(name);
    return e && e->kind == Kind::Vector ? Color(e->value.x, e->value.y, e->value.z, e->value.w) : fallback;
}
const std::shared_ptr<Texture2D>& MaterialProperties::GetTexture(std::string_view name) const {
    // A lasting empty pointer, so that a reference can be returned when nothing is found.
    static const std::shared_ptr<Texture2D> none;
    const Entry* e = Find(name);
    return e && e->kind == Kind::Texture ? e->texture : none;
}

// ---- Material -------------------------------------------------------------------------------------------

Material::Material(std::string shaderName) : uid_(NextUid()) { set_shader(std::move(shaderName)); }

// Values are copied and textures shared, but the copy draws a new uid, so it can be told from its
// source.
Material::Material(const Material& o)
    : name(o.name), shader_(o.shader_), info_(o.info_), renderQueue_(o.renderQueue_), props_(o.props_),
      uid_(NextUid()) {}

void Material::set_shader(std::string shaderName) {
    shader_ = shaderName.empty() ? "Standard" : std::move(shaderName);
    // The cached shader info must follow the name, since renderQueue() reads it; values and an
    // explicit queue survive the change.
    info_ = ShaderInfo::For(shader_);
}

int Material::GetInt(std::string_view n) const {
    float f = props_.GetFloat(n);
    if (!std::isfinite(f)) return 0;
    // Converting a float outside the int range is undefined, so it is clamped first. 2147483520 is
    // the largest float below 2^31; 2147483647 itself would round up to 2^31 and overflow.
    f = std::fmax(-2147483648.f, std::fmin(2147483520.f, f));
    return static_cast<int>(f);
}

void Material::SetTextureScale(std::string_view n, Vector2 s) {
    std::string key = std::string(n) + "_ST";
    // Reads the pair first so that the offset is kept: scale (2, 3) on an unset texture stores (2,
    // 3, 0, 0), and an offset set earlier stays in z and w.
    Vector4 st = props_.GetVector(key, {1, 1, 0, 0});
    props_.SetVector(key, {s.x, s.y, st.z, st.w});
}
void Material::SetTextureOffset(std::string_view n, Vector2 o) {
    std::string key = std::string(n) + "_ST";
    Vector4 st = props_.GetVector(key, {1, 1, 0, 0});
    props_.SetVector(key, {st.x, st.y, o.x, o.y});
}
Vector2 Material::GetTextureScale(std::string_view n) const {
    Vector4 st = props_.GetVector(std::string(n) + "_ST", {1, 1, 0, 0});
    return {st.x, st.y};
}
Vector2 Material::GetTextureOffset(std::string_view n) const {
    Vector4 st = props_.GetVector(std::string(n) + "_ST", {1, 1, 0, 0});
    return {st.z, st.w};
}

// Replaces the whole set, so values absent from the other material are lost here; name, shader and
// queue stay.
void Material::CopyPropertiesFromMaterial(const Material& other) { props_ = other.props_; }

std::shared_ptr<Material> Material::FromJson(const nlohmann::json& j, std::string_view where,
                                             std::vector<std::string>& errors) {
    FieldReader r;
    r.file = std::string(where);
    auto m = Build(j, r);
    // Errors can come with a usable material, so callers must test the pointer and the list
    // separately.
    errors.insert(errors.end(), r.errors.begin(), r.errors.end());
    return m;
}

std::shared_ptr<Material> Material::Load(std::string_view path) {
    auto& cache = AssetCache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    auto j = LoadAssetJson(path, "Material");
    // Failures are not cached, so the next call for the same path tries again.
    if (!j) return nullptr;
    std::vector<std::string> errors;
    auto m = FromJson(*j, std::string(path) + ".json", errors);
    // Bad entries are logged but do not stop the material from being cached, so they are reported
    // on the first load only.
    for (auto& e : errors) Debug::LogError(e);
    if (!m) return nullptr;
    if (m->name.empty()) m->name = std::string(path);
    cache.emplace(std::string(path), m);
    return m;
}

// Only the caches' references go: materials still held elsewhere live on, and a later load of the
// same path makes a separate object.
void Material::ClearCache() {
    AssetCache().clear();
    InlineCache().clear();
}

// ---- scene-file codecs ----------------------------------------------------------------------------------

void FieldCodec<std::shared_ptr<Material>>::Read(const nlohmann::json& v, std::shared_ptr<Material>& o,
                                                 FieldReader& r) {
    if (v.is_null()) { o.reset(); return; }
    if (v.is_string()) {
        auto m = Material::Load(v.get<std::string>());
        // The target keeps its earlier value when the load fails; only an explicit null clears it.
        if (!m) { r.Error("no material \"" + v.get<std::string>() + "\""); return; }
        o = std::move(m);
        return;
    }
    if (!v.is_object()) { r.Error("expected a material asset path or a material object"); return; }
    // The parsed object is written out again with sorted keys, so spacing and key order in the
    // file do not matter; only equal content shares a material.
    std::string key = v.dump();
    auto& cache = InlineCache();
    if (auto it = cache.find(key); it != cache.end()) { o = it->second; return; }
    std::size_t before = r.errors.size();
    auto m = Build(v, r);
    if (!m) return;
    // A material with errors is left out of the cache, so each place that uses the same faulty
    // text reports it under its own field path.
    if (r.errors.size() == before) cache.emplace(std::move(key), m);
    o = std::move(m);
}

void FieldCodec<MaterialList>::Read(const nlohmann::json& v, MaterialList& o, FieldReader& r) {
    o.list.clear();
    if (v.is_null()) return;
    if (!v.is_array()) {
        std::shared_ptr<Material> m;
        FieldCodec<std::shared_ptr<Material>>::Read(v, m, r);
        // A single material becomes a list of one, and a failed read still fills the slot with
        // null.
        o.list.push_back(std::move(m));
        return;
    }
    for (std::size_t i = 0; i < v.size(); ++i) {
        r.fieldPath.push_back("[" + std::to_string(i) + "]");
        std::shared_ptr<Material> m;
        FieldCodec<std::shared_ptr<Material>>::Read(v[i], m, r);
        // Pushed even when null, so later materials keep their slot: if the second of three fails,
        // the third is still at index 2.
        o.list.push_back(std::move(m));
        r.fieldPath.pop_back();
    }
}

} // namespace dg
