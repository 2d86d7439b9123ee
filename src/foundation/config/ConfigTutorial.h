#pragma once
// Tutorial steps; never loaded.
#include <cstdint>
#include <string>

#include "foundation/config/VorConfigDataTable.h"

namespace KelProject {

// One row of the table.
struct TutorialConfig {
    std::uint8_t step = 0;
    std::uint8_t idControl = 0;
    std::uint8_t useCount = 0;
    std::uint8_t delay = 0;
    std::uint8_t isPause = 0;
    std::uint8_t isShowNext = 0;
    std::string sideText;
    std::string sideFinger;
    std::string sideBtnNext;
    std::uint8_t showNextScene = 0;
    std::uint8_t isWaitSignalNPC = 0;
    std::string stringTip;
    std::string image;
    std::string des;

    static void Describe(VorFramework::RecordLayout<TutorialConfig>& r);
};

class ConfigTutorial : public VorFramework::VorConfigDataTable<TutorialConfig> {
public:
    ConfigTutorial() : VorConfigDataTable("ConfigTutorial") {}

    int stepEndPhase1 = 0; // 0 until found

    const RecordList& GetAllConfig() const { return records(); }
    // Index lookups; null when there is none.
    RecordPtr GetConfigByIdControl(std::int32_t idControl) const;
    RecordPtr GetConfigByStep(std::int32_t step) const;
    // One past the last step: the row count + 1.
    int GetEndTuto() const { return static_cast<int>(count()) + 1; }
    // The step of the first row whose des holds "EndPhaseONE", found once and kept; GetEndTuto() when no row
    // has it (not kept, so a later load can still find it).
    int GetEndTutoPhaseONE();

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
