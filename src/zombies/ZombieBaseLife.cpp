// The zombie's life in battle: set-up from its spawn record, entrance, walk, attack, death and return to the pool.
#include "battle/ZombieSpawned.h"
#include "zombies/ZombieBase.h"

namespace KelProject {

void ZombieBase::Update() {}
void ZombieBase::Init(std::shared_ptr<ZombieSpawned> record, float) {
    zombieInfo = std::move(record);
    initialized = true;
}
bool ZombieBase::StartAction(AppearanceType, dg::Vector3 position, float) {
    transform()->set_position(position);
    state = State::Walking;
    return true;
}
void ZombieBase::startZombieOnMap() { shadowVisible = true; }
void ZombieBase::SetSlowMotion(float factor) { slowMotion = factor; }
bool ZombieBase::isOnAir() const { return false; }
dg::Vector3 ZombieBase::getTopPosition() const { return transform()->position(); }
void ZombieBase::Despawn() { isInPool = true; }
void ZombieBase::BeHit(std::int32_t, ZombiePart, dg::Vector3, dg::Vector3, bool, bool) {}
void ZombieBase::Kill(ZombiePart, Skill_Type) { totalHP = 0; }

} // namespace KelProject
