#pragma once
// Engine-internal: the render components the frame walk visits. Each joins in OnEnable and leaves in
// OnDisable, so every entry is alive, active and enabled. Game code never includes this.
#include <algorithm>
#include <vector>

namespace dg {

class Camera;
class Light;
class LODGroup;
class ParticleSystem;
class Renderer;

// Order of joining is kept (cameras and lights are few and their order decides ties).
template <class T>
class JoinedList {
public:
    void Add(T* c) {
        if (std::find(items_.begin(), items_.end(), c) == items_.end()) items_.push_back(c);
    }
    void Remove(T* c) { std::erase(items_, c); }
    const std::vector<T*>& items() const { return items_; }
    void Clear() { items_.clear(); }

private:
    std::vector<T*> items_;
};

struct RenderWorld {
    // Renderers are many: constant-time removal through Renderer::registryIndex_.
    static void AddRenderer(Renderer* r);
    static void RemoveRenderer(Renderer* r);
    static const std::vector<Renderer*>& renderers();
    static void ClearRenderers(); // Engine::Reset: nothing may outlive the objects it destroyed (preparers too)
    // The renderers whose type prepares frames (Renderer::PreparesFrames), in the order they joined.
    static JoinedList<Renderer>& preparers();
    static JoinedList<Camera>& cameras();
    static JoinedList<Light>& lights();
    static JoinedList<ParticleSystem>& particleSystems();
    static JoinedList<LODGroup>& lodGroups();
};

} // namespace dg
