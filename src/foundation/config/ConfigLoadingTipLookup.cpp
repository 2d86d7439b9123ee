/*
 * Picks the loading tip to show. GetRecord hands trials to GetRecordForGunTrial; otherwise it goes
 * through the unseen tips, remembering them in view, and then chooses by weight.
 */
#include "foundation/config/ConfigLoadingTip.h"

#include <algorithm>

#include "engine/util/Random.h"
#include "foundation/config/ConfigIndexLookup.h"
#include "foundation/config/ConfigManager.h"
#include "game/KelSystem.h"
#include "game/UserData.h"

namespace KelProject {

ConfigLoadingTip::RecordPtr ConfigLoadingTip::GetConfigLoadingTipByID(std::int32_t ID) const {
    return FindByIndexOrNull<std::uint8_t>(*this, "ID", ID);
}

ConfigLoadingTip::RecordPtr ConfigLoadingTip::GetRecord() {
    if (KelSystem::MissionTypeNow() == MissionType::Trial) return GetRecordForGunTrial();
    // Drawn before the unseen tips are tried, so a call that returns one still advances the shared
    // generator; moving it would shift later draws.
    const int a = dg::Random::Range(0, 100);
    for (const RecordPtr& row : records()) {
        if (std::find(view.begin(), view.end(), row->ID) != view.end()) continue;
        // Noted before returning, so the next call moves on to the following row.
        view.push_back(row->ID);
        return row;
    }
    // With weights 30, 50 and 20, a draw of 30 takes the first tip, 31 the second and 81 the
    // third.
    int sum = 0;
    for (const RecordPtr& row : records()) {
        sum += row->Percent;
        if (sum >= a) return row;
    }
    return nullptr;
}

ConfigLoadingTip::RecordPtr ConfigLoadingTip::GetRecordForGunTrial() const {
    // The trial battles are dormant tables: without them (or the battle) every trial shows the first tip.
    const UserData* data = KelSystem::Profile();
    const auto& battles = ConfigManager::instance().configGunTrainBattle;
    // Either can be null: no profile, or no battle table.
    if (data && battles) {
        if (auto battle = FindByIndexOrNull<std::int32_t>(*battles, "battleInfoID", data->MissionTrialId)) {
            for (const RecordPtr& row : records()) {
                if (row->GunId == battle->suggestGun) return row;
            }
        }
    }
    // front() on an empty list is undefined, hence the test.
    return isEmpty() ? nullptr : records().front();
}

} // namespace KelProject
