#pragma once
// The advert mediation of the start-up scene. The game state starts it at creation when the device reports
// internet reachability; the mediation SDK, the advert user data and the segment caps come with the adverts.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace KelProject {

// Reward kinds of a rewarded video.
enum class TypeADS : std::int32_t {
    UNKNOWN = 0, ADS_GOLD = 1, ADS_CASH = 2, ADS_REWARD_CASH_X2 = 3, ADS_GRENADE = 4, ADS_MEKIT = 5, TOTAL = 6,
};

class AdsController : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    // The advert controller of the loaded scenes; null when there is none.
    static AdsController* Find();
    // Starts the mediation and marks the controller initialised.
    void InitSdk();
    // One more battle started from the map; the advert caps between battles count these.
    void IncreasePlayingBattleCounter();

    // Asks for a rewarded video for a reward kind. The mediation is not built, so no video plays and its reward
    // never comes; the request is kept for the record.
    void ShowRewardedVideoButtonClicked(TypeADS type) { lastRewardedRequest = type; }

    bool isInit = false; // InitSdk has run
    std::int32_t playingBattleCounter = 0; // battles started this run
    TypeADS lastRewardedRequest = TypeADS::UNKNOWN;
};

} // namespace KelProject
