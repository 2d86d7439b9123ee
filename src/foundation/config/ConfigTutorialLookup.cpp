/*
 * Finds tutorial rows through either index, and finds the step that ends phase one by a scan whose
 * result is kept in stepEndPhase1.
 */
#include "foundation/config/ConfigTutorial.h"

#include "foundation/config/ConfigIndexLookup.h"

namespace KelProject {

ConfigTutorial::RecordPtr ConfigTutorial::GetConfigByIdControl(std::int32_t idControl) const {
    return FindByIndexOrNull<std::uint8_t>(*this, "idControl", idControl);
}

ConfigTutorial::RecordPtr ConfigTutorial::GetConfigByStep(std::int32_t step) const {
    return FindByIndexOrNull<std::uint8_t>(*this, "step", step);
}

int ConfigTutorial::GetEndTutoPhaseONE() {
    if (stepEndPhase1 != 0) return stepEndPhase1;
    for (const RecordPtr& row : records()) {
        if (row->des.find("EndPhaseONE") != std::string::npos) {
            // Zero also means not found yet, so a match at step 0 is returned but searched for
            // again on the next call.
            stepEndPhase1 = row->step;
            return stepEndPhase1;
        }
    }
    // With 12 rows and no match this gives 13, and stepEndPhase1 stays 0.
    return GetEndTuto();
}

} // namespace KelProject
