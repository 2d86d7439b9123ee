// The gun-trial mission rows' debug lines and the battle draw per gun.
#include <limits>

#include "engine/core/Log.h"
#include "engine/platform/Build.h"
#include "engine/util/Random.h"
#include "foundation/config/ConfigGunTrain.h"

namespace KelProject {

void GunTrainMissionConfig::PrintDebug() const {
    if (dg::Build::IsDevelopment()) dg::Debug::Log("GunTrainMissionRecord:\n" + VorFramework::FormatFields(*this));
}

void GunTrainMissionDetailConfig::PrintDebug() const {
    if (dg::Build::IsDevelopment())
        dg::Debug::Log("GunTrainMissionDetailRecord:\n" + VorFramework::FormatFields(*this));
}

std::int32_t ConfigGunTrainMissionDetail::GetTrainMissionByGun(std::int32_t gunid) const {
    for (const RecordPtr& row : records())
        if (row->gunId == gunid) {
            // Both ends are included; at the top of the int range the upper end cannot be excluded-plus-one.
            const std::int32_t end =
                row->battleMax == std::numeric_limits<std::int32_t>::max() ? row->battleMax : row->battleMax + 1;
            return dg::Random::Range(row->battleMin, end);
        }
    return 0;
}

} // namespace KelProject
