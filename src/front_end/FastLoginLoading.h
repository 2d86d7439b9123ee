#pragma once
// The developer start: loads everything a battle needs without the city map and enters the battle state. It is
// no battle loader: its last step is not held and it raises no battle end. A battle that cannot run (as a battle
// loader checks it) sends the game to the map instead.
#include "front_end/Loading.h"

namespace KelProject {

class FastLoginLoading : public Loading {
public:
    explicit FastLoginLoading(LoadingManager& manager) : Loading(manager) {}

    void Update(std::int32_t step) override;

private:
    // The battle scene turned out unable to run (checked the step after its load); the steps stop there.
    bool gaveUp_ = false;
};

} // namespace KelProject
