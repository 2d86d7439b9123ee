#include "zombie_body/ZombieModelData.h"

namespace KelProject {

std::set<ZombieModel>& ZombieModelData::models() {
    static std::set<ZombieModel> prepared;
    return prepared;
}

bool& ZombieModelData::materialReady() {
    static bool ready = false;
    return ready;
}

void ZombieModelData::Init() {
    models().clear();
    materialReady() = false;
}

int& ZombiePartModelData::loads() {
    static int count = 0;
    return count;
}

} // namespace KelProject
