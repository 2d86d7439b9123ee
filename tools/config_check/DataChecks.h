#pragma once
// Cross-table checks of the shipped data: ids that one table names must exist in the table that owns them.
namespace KelProject {
class ConfigManager;
}

namespace DeadgazeTools {

// "Version/Build" parses with a current store, and "Utils/version" has a first line. Returns the problems found.
int CheckBuildFiles();
// Every id one table refers to exists where it should; every gun type and zombie kind has its rows.
int CheckTableAgreement(const KelProject::ConfigManager& manager);

} // namespace DeadgazeTools
