/*
 * Holds what renderers share: their material slots, sorting layers, animated material values and
 * the lists the frame walk visits. Enabling a renderer adds it to RenderWorld and disabling
 * removes it. The flags in instanced_ run parallel to the material slots and tell which slots
 * already hold this renderer's own copy, so the setters and the copying getters must keep both in
 * step. Animated values go to the property block and leave the material itself untouched.
 */
#include "engine/render/Renderer.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/render/RenderWorld.h"
#include "engine/time/Time.h"

namespace dg {

void Renderer::Describe(Fields& f) {
    f.Field("materials", &Renderer::materials_);
    f.Field("material", &Renderer::materials_); // one material: the same slots, written singly
    f.Field("sortingOrder", &Renderer::sortingOrder);
    f.Field("sortingLayerName", &Renderer::sortingLayerName);
    f.Field("receiveShadows", &Renderer::receiveShadows);
    f.Field("castShadows", &Renderer::castShadows);
}

namespace {

struct SortingLayers {
    std::vector<std::string> names{"Default"};
};
SortingLayers& Layers() {
    static auto* s = new SortingLayers();
    return *s;
}

} // namespace

void SortingLayer::Define(const std::vector<std::string>& namesInOrder) {
    auto& names = Layers().names;
    // "Default" keeps value 0 wherever the caller lists it: Back, Default, Front become Default 0,
    // Back 1, Front 2.
    names.assign(1, "Default");
    for (auto& n : namesInOrder) if (n != "Default") names.push_back(n);
}

int SortingLayer::GetLayerValueFromName(std::string_view name) {
    auto& names = Layers().names;
    for (std::size_t i = 0; i < names.size(); ++i) if (names[i] == name) return static_cast<int>(i);
    if (name.empty()) return 0;
    // An unknown name is added at the end and so sorts above the layers known so far. Later calls
    // find it and return the same value.
    names.emplace_back(name);
    return static_cast<int>(names.size()) - 1;
}

std::string SortingLayer::IDToName(int id) {
    auto& names = Layers().names;
    return id >= 0 && id < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(id)] : "Default";
}

void Renderer::OnEnable() {
    RenderWorld::AddRenderer(this);
    if (PreparesFrames()) RenderWorld::preparers().Add(this);
}
void Renderer::OnDisable() {
    RenderWorld::RemoveRenderer(this);
    if (PreparesFrames()) RenderWorld::preparers().Remove(this);
}

void Renderer::set_sharedMaterial(std::shared_ptr<Material> m) {
    if (materials_.list.empty()) materials_.list.resize(1);
    materials_.list[0] = std::move(m);
    // The slot now holds a shared material again, so the next material() call must make a new
    // copy.
    if (!instanced_.empty()) instanced_[0] = false;
}

void Renderer::set_sharedMaterials(std::vector<std::shared_ptr<Material>> list) {
    materials_.list = std::move(list);
    // material() and materials() resize the flags with false, so each new slot counts as shared.
    instanced_.clear();
}

// The first call swaps slot 0 for a private copy, so changes made through the pointer do not reach
// other users of the shared material; later calls return the same copy. The slot owns it, so the
// pointer may dangle once the slot is set to something else.
Material* Renderer::material() {
    if (materials_.list.empty()) materials_.list.resize(1);
    instanced_.resize(materials_.list.size(), false);
    if (!instanced_[0]) {
        // This refers to the slot itself, so the copy and its name must be finished before the
        // slot is overwritten below.
        const auto& shared = materials_.list[0];
        auto copy = shared ? std::make_shared<Material>(*shared) : std::make_shared<Material>("Standard");
        copy->name = (shared ? shared->name : std::string("Default")) + " (Instance)";
        materials_.list[0] = std::move(copy);
        instanced_[0] = true;
    }
    return materials_.list[0].get();
}

std::vector<Material*> Renderer::materials() {
    std::vector<Material*> out;
    if (materials_.list.empty()) {
        // With no slots at all, material() creates one and fills it with a "Standard" instance.
        out.push_back(material());
        return out;
    }
    instanced_.resize(materials_.list.size(), false);
    for (std::size_t i = 0; i < materials_.list.size(); ++i) {
        if (!instanced_[i]) {
            const auto& shared = materials_.list[i];
            auto copy = shared ? std::make_shared<Material>(*shared) : std::make_shared<Material>("Standard");
            copy->name = (shared ? shared->name : std::string("Default")) + " (Instance)";
            materials_.list[i] = std::move(copy);
            instanced_[i] = true;
        }
        out.push_back(materials_.list[i].get());
    }
    return out;
}

namespace {
constexpr std::string_view kMaterialTrack = "material.";
} // namespace

bool Renderer::HasAnimatedFloat(std::string_view property) const {
    // The bare prefix with no property name after it is refused.
    return property.size() > kMaterialTrack.size() && property.starts_with(kMaterialTrack);
}

void Renderer::SetAnimatedFloat(std::string_view property, float value) {
    if (!HasAnimatedFloat(property)) return;
    std::string_view name = property.substr(kMaterialTrack.size());
    std::string_view base;
    const int channel = AnimatedChannel(name, base);
    // A negative channel means the name stands for a single float; otherwise it indexes the four
    // lanes below and base names the vector.
    if (channel < 0) {
        block_.SetFloat(name, value);
        return;
    }
    // A colour starts from white, as a material without one draws; any other vector from zero.
    const bool colour = std::string_view("rgba").find(name.back()) != std::string_view::npos;
    const Vector4 fallback = colour ? Vector4(1.f, 1.f, 1.f, 1.f) : Vector4();
    const MaterialProperties::Entry* own = block_.properties().Find(base);
    const std::shared_ptr<Material> shared = sharedMaterial();
    // The block's own value comes first, so channels animated one after another add up instead of
    // each starting over from the material. With nothing in the block and (0.2, 0.4, 0.6, 1) in
    // the material, writing 0.9 to channel 1 stores (0.2, 0.9, 0.6, 1).
    Vector4 v = own && own->kind == MaterialProperties::Kind::Vector ? own->value
                : shared ? shared->properties().GetVector(base, fallback)
                         : fallback;
    float* lanes[] = {&v.x, &v.y, &v.z, &v.w};
    *lanes[channel] = value;
    block_.SetVector(base, v);
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
void Renderer::GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }

// Drawn in this frame or the one before counts as visible: last drawn in 41, it is visible at
// frame count 42 but not at 43. A negative frame means not drawn.
bool Renderer::isVisible() const { return lastDrawnFrame_ >= 0 && lastDrawnFrame_ + 1 >= Time::frameCount(); }

// ---- the walk's registries ------------------------------------------------------------------------------

namespace {
std::vector<Renderer*>& RendererList() {
    static auto* list = new std::vector<Renderer*>();
    return *list;
}
} // namespace

void RenderWorld::AddRenderer(Renderer* r) {
    // An index of 0 or more marks a renderer that has already joined, which prevents a second
    // entry.
    if (r->registryIndex_ >= 0) return;
    auto& list = RendererList();
    r->registryIndex_ = static_cast<int>(list.size());
    list.push_back(r);
}

void RenderWorld::RemoveRenderer(Renderer* r) {
    auto& list = RendererList();
    int i = r->registryIndex_;
    // The entry must match as well as the index, because ClearRenderers empties the list without
    // resetting the indices held by the renderers.
    if (i < 0 || i >= static_cast<int>(list.size()) || list[static_cast<std::size_t>(i)] != r) return;
    // The last entry fills the gap, so order is not kept: removing B from A, B, C, D leaves A, D,
    // C, with D now at index 1.
    list[static_cast<std::size_t>(i)] = list.back();
    list[static_cast<std::size_t>(i)]->registryIndex_ = i;
    list.pop_back();
    // Must come last: when r is itself the final entry, the lines above have just written its old
    // index back.
    r->registryIndex_ = -1;
}

const std::vector<Renderer*>& RenderWorld::renderers() { return RendererList(); }
void RenderWorld::ClearRenderers() {
    RendererList().clear();
    preparers().Clear();
}
// This list and those below are created on first use and not deleted, so they stay usable while
// other statics are destroyed at exit.
JoinedList<Renderer>& RenderWorld::preparers() {
    static auto* l = new JoinedList<Renderer>();
    return *l;
}
JoinedList<Camera>& RenderWorld::cameras() {
    static auto* l = new JoinedList<Camera>();
    return *l;
}
JoinedList<Light>& RenderWorld::lights() {
    static auto* l = new JoinedList<Light>();
    return *l;
}
JoinedList<ParticleSystem>& RenderWorld::particleSystems() {
    static auto* l = new JoinedList<ParticleSystem>();
    return *l;
}
JoinedList<LODGroup>& RenderWorld::lodGroups() {
    static auto* l = new JoinedList<LODGroup>();
    return *l;
}

} // namespace dg
