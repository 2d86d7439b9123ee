/*
 * Pulls one member out of a JSON document and keeps it as text.
 */
#include "services/ServerConfigManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace KelProject {

void ServerConfigManager::Describe(dg::Fields&) {}

DG_REGISTER_COMPONENT(ServerConfigManager);

void ServerConfigManager::InitData(std::string_view text) {
    // With exceptions turned off by the false argument, malformed text yields a discarded value.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        dg::Debug::LogError("Server config is not a JSON object; the previous config stays");
        return;
    }
    auto it = doc.find("commonconfig");
    // A valid document without the member empties the old text.
    if (it == doc.end()) commonconfig.clear();
    else commonconfig = it->is_string() ? it->get<std::string>() : it->dump();
}

} // namespace KelProject
