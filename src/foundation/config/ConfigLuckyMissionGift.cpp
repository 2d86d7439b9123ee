/*
 * Binds the gift columns, indexes the rows by ID and derives each row's gift type from its Type
 * number.
 */
#include "foundation/config/ConfigLuckyMissionGift.h"

namespace KelProject {

void ConfigLuckyMissionGiftRecord::Describe(VorFramework::RecordLayout<ConfigLuckyMissionGiftRecord>& r) {
    r.Field("ID",      &ConfigLuckyMissionGiftRecord::ID);
    r.Field("Type",    &ConfigLuckyMissionGiftRecord::Type);
    r.Field("value",   &ConfigLuckyMissionGiftRecord::value);
    r.Field("number",  &ConfigLuckyMissionGiftRecord::number);
    r.Field("percent", &ConfigLuckyMissionGiftRecord::percent);
}

void ConfigLuckyMissionGift::OnDataLoaded() {
    RebuildIndexField<std::uint8_t>("ID");
    // Without this, each row would keep the GameMoney default and GetRandomListLuckyMissionGift
    // would treat them all as one type.
    for (const auto& record : records()) record->ParseData();
}

} // namespace KelProject
