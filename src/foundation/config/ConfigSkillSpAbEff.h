#pragma once
// Effect resource names of each skill type for its six steps. Two header lines.
#include <cstdint>
#include <string>

#include "foundation/config/VorConfigDataTable.h"

namespace KelProject {

// One row of the table.
struct SkillSpAbEffConfig {
    std::uint8_t Type = 0; // a Skill_Type value
    std::string Folder;    // resource folder prefix
    std::string Step1;
    std::string Step2;
    std::string Step3;
    std::string Step4;
    std::string Step5;
    std::string Step6;

    static void Describe(VorFramework::RecordLayout<SkillSpAbEffConfig>& r);
};

class ConfigSkillSpAbEff : public VorFramework::VorConfigDataTable<SkillSpAbEffConfig> {
public:
    ConfigSkillSpAbEff() : VorConfigDataTable("ConfigSkillSpAbEff") {}

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
