/*
 * Binds the offer columns, then adjusts and indexes the rows once they are loaded. The cheat
 * setting is read at that moment only, so switching it later leaves the loaded pauses as they are.
 */
#include "foundation/config/ConfigRecommend.h"

#include "engine/platform/Build.h"
#include "game/KelSystem.h"

namespace KelProject {

// ConfigPromos reads its rows through this same layout, since its record type is an alias of this
// one.
void RecommendRecord::Describe(VorFramework::RecordLayout<RecommendRecord>& r) {
    r.Field("id",          &RecommendRecord::id);
    r.Field("curUserType", &RecommendRecord::curUserType);
    r.Field("name",        &RecommendRecord::name);
    r.Field("title1",      &RecommendRecord::title1);
    r.Field("posX1",       &RecommendRecord::posX1);
    r.Field("posY1",       &RecommendRecord::posY1);
    r.Field("color1",      &RecommendRecord::color1);
    r.Field("size1",       &RecommendRecord::size1);
    r.Field("title2",      &RecommendRecord::title2);
    r.Field("posX2",       &RecommendRecord::posX2);
    r.Field("posY2",       &RecommendRecord::posY2);
    r.Field("color2",      &RecommendRecord::color2);
    r.Field("size2",       &RecommendRecord::size2);
    r.Field("title3",      &RecommendRecord::title3);
    r.Field("posX3",       &RecommendRecord::posX3);
    r.Field("posY3",       &RecommendRecord::posY3);
    r.Field("color3",      &RecommendRecord::color3);
    r.Field("size3",       &RecommendRecord::size3);
    r.Field("title4",      &RecommendRecord::title4);
    r.Field("posX4",       &RecommendRecord::posX4);
    r.Field("posY4",       &RecommendRecord::posY4);
    r.Field("color4",      &RecommendRecord::color4);
    r.Field("size4",       &RecommendRecord::size4);
    r.Field("nextPromo",   &RecommendRecord::nextPromo);
    r.Field("userType1",   &RecommendRecord::userType1);
    r.Field("userType2",   &RecommendRecord::userType2);
    r.Field("lifeTime",    &RecommendRecord::lifeTime);
    r.Field("alertTime",   &RecommendRecord::alertTime);
    r.Field("delayTime",   &RecommendRecord::delayTime);
}

void ConfigRecommend::OnDataLoaded() {
    // Developer cheats shorten every pause between offers to one second, so offers can be walked through.
    const KelSystem* system = KelSystem::instance.get();
    // Both the cheat flag and a development build are required, and a system that does not exist
    // yet counts as no cheats. A delayTime of 3600 then becomes 1 in the loaded rows, while
    // lifeTime and alertTime keep their values. ConfigPromos has its own OnDataLoaded and does not
    // shorten its pauses.
    if (system && system->isUseCheat && dg::Build::IsDevelopment())
        for (const auto& record : records()) record->delayTime = 1;
    RebuildIndexField<std::int32_t>("id");
}

} // namespace KelProject
