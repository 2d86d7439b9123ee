#pragma once
// The country lookup: started once at creation of the game state, it asks a geo-IP service for the player's
// country and hands the answer to the game state. The request itself comes with the online services; the start
// is noted.
#include "engine/core/Fields.h"
#include "foundation/SingletonMono.h"

namespace KelProject {

class AutoDetectCountry : public SingletonMono<AutoDetectCountry> {
public:
    static void Describe(dg::Fields& f);

    // Notes the start time and starts the lookup.
    void StartGetCountryCode();

    double startTime = -1.0; // real seconds since start-up when the lookup started; -1 before
};

} // namespace KelProject
