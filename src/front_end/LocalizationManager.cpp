#include "front_end/LocalizationManager.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace KelProject {

void LocalizationManager::Describe(dg::Fields&) {}

DG_REGISTER_COMPONENT(LocalizationManager);

void LocalizationManager::Awake() {
    if (!instance) instance = this;
}

void LocalizationManager::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

std::string LocalizationManager::GetLocalizedValue(std::string_view key, bool) const {
    if (key.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        dg::Debug::LogWarning("Key invalid");
        return "";
    }
    auto it = texts.find(key);
    if (it != texts.end()) return it->second;
    dg::Debug::LogWarning(" +++ Key not found: " + std::string(key));
    return "Localized text not found " + std::string(key);
}

} // namespace KelProject
