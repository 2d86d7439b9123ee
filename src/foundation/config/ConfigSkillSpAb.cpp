/*
 * Describes the fields of a skill node row and resets the lookups after a load. The skillId index
 * is rebuilt at once, while dicData is only emptied here and filled again by the next GetFireSpAb
 * call.
 */
#include "foundation/config/ConfigSkillSpAb.h"

namespace KelProject {

void SkillSpAbConfig::Describe(VorFramework::RecordLayout<SkillSpAbConfig>& r) {
    r.Field("skillId",      &SkillSpAbConfig::skillId);
    r.Field("tree",         &SkillSpAbConfig::tree);
    r.Field("branch",       &SkillSpAbConfig::branch);
    r.Field("leaf",         &SkillSpAbConfig::leaf);
    r.Field("level",        &SkillSpAbConfig::level);
    r.Field("totalDam",     &SkillSpAbConfig::totalDam);
    r.Field("areaOfEffect", &SkillSpAbConfig::areaOfEffect);
    r.Field("numChain",     &SkillSpAbConfig::numChain);
    r.Field("timeAlive",    &SkillSpAbConfig::timeAlive);
    r.Field("damPerSecond", &SkillSpAbConfig::damPerSecond);
    r.Field("specialEff",   &SkillSpAbConfig::specialEff);
    r.Field("HP",           &SkillSpAbConfig::HP);
    r.Field("isDefault",    &SkillSpAbConfig::isDefault, 0);
    r.Field("des",          &SkillSpAbConfig::des);
}

void ConfigSkillSpAb::OnDataLoaded() {
    // GetFireSpAb refills only when a key is missing, so a key left here would go on returning its
    // old row.
    dicData.clear(); // holds the previous load's rows
    RebuildIndexField<std::uint8_t>("skillId");
}

} // namespace KelProject
