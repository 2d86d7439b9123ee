#include "battle/GameplayEvent.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <unordered_map>

#include "battle/ControlDynamicObject.h"
#include "battle/ObjWindow.h"
#include "battle/ControlEffectObject.h"
#include "battle/FastCollider.h"
#include "battle/Gameplay.h"
#include "battle/GunController.h"
#include "battle/PlayerController.h"
#include "battle_view/ShotEffects.h"
#include "battle_view/SoundManager.h"
#include "battle_view/VRSoundManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/util/Numbers.h"
#include "engine/util/Random.h"
#include "foundation/KelUtil.h"
#include "front_end/OvrRaycastSystem.h"
#include "game/DataPlayerDefault.h"
#include "game/EconomyTables.h"
#include "engine/platform/Build.h"
#include "foundation/CDebug.h"
#include "game/KelSystem.h"
#include "zombies/ZombieBase.h"
#include "zombies/ZombieBosses.h"
#include "zombies/kinds/OBThrowByZombie.h"

namespace KelProject {

using dg::Vector3;

// The quoted names stand apart from the C++ identifiers: renaming a member here leaves its
// registered name as it was until the string is changed too.
void GameplayEvent::Describe(dg::Fields& f) {
    f.Field("minRandRadius",        &GameplayEvent::minRandRadius)
     .Field("minLengthEff",         &GameplayEvent::minLengthEff)
     .Field("countFrameCheckSkill", &GameplayEvent::countFrameCheckSkill)
     .Message("UseFireSpAb",            &GameplayEvent::UseFireSpAb)
     .Message("UseNovaSpAb",            &GameplayEvent::UseNovaSpAb)
     .Message("UseLightningSpAb",       &GameplayEvent::UseLightningSpAb)
     .Message("StopGunAnimation",       &GameplayEvent::StopGunAnimation)
     .Message("SimulateFireBtnOnClick", &GameplayEvent::SimulateFireBtnOnClick)
     .Message("MoveToNextStand",        &GameplayEvent::MoveToNextStand)
     .Message("SwitchBtnFor360Map",     &GameplayEvent::SwitchBtnFor360Map)
     .Message("SwitchBtnFor360MapV2",   &GameplayEvent::SwitchBtnFor360MapV2);
}
DG_REGISTER_COMPONENT(GameplayEvent);

namespace {

// Measured from the camera. The line itself is one unit longer, because RaycastLine sets its start
// one unit behind the camera.
constexpr float kRayLength = 100.f;
// Counted in listPlayEff, which is cleared for each shot and, for a shotgun, again for each
// pellet.
constexpr std::int32_t kMaxHitEffectsPerZombie = 3;
constexpr float kSpreadDecaySeconds = 0.1f;
// This and the next number are compared with the gun's idItem, not with its gunType.
constexpr std::int32_t kNoTrailGun = 5;
constexpr std::int32_t kSmokeTrailGun = 15;

// What an object a bullet met holds for it, each the first live component of its type there (GetComponent's
// answer), found once and kept while the object's component list stays as it was: its length and its last
// component's instance id, since components are appended at the end with ever larger ids and a removal shortens
// the list, so any change of the list changes the pair. A kept component that died since (still listed until the
// frame's end) sends the search round again, as GetComponent passes over dead ones. Pointers are read only while
// the list stands, which keeps its components alive. The last component's id also tells a new object at a freed
// one's address apart: every object has its transform, and a component belongs to one object.
struct Receivers {
    std::size_t count = 0;
    std::int64_t last = 0;
    ZombiePartDetectOnHit* detector = nullptr;
    ControlDynamicObject* breakable = nullptr;
    ControlEffectObject* surface = nullptr;
    ObjWindow* window = nullptr;
};

// Main thread only, like the shots; dropped whole when it grows past what a scene's struck objects need.
std::unordered_map<const dg::GameObject*, Receivers> receivers;
constexpr std::size_t kMaxKeptReceivers = 4096;

bool LiveOrNone(const dg::Object* o) { return !o || o->IsAlive(); }

const Receivers& ReceiversOf(const dg::GameObject& go) {
    const auto& list = go.components();
    const std::int64_t last = list.empty() ? 0 : list.back()->GetInstanceID();
    auto it = receivers.find(&go);
    if (it != receivers.end()) {
        const Receivers& r = it->second;
        if (r.count == list.size() && r.last == last && LiveOrNone(r.detector) &&
            LiveOrNone(r.breakable) && LiveOrNone(r.surface) && LiveOrNone(r.window))
            return r;
    } else {
        if (receivers.size() >= kMaxKeptReceivers) receivers.clear();
        it = receivers.emplace(&go, Receivers{}).first;
    }
    Receivers& r = it->second;
    r.count = list.size();
    r.last = last;
    r.detector = go.GetComponent<ZombiePartDetectOnHit>();
    r.breakable = go.GetComponent<ControlDynamicObject>();
    r.surface = go.GetComponent<ControlEffectObject>();
    r.window = go.GetComponent<ObjWindow>();
    return r;
}

} // namespace

// ---- start -------------------------------------------------------------------------------------------------

void GameplayEvent::Awake() {
    // Start registers again, which covers a KelSystem that did not exist yet at this point.
    if (KelSystem* system = KelSystem::instance.get()) system->mainUIEvent = this;
}

void GameplayEvent::Start() {
    KelSystem* system = KelSystem::instance.get();
    if (!system) return;
    system->mainUIEvent = this;
    player = system->player;
    // Holds the first slot's gun only until the first shot, when FireDoneEvent replaces it with
    // the row of the gun in hand. It stays null without user data.
    gunConfigCur = system->userData ? system->GetCurEquipedGun(DataPlayerDefault::Default_SlotEqui1) : nullptr;
    headParts.clear();
    listTarget.clear();
    pointHitFast.clear();
    countingTimeGift = true;
    lenghtTest = 30.f;
    // The longer reach needs both a long-range map and a gun other than items 5 and 16; for
    // example item 7 gets 55 there, while item 5 keeps 30.
    if (system->IsPlayLongRangeMap() && gunConfigCur && gunConfigCur->idItem != 5 && gunConfigCur->idItem != 16)
        lenghtTest = 55.f;
}

void GameplayEvent::OnDestroy() {
    // The spread tween's getter and setter capture this, so it must not outlive the component.
    tweenerMin_.Kill();
    KelSystem* system = KelSystem::instance.get();
    // Clears the link only while it still points here, so another GameplayEvent that has
    // registered since keeps its place.
    if (system && system->mainUIEvent.get() == this) system->mainUIEvent.reset();
}

// ---- the gun in hand and the pointer ---------------------------------------------------------------------

namespace {

// Null when the system, the player or the gun is missing, so callers have to test the result.
GunController* Rig() {
    KelSystem* system = KelSystem::instance.get();
    PlayerController* p = system ? system->player.get() : nullptr;
    return p ? p->gun.get() : nullptr;
}

} // namespace

// Looks up the row by gun id and level on each call, so a change of gun or level shows at the next
// shot. A rig without a matching row gets the default gun.
std::shared_ptr<UpgradeWeaponRecord> GameplayEvent::GunInHand() {
    if (const GunController* rig = Rig()) {
        if (auto row = EconomyTables::UpgradeRow(rig->gunID, rig->level)) return row;
    }
    return KelSystem::GetDefaultGun();
}

std::int32_t GameplayEvent::GunDamage() {
    const auto gun = GunInHand();
    return gun ? gun->damage : 0;
}

// Falls back from the rig to the camera, then to the origin.
Vector3 GameplayEvent::MuzzlePosition() {
    if (const GunController* rig = Rig()) return rig->transform()->position();
    if (const dg::Camera* cam = dg::Camera::main()) return cam->transform()->position();
    return Vector3();
}

// The shot runs from the camera through the aim point, not along the pointer's own ray. With the
// camera at the origin and the aim straight along z, it goes from (0, 0, -1) to (0, 0, 100).
// Without a main camera both ends are zero.
std::pair<Vector3, Vector3> GameplayEvent::RaycastLine() {
    const dg::Camera* cam = dg::Camera::main();
    if (!cam) return {Vector3(), Vector3()};
    const Vector3 start = cam->transform()->position();
    // The pointer's aim point as the pointer system places it; the camera's forward without one.
    Vector3 aim = start + cam->transform()->forward();
    // The scene search is repeated on later shots only while no live pointer is held.
    if (!pointer_) pointer_ = dg::FindObjectOfType<OvrRaycastSystem>();
    // Here speed serves as the distance from the pointer's source to the aim point.
    if (const OvrRaycastSystem* pointer = pointer_.get(); pointer && pointer->source)
        aim = pointer->source->position() + (pointer->direction * Vector3::forward()) * pointer->speed;
    const Vector3 dir = Vector3::Normalize(aim - start);
    return {start - dir, start + dir * kRayLength};
}

void GameplayEvent::TakePlayer() {
    // The battle scene starts before the player it brings out: the player is taken when it has come.
    if (player) return;
    if (KelSystem* system = KelSystem::instance.get()) player = system->player;
}

// ---- dispatch ----------------------------------------------------------------------------------------------

void GameplayEvent::FireDoneEvent() {
    Gameplay* battle = Gameplay::Find();
    if (battle) {
        // Reset before any damage is dealt, so kills and head shots left from the previous shot
        // are not counted into this one.
        battle->set_CountZBDeadAtOneShot(0);
        battle->set_CountZBHeadShotAtOneShot(0);
    }
    GunController* rig = Rig();
    if (battle && rig) {
        auto& fired = battle->listGunFireInBattle;
        // Each gun id is listed once per battle, however often the gun fires.
        if (std::find(fired.begin(), fired.end(), rig->gunID) == fired.end()) fired.push_back(rig->gunID);
    }
    gunConfigCur = GunInHand();
    // Without a gun row the shot ends here: no event is posted, no ammunition is counted and
    // IsShoted is not set. Past this test the firing methods dereference gunConfigCur without
    // checking it.
    if (!gunConfigCur) return;
    TakePlayer();
    if (KelSystem* system = KelSystem::instance.get(); system && system->eventBus) system->eventBus->Post(shotEvent_);
    if (battle) battle->numberOfShootedAmmo = dg::SatAdd(battle->numberOfShootedAmmo, 1);
    ++shotsResolved;
    // Development builds only: a player's build must not format a line for every shot.
    if (dg::Build::IsDevelopment())
        CDebug::Log("Shot resolved: " + std::to_string(shotsResolved) + ", gun " + std::to_string(gunConfigCur->idItem));

    // Spread: the rig's spread grows with its firing; the draw never falls below the last shot's until the
    // decay has brought the floor back to 0.
    const float curRadius = 0.f;
    const float r = dg::Random::Range(minRandRadius, std::max(minRandRadius, curRadius));
    const float a = dg::Random::Range(0.f, 2.f * dg::Mathf::PI);
    randomRadius = r;
    minRandRadius = r;
    // The running decay has to stop first, or two tweens would write minRandRadius at once. The
    // new one falls linearly: a floor of 2 is at 1 after 0.05 seconds and at 0 after 0.1.
    tweenerMin_.Kill();
    if (r > 0.f) {
        tweenerMin_ = dg::Tweens::To([this] { return minRandRadius; }, [this](float v) { minRandRadius = v; }, 0.f,
                                     kSpreadDecaySeconds)
                          .SetEase(dg::Ease::Linear)
                          .SetTarget(this);
    }

    auto [start, end] = RaycastLine();
    if (r > 0.f) {
        const dg::Quaternion facing = player ? player->transform()->rotation() : dg::Quaternion::identity();
        // Moves the end point by r in the plane across the player's facing; an angle a of 0 moves
        // it straight up by r.
        end = end + facing * (Vector3(std::sin(a), std::cos(a), 0.f) * r);
    }
    // Cleared once per shot, so it remembers the roots already struck for the whole of a
    // penetrating shot.
    listZBOBHitted.clear();

    const auto type = static_cast<GunType>(gunConfigCur->gunType);
    // The auto-aim branch leaves listPlayEff and bulletHits as they are; the other types start
    // with both empty, because ApplyHits deals everything it finds in bulletHits.
    if (type == GunType::AutoAim) {
        FireDoneAutoAim(start, end);
    } else {
        listPlayEff.clear();
        bulletHits.clear();
        switch (type) {
        case GunType::ShotGun: FireDoneShotgun(start, end); break;
        case GunType::MiniGrenades: FireDoneMiniGrenades(start, end); break;
        case GunType::Lightning: FireDoneLighting(start, end, type); break;
        case GunType::ShockWave: FireDoneShockWave(start, end, type); break;
        case GunType::Flame: FireDoneFlame(start, end, type); break;
        default: FireDoneNormal(start, end, type); break; // Unknown, Normal, MiniGun and any newer number
        }
    }
    if (battle) battle->IsShoted = true;
}

// Picks a point on a disc around toPoint, where angle is the cone's half angle: at a length of
// 100, 45 degrees gives a radius of 100. An angle of 0 gives radius 0 and returns toPoint
// unchanged.
Vector3 GameplayEvent::RandomPoint(Vector3 fromPoint, Vector3 toPoint, float angle) {
    const Vector3 v = fromPoint - toPoint;
    const float len = v.magnitude();
    const float R = len * std::tan(angle * dg::Mathf::Deg2Rad);
    // A spread angle of 90 degrees or more (or a broken one) has no cone: the aim point itself.
    if (!std::isfinite(R) || R <= 0.f) return toPoint;
    // Drawn evenly over the radius, not over the area, so shots gather at the centre: half of them
    // fall within half the radius, a quarter of the disc.
    const float rho = dg::Random::Range(0.f, R);
    const float phi = dg::Random::Range(0.f, 360.f);
    // A length of exactly 0 has already returned above, since R is 0 there; this keeps tiny
    // lengths from being divided by.
    const Vector3 axis = len < 0.00001f ? Vector3() : v / len;
    const Vector3 w = KelUtil::GetOrthogonalVector(v);
    return toPoint + (dg::Quaternion::AngleAxis(phi, axis) * w) * rho;
}

// ---- bullets and pellets -----------------------------------------------------------------------------------

ZombiePartDetectOnHit* GameplayEvent::DetectorOf(const BulletHit& h) {
    const dg::Transform* object = h.hitObject.get();
    if (!object) return nullptr;
    // The shape's detector, while it lives on the hit object: the first live detector there (components are
    // only ever appended).
    if (ZombiePartDetectOnHit* d = h.detector.get(); d && d->gameObject() == object->gameObject()) return d;
    return ReceiversOf(*object->gameObject()).detector;
}

// Works in two passes: the first collects candidates into raycastHits with castRadius, the second
// narrows them to parts with partRadius and the penetration limit and writes bulletHits. ApplyHits
// reads that member, so it must follow before another cast.
bool GameplayEvent::CastHits(Vector3 from, Vector3 to, float castRadius, float partRadius, std::int32_t limit,
                             bool armorPiercing) {
    KelUtil::GetZombieColForGun(from, to, castRadius, raycastHits);
    return KelUtil::GetZombiePartColForGun(from, to, raycastHits, partRadius, limit, armorPiercing, bulletHits);
}

// A null struck list lets one zombie take several hits. All hits of one call share the same order,
// which DrawBullet uses as the trail's index.
void GameplayEvent::ApplyHits(GunType gunType, Vector3 from, Vector3 to, std::vector<dg::Ref<dg::GameObject>>* struck,
                              float trailSize, std::int32_t order) {
    const float length = Vector3::Distance(to, from);
    // The loop holds references into bulletHits, so nothing called from it may add to or clear
    // that list.
    for (const BulletHit& h : bulletHits) {
        if (!h.hitObject) continue;
        if (ZombiePartDetectOnHit* detector = DetectorOf(h))
            BulletHitZombie(gunType, detector, h.hitPosition, to, from, struck, trailSize, order);
        else
            BulletFreeHit(h, gunType, trailSize, length, order);
    }
}

void GameplayEvent::FireDoneNormal(Vector3 fromPoint, Vector3 toPoint, GunType gunType) {
    if (player) player->lastAct = LastAction::FireNormal;
    const UpgradeWeaponRecord& gun = *gunConfigCur;
    const Vector3 to = RandomPoint(fromPoint, toPoint, gun.angle);
    // During pow the bullet passes through without a practical limit.
    const std::int32_t limit = player && player->pow ? INT32_MAX : gun.penetrateLimit;
    // The same radius finds the candidates and the parts here, unlike the shotgun. A miss leaves
    // no trail.
    if (!CastHits(fromPoint, to, gun.radiusCast, gun.radiusCast, limit, gun.armorPiercing)) return;
    // With listZBOBHitted each zombie root is struck once, by whichever of its parts comes first
    // in bulletHits.
    ApplyHits(gunType, fromPoint, to, &listZBOBHitted, gun.trailSize, 0);
}

void GameplayEvent::FireDoneShotgun(Vector3 fromPoint, Vector3 toPoint) {
    if (player) player->lastAct = LastAction::FireShotGun;
    const UpgradeWeaponRecord& gun = *gunConfigCur;
    const std::int32_t limit = player && player->pow ? INT32_MAX : gun.penetrateLimit;
    for (std::int32_t k = 0; k < gun.bulletCount; ++k) {
        // Cleared for each pellet, so the blood limit starts afresh and the hits of the pellet
        // before are not dealt again.
        listPlayEff.clear();
        bulletHits.clear();
        // The first pellet flies exactly to the aim point and the rest scatter: of 8 pellets, 7
        // are random.
        const Vector3 to = k == 0 ? toPoint : RandomPoint(fromPoint, toPoint, gun.angle);
        // A thin ray finds a pellet's candidates; no struck list: a pellet may take several parts of one zombie,
        // and pellets share zombies.
        if (CastHits(fromPoint, to, 0.f, gun.radiusCast, limit, gun.armorPiercing))
            ApplyHits(GunType::ShotGun, fromPoint, to, nullptr, gun.trailSize, k);
    }
}

// ---- hits --------------------------------------------------------------------------------------------------

void GameplayEvent::BulletHitZombie(GunType gunType, ZombiePartDetectOnHit* detector, Vector3 pointHitFast,
                                    Vector3 toPoint, Vector3 fromPoint,
                                    std::vector<dg::Ref<dg::GameObject>>* struck, float trailSize,
                                    std::int32_t order) {
    if (!detector) return;
    // A breakable scene object's part: the object takes the hit (a homing bullet draws no trail of its own).
    if (detector->part == ZombiePart::Enviroment) {
        // An environment part without this component goes on below like any other part.
        if (auto* object = detector->GetComponent<ControlDynamicObject>()) {
            object->BeHit(pointHitFast, gunType);
            if (gunType != GunType::AutoAim) DrawBullet(pointHitFast, trailSize, order);
            return;
        }
    }
    ZombieBase* zombie = detector->zombie();
    dg::GameObject* root = detector->zombieRoot.get();
    // A thrown stone takes its hit through a receiver of its own (it comes with the zombies' thrown objects);
    // a part without its receiver goes on as a part of no zombie: struck once, a trail, no damage.
    if (struck && root) {
        const bool already = std::any_of(struck->begin(), struck->end(),
                                         [root](const dg::Ref<dg::GameObject>& r) { return r.get() == root; });
        // A repeated hit ends without damage, blood or a trail.
        if (already) return;
        struck->emplace_back(root);
    }
    // A zombie that is already dead takes no damage and makes no hit sound, but still bleeds and
    // stops a trail below.
    if (zombie && !zombie->isDeadAlready) {
        VRSoundManager* sounds = VRSoundManager::instance();
        // Trolls are the exception: a grenade bullet damages them directly, through the other
        // branch.
        if (gunType == GunType::MiniGrenades && !dynamic_cast<ZombieTroll*>(zombie)) {
            // The grenade's blast deals the damage; the bullet only sounds.
            if (sounds) sounds->playRandomShot(detector, pointHitFast.x, pointHitFast.y, pointHitFast.z);
        } else {
            const bool shotgun = gunType == GunType::ShotGun;
            const std::int32_t damage = gunConfigCur ? gunConfigCur->damage : GunDamage();
            if (detector->BeHit(pointHitFast, toPoint - fromPoint, damage, shotgun)) {
                if (sounds) sounds->playRandomShot(detector, pointHitFast.x, pointHitFast.y, pointHitFast.z);
            } else {
                // The part refused the damage: the hit gets a sound and a trail but no blood. With
                // a struck list the root is already recorded, so the zombie's other parts cannot
                // take this bullet either.
                ++protectedHits;
                if (SoundManager* s = SoundManager::IsInstanceValid() ? SoundManager::instance() : nullptr)
                    s->PlayAudio2D(KelUtil::GetPathEffByID(EffectID::TrollProtected), 0.f, 0.25f, 0.f);
                if (trailSize != 0.f) DrawBullet(pointHitFast, trailSize, order);
                return;
            }
        }
    }
    // The first hit on a root adds an entry with 1, the next two raise it to 3, and a fourth draws
    // no blood. Auto-aim and grenade bullets do not open an entry here.
    if (zombie && root) {
        const std::int64_t key = root->GetInstanceID();
        auto entry = std::find_if(listPlayEff.begin(), listPlayEff.end(),
                                  [key](const std::pair<std::int64_t, std::int32_t>& e) { return e.first == key; });
        if (entry != listPlayEff.end()) {
            if (entry->second < kMaxHitEffectsPerZombie) {
                ++effectsQueued;
                ShotEffects::Get()->Blood(pointHitFast, fromPoint);
                ++entry->second;
            }
        } else if (gunType != GunType::AutoAim && gunType != GunType::MiniGrenades) {
            ++effectsQueued;
            ShotEffects::Get()->Blood(pointHitFast, fromPoint);
            listPlayEff.emplace_back(key, 1);
        }
    }
    if (trailSize != 0.f) DrawBullet(pointHitFast, trailSize, order);
}

void GameplayEvent::BulletFreeHit(const BulletHit& bulletHit, GunType gunType, float trailSize, float raycastLength,
                                  std::int32_t order) {
    // Breakable objects and impact surfaces are the world objects that take a bullet (the first of them on the
    // object), and a window shatters; anything else takes nothing and gets no trail. Lucky gifts come with the
    // gifts.
    const dg::Transform* object = bulletHit.hitObject.get();
    if (!object) return;
    // The search of the object and its parents only while thrown objects exist at all (pooled ones count).
    auto* thrown = OBThrowByZombie::Existing() > 0 ? object->GetComponentInParent<OBThrowByZombie>() : nullptr;
    if (thrown) {
        // A flask, stone or venom ball in flight: its capsule takes the bullet's damage.
        if (!thrown->IsShootable()) return;
        thrown->Behit(bulletHit.hitPosition, gunConfigCur ? gunConfigCur->damage : GunDamage(), false);
        DrawBullet(bulletHit.hitPosition, trailSize, order);
        return;
    }
    const Receivers found = ReceiversOf(*object->gameObject()); // a copy: a hit may strike further objects
    if (auto* breakable = found.breakable) {
        breakable->BeHit(bulletHit.hitPosition, gunType);
    } else if (auto* surface = found.surface) {
        surface->BeHit(bulletHit.hitPosition, gunType, raycastLength);
    } else if (auto* window = found.window) {
        window->BeHit(bulletHit.hitPosition);
    } else {
        return;
    }
    DrawBullet(bulletHit.hitPosition, trailSize, order);
}

// ---- trails ------------------------------------------------------------------------------------------------

void GameplayEvent::DrawBullet(Vector3 pointB, float trailSize, std::int32_t order) {
    // One size serves the whole queue, so the last call before drawing sets it for every waiting
    // trail.
    curSizeTrail = trailSize;
    // An order already in the list moves that trail's end instead of adding one. A bullet through
    // three zombies with order 0 and an empty queue adds a point once and replaces it twice,
    // leaving one trail to the last hit.
    if (order >= 0 && static_cast<std::size_t>(order) < listPointTrail.size()) {
        listPointTrail[static_cast<std::size_t>(order)] = pointB;
        return;
    }
    listPointTrail.push_back(pointB);
    // A point added in frame 100 is drawn by Update in frame 101. Another one added in 101 before
    // Update runs puts the whole queue off to 102.
    frameDrawBullet = dg::Time::frameCount() + 1;
}

void GameplayEvent::Update() {
    if (frameDrawBullet == dg::Time::frameCount()) {
        // Drawing works on the swapped list, and both vectors keep their storage for later shots.
        trailScratch_.swap(listPointTrail);
        for (auto it = trailScratch_.rbegin(); it != trailScratch_.rend(); ++it) DrawBullwtDelay(*it, curSizeTrail);
        trailScratch_.clear();
        // Drops any points queued while the trails were being drawn.
        listPointTrail.clear();
    }
    UpdateKeys(); // after the trails
}

void GameplayEvent::DrawBullwtDelay(Vector3 pointB, float) {
    // Read when the trail is drawn, not when the shot was fired, as is the muzzle position below.
    const std::int32_t id = gunConfigCur ? gunConfigCur->idItem : 0;
    if (id == kNoTrailGun) return;
    // This gun skips the length test. For the others, with a lengthEff of 2 and a minLengthEff of
    // 1, a hit 2.5 from the muzzle leaves 0.5 and draws nothing.
    if (id != kSmokeTrailGun) {
        const float length = Vector3::Distance(MuzzlePosition(), pointB) - lengthEff;
        if (length < minLengthEff) return;
    }
    ++trailsDrawn;
    ShotEffects::Get()->Tracer(MuzzlePosition(), pointB, curSizeTrail,
                               gunConfigCur && gunConfigCur->gunType == static_cast<std::uint8_t>(GunType::MiniGun));
}

} // namespace KelProject
