#pragma once
// The advert mediation of the start-up scene. The game state starts it at creation when the device reports
// internet reachability; the mediation SDK, the advert user data and the segment caps come with the adverts.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace KelProject {

class AdsController : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    // The advert controller of the loaded scenes; null when there is none.
    static AdsController* Find();
    // Starts the mediation and marks the controller initialised.
    void InitSdk();
    // One more battle started from the map; the advert caps between battles count these.
    void IncreasePlayingBattleCounter();

    bool isInit = false; // InitSdk has run
    std::int32_t playingBattleCounter = 0; // battles started this run
};

} // namespace KelProject
