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

    RecordPtr GetSkillSpAbEff(std::uint8_t type) const { return FindRecordByIndex<std::uint8_t>("Type", type); }
    // Folder followed directly by the step's cell (steps 1 to 6); "" for a missing type, another step number or
    // an empty cell.
    std::string GetSkillSpAbEff(std::int32_t skillType, std::int32_t step) const;
    const RecordList& GetAllConfig() const { return records(); }

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
