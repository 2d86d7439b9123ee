#pragma once
// The developer start: loads everything a battle needs without the city map and enters the battle state. It is
// no battle loader: its last step is not held and it raises no battle end.
#include "front_end/Loading.h"

namespace KelProject {

class FastLoginLoading : public Loading {
public:
    explicit FastLoginLoading(LoadingManager& manager) : Loading(manager) {}

    void Update(std::int32_t step) override;
};

} // namespace KelProject
