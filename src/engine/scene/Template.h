#pragma once
// Object templates: JSON files under the asset root, loaded by path ("Prefab/Zombie/Walker"), cached, and
// instantiated as often as needed.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace dg {

class Template {
public:
    // Loads (or returns the cached) template; null with an error line when absent or unreadable.
    static std::shared_ptr<Template> Load(std::string_view path);
    static void ClearCache();
    // A template made from JSON text (tests, generated content).
    static std::shared_ptr<Template> FromJson(nlohmann::json root, std::string name);

    const std::string& path() const { return path_; }
    const nlohmann::json& json() const { return json_; }
    // Errors found when the template was last instantiated (empty for a clean template).
    const std::vector<std::string>& errors() const { return errors_; }

private:
    friend GameObject* Instantiate(const Template&, Transform*);
    friend GameObject* Instantiate(const Template&, Vector3, Quaternion, Transform*);
    std::string path_;
    nlohmann::json json_;
    mutable std::vector<std::string> errors_;
};

GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
GameObject* Instantiate(const Template& t, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
GameObject* Instantiate(const std::shared_ptr<Template>& t, Transform* parent = nullptr);
GameObject* Instantiate(const std::shared_ptr<Template>& t, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
// Clones the component's object and returns the clone's matching component.
template <class T>
T* InstantiateComponent(const T* original, Transform* parent = nullptr) {
    if (!original) return nullptr;
    const GameObject* src = original->gameObject();
    GameObject* clone = Instantiate(src, parent);
    if (!clone) return nullptr;
    auto srcList = src->GetComponents<T>();
    auto dstList = clone->GetComponents<T>();
    for (std::size_t i = 0; i < srcList.size() && i < dstList.size(); ++i) if (srcList[i] == original) return dstList[i];
    return clone->GetComponent<T>();
}

} // namespace dg
