/*
 * Ties the campaign's locations to the models on the city table and keeps the table in step with
 * the player's profile. RegisterCurrentCity makes one LocationModelView for each location whose
 * name matches a child of `city`, held both by name and in order. Each frame Update rebuilds them
 * if the generator has changed, recolours each model from its battle value and cooldown, and lets
 * the menu pick a location when none is chosen. Arrival on the map comes as an event, which
 * handles the last battle's outcome and then checks whether the campaign is finished. That result
 * lives in the system's walked_through flag, which the model colours and isEndGame read back.
 */
#include "campaign/CityMapView.h"

#include <algorithm>
#include <cmath>

#include "battle/MapZombieGenerator.h"
#include "battle/MapZombieLocation.h"
#include "battle_view/Effect3DManager.h"
#include "battle_view/VRSoundManager.h"
#include "campaign/GameDialogueController.h"
#include "campaign/GunCraftController.h"
#include "campaign/VRMapMenuController.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Build.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/time/Time.h"
#include "engine/util/Random.h"
#include "foundation/Ease.h"
#include "foundation/KelDefine.h"
#include "foundation/KelUtil.h"
#include "foundation/config/ConfigManager.h"
#include "foundation/config/ConfigUpgradeWeapon.h"
#include "game/GameEvents.h"
#include "game/KelSystem.h"

namespace KelProject {

void CityMapView::Describe(dg::Fields& f) {
    f.Field("gunIcons", &CityMapView::gunIcons);
    f.Field("rotateSpeed", &CityMapView::rotateSpeed);
    f.Field("mapInfoView", &CityMapView::mapInfoView);
    f.Field("city", &CityMapView::city);
    f.Field("hint1", &CityMapView::hint1);
    f.Field("finishedLevelReach", &CityMapView::finishedLevelReach);
    f.Field("lockedEmission", &CityMapView::lockedEmission);
    f.Field("openColor", &CityMapView::openColor);
    f.Field("finishedEmission", &CityMapView::finishedEmission);
    f.Field("highlightEmission", &CityMapView::highlightEmission);
    f.Field("kooldownNormal", &CityMapView::kooldownNormal);
    f.Field("fixTrashWhenStart", &CityMapView::fixTrashWhenStart);
}
DG_REGISTER_COMPONENT(CityMapView);

namespace {

// The three low bits of a battle value, all set.
constexpr std::int32_t kAllFlags = 7;

KelSystem* System() { return KelSystem::instance.get(); }

UserData* Profile() {
    KelSystem* system = System();
    return system && system->userData ? system->userData.get() : nullptr;
}

// The code below reads this value as locked when negative, open but not won at 0, and won above 0.
// Without a profile every location counts as locked.
std::int32_t BattleValue(const MapZombieLocation& l) {
    const UserData* profile = Profile();
    return profile ? profile->getBattleValue(l.id) : -1;
}

std::int64_t Cooldown(const MapZombieLocation& l) {
    const UserData* profile = Profile();
    return profile ? profile->getBattleCoolDown(l.id) : 0;
}

// The sign test is needed because -1 has every bit set: -1 & 7 is 7, so a locked location would
// pass as complete.
bool AllFlags(std::int32_t v) { return v >= 0 && (v & kAllFlags) == kAllFlags; }

void SetShown(dg::GameObject* obj, bool shown) {
    if (obj && obj->activeSelf() != shown) obj->SetActive(shown);
}

// Smoke rises over a location until it is won. A particle system on the model object itself is stopped rather
// than hidden, so that the model stays.
void ShowSmoke(const LocationModelView& model, bool shown) {
    dg::ParticleSystem* smoke = model.smoke.get();
    if (!smoke) return;
    const dg::Renderer* body = model.cacheRenderer.get();
    if (body && body->gameObject() == smoke->gameObject()) {
        if (shown && !smoke->isPlaying()) smoke->Play(true);
        if (!shown && smoke->isPlaying()) smoke->Stop(true, dg::ParticleSystemStopBehavior::StopEmittingAndClear);
        return;
    }
    SetShown(smoke->gameObject(), shown);
}

// Whether the player owns the gun at the highest level its upgrade table lists.
bool OwnedAtTop(std::int32_t gun) {
    const UserData* profile = Profile();
    auto& config = ConfigManager::instance();
    if (!profile || !config.configUpgradeItem) return false;
    auto it = profile->inventory.find(gun);
    // The inventory maps a gun to its level. Equality is required, so a gun at any other level
    // than the table's maximum does not count.
    return it != profile->inventory.end() && it->second == config.configUpgradeItem->GetMaxLevelByIdConfig(gun);
}

// A win at a bridge with the equipped gun at its top level opens the location that drops the next gun on the
// shop's shelf (the gun after that one, when the player already has it at its top level too).
void OpenNextGunLocation(const MapZombieLocation& won) {
    KelSystem* system = System();
    if (!system || won.levelName.find("Bridge") == std::string::npos) return;
    const auto equipped = system->GetCurEquipedGun(0);
    if (!equipped || !OwnedAtTop(equipped->idItem)) return;
    const GunCraftController* shop = GunCraftController::instance();
    if (!shop) return;
    const std::vector<std::int32_t> shelf = shop->ShelfGuns();
    std::int32_t c = equipped->idItem;
    std::int32_t candidate = 0;
    // Follows the shelf from the equipped gun. With shelf 3, 5, 8 and gun 3 equipped, the
    // candidate is 5; if 5 is at its top level, `c` becomes 5 and the next turn gives 8. The walk
    // goes on like this past each topped gun. Writing i + 1 < size keeps an empty shelf from
    // wrapping the unsigned size below zero.
    for (std::size_t i = 0; i + 1 < shelf.size(); ++i) {
        if (shelf[i] != c) continue;
        candidate = shelf[i + 1];
        if (OwnedAtTop(candidate)) c = candidate;
    }
    // The candidate is still 0 when the equipped gun is last on the shelf or not on it.
    if (candidate <= 0 || !shop->InGunDict(candidate) || system->HasGun(candidate)) return;
    const MapZombieGenerator* generator = MapZombieGenerator::instance.get();
    const MapZombieLocation* drop = generator ? generator->FindGunLocation(candidate) : nullptr;
    // Only a locked location is opened; writing 0 over a value above it would erase a win.
    if (!drop || BattleValue(*drop) >= 0) return;
    // userData is not null here, since OwnedAtTop returned true above and that needs a profile.
    system->userData->setBattleValue(drop->id, 0);
    system->SaveGameLocal();
}

} // namespace

// ---- LocationModelView ---------------------------------------------------------------------------------

LocationModelView::LocationModelView(MapZombieLocation* location) : loc(location) {}

void LocationModelView::setHighLight(bool on) {
    if (on == isHighLight) return;
    isHighLight = on;
    CityMapView* view = CityMapView::instance();
    if (!view) return;
    // Switching off empties the card whichever model filled it. When the highlight moves between
    // models, the old one must be switched off before the new one is switched on, or the new card
    // is cleared.
    if (!on) {
        if (MapInfoView* card = view->mapInfoView.get()) card->setLocation(nullptr);
        return;
    }
    if (loc && !loc->isBase()) view->showInfo(this);
}

void LocationModelView::Update() {
    const CityMapView* view = CityMapView::instance();
    const KelSystem* system = System();
    const MapZombieLocation* l = loc.get();
    if (!view || !l || !cacheRenderer) return;
    const std::int32_t v = BattleValue(*l);
    const bool all = AllFlags(v);
    const bool cooling = Cooldown(*l) > 0;
    const auto pulse = [](dg::Color a, dg::Color b) {
        // The phase restarts every second of game time, so all pulsing models beat together. The
        // value is clamped before it blends from a to b as a + (b - a) * s.
        const float s = Ease::easeUpDownSine(std::fmod(dg::Time::time(), 1.f), 0.f, 1.f, 1.f);
        return a + (b + a * -1.f) * std::clamp(s, 0.f, 1.f);
    };
    dg::Color c;
    // The first matching case wins, so the order matters. A locked location ignores highlight and
    // cooldown, and cooldown hides the highlight. With no cooldown, value 3 shows openColor, or
    // highlightEmission when highlighted; value 0 pulses from lockedEmission in both cases; value
    // 7 rests on finishedEmission.
    if (system && system->walked_through && isAllStar) c = view->finishedEmission;
    else if (v < 0) c = view->lockedEmission;
    else if (all && l->isBase()) c = view->finishedEmission;
    else if (cooling) c = all ? view->finishedEmission : view->kooldownNormal;
    else if (isHighLight && v > 0) c = all ? pulse(view->finishedEmission, view->highlightEmission) : view->highlightEmission;
    else if (isHighLight) c = pulse(view->lockedEmission, view->highlightEmission);
    else if (v > 0) c = all ? view->finishedEmission : view->openColor;
    else c = pulse(view->lockedEmission, view->openColor);

    const float dr = c.r - lastColor.r, dg_ = c.g - lastColor.g, db = c.b - lastColor.b, da = c.a - lastColor.a;
    // Compares the squared colour distance, so changes below about 0.00001 are skipped. Models
    // with a steady colour then do not set their property block each frame.
    if (dr * dr + dg_ * dg_ + db * db + da * da < 1e-10f) return;
    if (!materialBlock) materialBlock = std::make_shared<dg::MaterialPropertyBlock>();
    materialBlock->Clear();
    materialBlock->SetColor("_Color", c);
    cacheRenderer->SetPropertyBlock(*materialBlock);
    lastColor = c;
}

// ---- CityMapView: start and registration -----------------------------------------------------------------

void CityMapView::Awake() {
    ManualSingletonMono::Awake();
    // Kept before updateInfoView first changes the scale, as it computes every later size from
    // this one.
    if (mapInfoView) originalScale = mapInfoView->transform()->localScale();
    // Shown from here until the event for the end of loading on the map hides it again.
    SetShown(fixTrashWhenStart.get(), true);
}

void CityMapView::Start() {
    // Makes Update run initItemsOnMap before its normal work.
    itemOnMapInited = false;
    if (KelSystem* system = System(); system && system->eventBus)
        system->eventBus->Register(this, &CityMapView::OnGameEvent);
    // Must come before checkEndScene, which returns at once while there are no models.
    RegisterCurrentCity();
    checkEndScene();
    if (KelSystem* system = System()) system->TrackStepTutorial(KelSystem::StepTutorialDNA::GAME_LOADING_START);
}

void CityMapView::OnDestroy() {
    if (KelSystem* system = System(); system && system->eventBus)
        system->eventBus->Unregister(this, &CityMapView::OnGameEvent);
    ManualSingletonMono::OnDestroy();
}

// Gives the table half a second before a location is picked automatically.
void CityMapView::OnEnable() { delayAutoCheckLocation = 0.5f; }

void CityMapView::updateModel(MapZombieLocation& location) {
    if (!city) return;
    // A location of a city timetable that is not shown has no model on this table.
    if (const MapZombieGenerator* shown = MapZombieGenerator::instance.get()) {
        const auto& levels = shown->levels;
        if (std::none_of(levels.begin(), levels.end(), [&](const auto& l) { return l.get() == &location; })) return;
    }
    const std::string& name = location.gameObject()->name();
    dg::Transform* child = city->Find(name);
    // The name is the only link between location and model: a location with no child of its name
    // in `city` is left without a view.
    if (!child) return;
    auto model = std::make_shared<LocationModelView>(&location);
    model->cacheCol = child->GetComponent<dg::Collider>();
    model->cacheRenderer = child->GetComponent<dg::MeshRenderer>();
    model->materialBlock = std::make_shared<dg::MaterialPropertyBlock>();
    model->smoke = child->GetComponentInChildren<dg::ParticleSystem>(true);
    // The flag is true for a new name. When the name was already there, the view must also be
    // swapped in modelOrder, or the map and the list would hold different views of one model.
    auto [at, fresh] = locationModels.insert_or_assign(name, model);
    (void)at;
    if (fresh) {
        modelOrder.push_back(model);
        return;
    }
    // Replaced in place, so the location keeps its turn in the passes that depend on order, such
    // as the automatic choice.
    for (auto& kept : modelOrder)
        if (kept->loc && kept->loc->gameObject()->name() == name) kept = model;
}

void CityMapView::RegisterCurrentCity() {
    MapZombieGenerator* shown = MapZombieGenerator::instance.get();
    // Recorded even if no model results, because Update compares it with the current generator and
    // would otherwise rebuild every frame.
    registeredCity = shown;
    locationModels.clear();
    modelOrder.clear();
    if (shown) {
        for (const auto& l : shown->levels)
            if (l) updateModel(*l);
        return;
    }
    std::vector<MapZombieLocation*> every;
    for (const auto& [id, l] : MapZombieGenerator::levelsDict)
        if (l) every.push_back(l.get());
    // With no generator every known location is tried, sorted by id so that the order does not
    // hang on the dictionary.
    std::sort(every.begin(), every.end(), [](auto* a, auto* b) { return a->id < b->id; });
    for (MapZombieLocation* l : every) updateModel(*l);
}

std::shared_ptr<LocationModelView> CityMapView::getModel(const std::string& name) const {
    auto it = locationModels.find(name);
    return it == locationModels.end() ? nullptr : it->second;
}

dg::Vector3 CityMapView::getTopPosition(const LocationModelView& view) const {
    dg::Vector3 top;
    if (const dg::Collider* col = view.cacheCol.get()) {
        const auto b = col->bounds();
        // Centre plus half height: a centre at y 1.0 with extent 0.25 gives 1.25, or 1.35 with the
        // gun allowance below. The collider is preferred, then the renderer, then the location's
        // own position.
        top = {b.center.x, b.center.y + b.extents.y, b.center.z};
    } else if (const dg::MeshRenderer* r = view.cacheRenderer.get()) {
        const auto b = r->bounds();
        top = {b.center.x, b.center.y + b.extents.y, b.center.z};
    } else if (view.loc) {
        top = view.loc->transform()->position();
    }
    const KelSystem* system = System();
    if (view.loc && system) {
        // Clears the icon of a gun the battle drops and the player has not got.
        const std::int32_t gun = view.loc->getGunDrop();
        if (gun > 0 && !system->HasGun(gun)) top.y += 0.1f;
    }
    return top;
}

void CityMapView::showInfo(const LocationModelView* view) {
    MapInfoView* card = mapInfoView.get();
    if (!card) return;
    if (!view) {
        card->setLocation(nullptr);
        return;
    }
    card->setLocation(view->loc.get());
    card->transform()->set_position(getTopPosition(*view));
}

// ---- arrival on the map ----------------------------------------------------------------------------------

void CityMapView::OnGameEvent(EventBus::GameEvent& e) {
    if (e.state != EventBus::GameEvent::State::StopLoading || e.scene != SceneID::Map) return;
    if (fixTrashWhenStart && fixTrashWhenStart->activeSelf()) fixTrashWhenStart->SetActive(false);
    // The models are brought up to date first, since checkEndScene at the end of this handler
    // walks them.
    if (registeredCity.get() != MapZombieGenerator::instance.get()) RegisterCurrentCity();
    KelSystem* system = System();
    if (system && system->iBattleResult > 0) {
        if (const MapZombieLocation* last = MapZombieGenerator::GetLevel(system->lastBattlePlayed)) {
            // Any win reaches this block, but the fireworks need a value of exactly 7.
            if (BattleValue(*last) == kAllFlags && city)
                if (dg::Transform* model = city->Find(last->gameObject()->name()))
                    Effect3DManager::SpawnEndGameFireWork(model->position());
            // Runs before checkEndScene so that the pass there reads the profile with the new
            // location already open.
            OpenNextGunLocation(*last);
        }
    }
    if (UserData* profile = Profile()) profile->ResetBattleCooldown();
    updateGunOnMapPos();
    checkEndScene();
}

void CityMapView::checkEndScene() {
    KelSystem* system = System();
    if (modelOrder.empty() || !system) return;
    // Assumed finished until an unwon location that is neither base nor endless says otherwise;
    // those two kinds still smoke but never hold up the end.
    system->walked_through = true;
    bool shortcut = false;
    for (const auto& model : modelOrder) {
        const MapZombieLocation* l = model->loc.get();
        if (!l) continue;
        const std::int32_t v = BattleValue(*l);
        // Developer builds: a secured last location of the first city counts the rest of the pass as won.
        if (dg::Build::IsDevelopment() && l->id == KelDefine::END_LEVEL_ID && v == kAllFlags) {
            // This also overrides a false left by earlier locations in the list, while `shortcut`
            // covers the later ones. Earlier unwon models keep the smoke they were given.
            system->walked_through = true;
            shortcut = true;
        }
        if (v <= 0 && !shortcut) {
            ShowSmoke(*model, true);
            if (!l->isBase() && !l->isEndless()) system->walked_through = false;
        } else {
            ShowSmoke(*model, false);
            // A later location may still turn walked_through false. The marks set by then do no
            // harm, because LocationModelView::Update looks at isAllStar only together with that
            // flag.
            if (system->walked_through) model->isAllStar = AllFlags(v);
        }
    }
    if (!system->walked_through) return;
    if (VRSoundManager* sounds = VRSoundManager::instance()) {
        // playBG does nothing while music is playing, so the old track has to stop before the set
        // is swapped. The sound manager outlives this scene, and so does the swapped set.
        sounds->stopBG();
        sounds->bgClip = sounds->finishedGame;
        sounds->playBG();
    }
}

void CityMapView::ReInitItemsOnMap() {
    itemOnMapInited = false;
    // Opens the gate in initItemsOnMap, which would otherwise return and leave the work to a later
    // frame.
    KelSystem::isDataSync = true;
    initItemsOnMap();
    if (MapInfoView* card = mapInfoView.get()) card->updateView(MapInfoView::FLAG_NAME | MapInfoView::FLAG_STARS);
}

void CityMapView::initItemsOnMap() {
    if (!KelSystem::isDataSync) return;
    itemOnMapInited = true;
    dictGuns.clear();
    updateGunOnMapPos();
}

// ---- the frame -------------------------------------------------------------------------------------------

void CityMapView::Update() {
    // Until the data is in sync this repeats every frame and the rest of Update waits.
    if (!itemOnMapInited) {
        initItemsOnMap();
        return;
    }
    if (registeredCity.get() != MapZombieGenerator::instance.get()) RegisterCurrentCity();
    updateInfoView();
    const float dt = dg::Time::deltaTime();
    if (dg::Transform* icons = gunIcons.get())
        for (std::int32_t i = 0; i < icons->childCount(); ++i) icons->GetChild(i)->Rotate({0.f, rotateSpeed * dt, 0.f});
    for (const auto& model : modelOrder) model->Update();
    // The selection runs every frame once the delay is used up; it returns early as soon as the
    // menu holds a location.
    if (delayAutoCheckLocation > 0.f) delayAutoCheckLocation -= dt;
    else UpdateAutoSelectLocation();
    UpdateNotify();
}

void CityMapView::updateInfoView() {
    MapInfoView* card = mapInfoView.get();
    const dg::Camera* camera = dg::Camera::main();
    if (!card || !camera || !card->gameObject()->activeInHierarchy()) return;
    // The height difference is dropped, so the card turns about the vertical axis only and its
    // size follows the horizontal distance.
    dg::Vector3 u = card->transform()->position() - camera->transform()->position();
    u.y = 0.f;
    const float length = u.magnitude();
    // Guards the division when the camera is straight above or below the card and the length is
    // close to zero.
    card->transform()->set_forward(length > 1e-5f ? u / length : dg::Vector3::zero());
    // Always scaled from the stored original; scaling the current value would make the card grow
    // frame after frame.
    card->transform()->set_localScale(originalScale * (1.f + SCALE_RATIO * length));
}

void CityMapView::UpdateAutoSelectLocation() {
    const KelSystem* system = System();
    if (const GameDialogueController* narrator = GameDialogueController::instance()) {
        if ((system && system->dialogueShowing && !narrator->hints.empty()) || narrator->AnyHintActive()) {
            // Restarted on each frame with a dialogue or hint, so the selection waits half a
            // second after the last one closes.
            delayAutoCheckLocation = 0.5f;
            return;
        }
    }
    VRMapMenuController* menu = VRMapMenuController::instance();
    if (!menu || menu->vrMapMenulocationModel || !system) return;
    // After a lost battle the table returns to the location just played instead of choosing by
    // progress.
    if (system->isGameEnded && system->iBattleResult == 0 && system->lastLocationView) {
        // The models may have been built again since that battle: take this table's model of the location.
        std::shared_ptr<LocationModelView> last = system->lastLocationView;
        if (last->loc)
            if (auto current = getModel(last->loc->gameObject()->name())) last = current;
        menu->ClickLocationModel(last, true);
        return;
    }
    std::shared_ptr<LocationModelView> candidate;
    for (const auto& model : modelOrder) {
        const MapZombieLocation* l = model->loc.get();
        if (!l || BattleValue(*l) < 0 || Cooldown(*l) > 0) continue;
        bool take = !candidate;
        if (!take) {
            const MapZombieLocation& c = *candidate->loc;
            // The lowest battle value wins and a tie keeps the earlier model. An endless candidate
            // is not given up for an ordinary location, whatever the values.
            take = BattleValue(*l) < BattleValue(c) && !(c.isEndless() && !l->isEndless());
        }
        if (!take) continue;
        candidate = model;
        // Called for each improvement, not once at the end: values 3, 0, 1 click the first model
        // and then the second, and the last click stands.
        menu->ClickLocationModel(model, false);
    }
}

void CityMapView::UpdateNotify() {
    dg::TextMesh* notice = finishedLevelReach.get();
    // A transparent notice is idle; giving its colour some alpha is what starts the fade.
    if (!notice || notice->color.a <= 0.f) return;
    const float dt = dg::Time::deltaTime();
    // From full alpha the notice lasts two seconds, and the line below lifts it 0.2 units in that
    // time. Its starting position is not restored here.
    notice->color.a = std::clamp(notice->color.a - 0.5f * dt, 0.f, 1.f);
    notice->transform()->set_position(notice->transform()->position() + dg::Vector3::up() * (0.1f * dt));
    if (const dg::Camera* camera = dg::Camera::main()) KelUtil::FaceObjectTo(*notice->transform(), *camera->transform());
}

// ---- queries ---------------------------------------------------------------------------------------------

std::int32_t CityMapView::CountLocComplete3Skulls() const {
    std::int32_t n = 0;
    // The && binds before +=, so each model adds 0 or 1. These locations are counted by
    // CountLocComplete as well.
    for (const auto& m : modelOrder) n += m->loc && BattleValue(*m->loc) == kAllFlags;
    return n;
}

std::int32_t CityMapView::CountLocComplete() const {
    std::int32_t n = 0;
    for (const auto& m : modelOrder) n += m->loc && BattleValue(*m->loc) > 0;
    return n;
}

std::int32_t CityMapView::CountLocUnlock() const {
    std::int32_t n = 0;
    // Counts only open locations not yet won, so it never overlaps with CountLocComplete.
    for (const auto& m : modelOrder) n += m->loc && BattleValue(*m->loc) == 0;
    return n;
}

bool CityMapView::isEndGame() const {
    const KelSystem* system = System();
    // Returns the outcome of the last checkEndScene; a battle value changed since then is not
    // taken into account.
    return system && system->walked_through;
}

// Ignores both arguments: a draw of 0 gives -1 and any other gives 0, so the result is never
// positive.
std::int32_t CityMapView::ShuffleFunc(std::int32_t, std::int32_t) { return dg::Random::Range(0, 2) == 0 ? -1 : 0; }

// initItemsOnMap empties dictGuns, so look the view up again after ReInitItemsOnMap instead of
// keeping the pointer.
GunModelInfoView* CityMapView::getGunViewById(std::int32_t id) const {
    auto it = dictGuns.find(id);
    return it == dictGuns.end() ? nullptr : it->second.get();
}

} // namespace KelProject
