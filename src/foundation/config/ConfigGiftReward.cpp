/*
 * Loads the weighted battle gifts, indexes them by ID and prepares what a draw needs: the enum
 * kind of each row and the total of the percents.
 */
#include "foundation/config/ConfigGiftReward.h"

namespace KelProject {

void ConfigGiftRewardRecord::Describe(VorFramework::RecordLayout<ConfigGiftRewardRecord>& r) {
    r.Field("ID",      &ConfigGiftRewardRecord::ID);
    r.Field("Type",    &ConfigGiftRewardRecord::Type);
    r.Field("value",   &ConfigGiftRewardRecord::value);
    r.Field("percent", &ConfigGiftRewardRecord::percent);
}

void ConfigGiftReward::OnDataLoaded() {
    RebuildIndexField<std::uint8_t>("ID");
    for (const auto& record : records()) {
        record->ParseData();
        sumPercent += record->percent;
    }
}

} // namespace KelProject
