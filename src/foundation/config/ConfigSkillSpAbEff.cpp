/*
 * Maps the effect table's fields, a folder and six step cells per skill type, and rebuilds the
 * index on Type after a load. Both GetSkillSpAbEff overloads depend on that index, the
 * two-argument one through the other.
 */
#include "foundation/config/ConfigSkillSpAbEff.h"

namespace KelProject {

void SkillSpAbEffConfig::Describe(VorFramework::RecordLayout<SkillSpAbEffConfig>& r) {
    r.Field("Type",   &SkillSpAbEffConfig::Type);
    r.Field("Folder", &SkillSpAbEffConfig::Folder, "");
    r.Field("Step1",  &SkillSpAbEffConfig::Step1,  "");
    r.Field("Step2",  &SkillSpAbEffConfig::Step2,  "");
    r.Field("Step3",  &SkillSpAbEffConfig::Step3,  "");
    r.Field("Step4",  &SkillSpAbEffConfig::Step4,  "");
    r.Field("Step5",  &SkillSpAbEffConfig::Step5,  "");
    r.Field("Step6",  &SkillSpAbEffConfig::Step6,  "");
    r.HeaderLines(2);
}

void ConfigSkillSpAbEff::OnDataLoaded() {
    RebuildIndexField<std::uint8_t>("Type");
}

} // namespace KelProject
