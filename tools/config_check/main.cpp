// Loads every configuration table from an asset root and reports one line per table, then checks that the
// tables agree with each other. Exits non-zero on any load error or disagreement, so a broken table never lands.
//
//     config_check [--effects] [asset root, default "assets"]
//
// --effects also checks that every effect and sound the effect tables name exists under the root.
//
// `--help` prints the usage; so does a folder that is not an asset root (no Config folder in it), on the error
// stream with exit code 2, rather than a report of every table failing to load.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "foundation/config/ConfigManager.h"
#include "DataChecks.h"
#include "EffectChecks.h"
#include "GraphChecks.h"

namespace {
constexpr const char* kUsage =
    "usage: config_check [--effects] [ASSET_ROOT]\n"
    "Loads every configuration table under ASSET_ROOT (default \"assets\"), prints one line per table and checks\n"
    "that the tables agree; exits 1 on any load error or disagreement.\n"
    "--effects: also every effect template and sound that ConfigEff and ConfigSkillSpAbEff name must exist.\n";
} // namespace

int main(int argc, char** argv) {
    const std::string_view first = argc > 1 ? argv[1] : "";
    if (first == "--help" || first == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    bool effects = false;
    std::vector<std::string> roots;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--effects") effects = true;
        else roots.emplace_back(argv[i]);
    }
    const std::string root = roots.empty() ? "assets" : roots.front();
    std::error_code ec;
    if (roots.size() > 1 || !std::filesystem::is_directory(std::filesystem::path(root) / "Config", ec)) {
        std::fprintf(stderr, "config_check: %s\n", roots.size() > 1 ? "one asset root at most"
                                                            : (root + " is not an asset root (no Config folder)").c_str());
        std::fputs(kUsage, stderr);
        return 2;
    }
    dg::Resources::SetAssetRoot(root);
    // Development builds list some tables line by line in the plain log; the report only needs the failures.
    dg::Debug::SetMinimumType(dg::LogType::Warning);

    int errors = 0;
    int token = dg::Debug::AddCallback([&errors](std::string_view, dg::LogType type) {
        if (type == dg::LogType::Error || type == dg::LogType::Exception) ++errors;
    });

    KelProject::ConfigManager manager;
    int loadErrors = 0;
    for (const auto& row : KelProject::ConfigManager::Catalogue()) {
        const int before = errors;
        manager.LoadRow(row);
        if (row.number == 21) manager.LoadAdNetworkKeys();
        const auto* table = row.table(manager);
        const int rowErrors = errors - before;
        loadErrors += rowErrors;
        std::printf("%2d  %-36s %-32s rows %5zu  errors %d\n", row.number, std::string(row.field).c_str(),
                    table ? table->GetName().c_str() : "(not created)", row.count(manager), rowErrors);
    }

    int checkErrors = DeadgazeTools::CheckBuildFiles() + DeadgazeTools::CheckTableAgreement(manager);
    checkErrors += DeadgazeTools::CheckAnimationGraphs();
    if (effects) checkErrors += DeadgazeTools::CheckEffectResources(manager);
    dg::Debug::RemoveCallback(token);

    std::printf("%s: %d load errors, %d data errors\n", root.c_str(), loadErrors, checkErrors);
    return (errors == 0 && checkErrors == 0) ? 0 : 1;
}
