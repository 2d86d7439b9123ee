/*
 * Looks up the resource files behind the effect and skill effect tables and adds up those that are
 * missing. Each row's path goes through Exists with the extensions its kind allows, and Missing
 * prints the failure and supplies the 1 to add. The tables must already be loaded.
 */
#include "EffectChecks.h"

#include <cstdio>
#include <string>

#include "engine/resources/Resources.h"
#include "foundation/config/ConfigManager.h"

namespace DeadgazeTools {

using namespace KelProject;

namespace {
// The tests run from left to right, so FindFile is asked only about a non-empty path that
// IsSafePath accepts. An empty path counts as missing.
bool Exists(const std::string& path, const std::vector<std::string>& extensions) {
    return !path.empty() && dg::Resources::IsSafePath(path) && dg::Resources::FindFile(path, extensions).has_value();
}

// Returns 1 so that callers can print and count in one expression.
int Missing(const std::string& what) {
    std::printf("data: %s\n", what.c_str());
    return 1;
}
} // namespace

int CheckEffectResources(const ConfigManager& m) {
    int problems = 0;
    if (!m.configEff || !m.configEff->isLoaded()) return Missing("configEff did not load; its effects are not checked");
    for (const auto& row : m.configEff->records()) {
        if (!row) continue;
        const std::string id = "ConfigEff row " + std::to_string(row->id);
        if (row->type == "eff") {
            if (!Exists(row->path, {".json"}))
                problems += Missing(id + " names the effect \"" + row->path + "\": no " + row->path + ".json");
        } else if (row->type == "sound") {
            if (!Exists(row->path, {".wav", ".ogg"}))
                problems += Missing(id + " names the sound \"" + row->path + "\": no " + row->path + ".wav or .ogg");
        }
    }
    // Keeps the problems already found in ConfigEff in the result.
    if (!m.configSkillSpAbEff || !m.configSkillSpAbEff->isLoaded())
        return problems + Missing("configSkillSpAbEff did not load; its effects are not checked");
    for (const auto& row : m.configSkillSpAbEff->records()) {
        if (!row) continue;
        // Counts empty steps too, so Step3 is reported as step 3 even when Step2 is empty.
        int n = 0;
        for (const std::string* step : {&row->Step1, &row->Step2, &row->Step3, &row->Step4, &row->Step5, &row->Step6}) {
            ++n;
            // An empty step is a skill without that stage; the pool's prewarm of the bare folder finds nothing.
            if (step->empty()) continue;
            // No separator is inserted; Folder has to bring its own.
            const std::string path = row->Folder + *step;
            if (!Exists(path, {".json"}))
                problems += Missing("ConfigSkillSpAbEff type " + std::to_string(row->Type) + " step " +
                                    std::to_string(n) + " names the effect \"" + path + "\": no " + path + ".json");
        }
    }
    return problems;
}

} // namespace DeadgazeTools
