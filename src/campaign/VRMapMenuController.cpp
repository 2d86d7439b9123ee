/*
 * Turns the city table, tracks the hovered and selected locations and starts battles, driven by
 * Update and by events from the button and game buses. Swipes, drags, inertia and the touchpad all
 * change the profile's mapAngle, which ApplyTableRotation copies onto the table. A click on a
 * location runs from onButtonClicked through onMapIconClick to ClickLocationModel, which selects
 * it, or calls ClickToPlay if it is already selected. The play button, hint and notices read that
 * selection, while selectedTarget holds only the hovered model. Load events hide and show the
 * children, and Update does nothing while they are hidden.
 */
#include "campaign/VRMapMenuController.h"

#include <algorithm>
#include <cmath>

#include "battle/MapZombieGenerator.h"
#include "battle/MapZombieLocation.h"
#include "battle_view/SoundManager.h"
#include "battle_view/VRSoundManager.h"
#include "campaign/CityMapView.h"
#include "campaign/GunCraftController.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/platform/Build.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/util/Text.h"
#include "foundation/KelDefine.h"
#include "foundation/KelUtil.h"
#include "front_end/LocalizationManager.h"
#include "front_end/VRButton.h"
#include "front_end/VRController.h"
#include "front_end/VRInput.h"
#include "game/GameEvents.h"
#include "game/KelSystem.h"
#include "services/AdsController.h"

namespace KelProject {

// The strings are the keys by which authored scene data and button calls find these members, so
// renaming one here needs the same change in the data that uses it.
void VRMapMenuController::Describe(dg::Fields& f) {
    f.Field("cityMapView", &VRMapMenuController::cityMapView);
    f.Field("startTableAngle", &VRMapMenuController::startTableAngle);
    f.Field("bgClip", &VRMapMenuController::bgClip);
    f.Field("btnCheatWin", &VRMapMenuController::btnCheatWin);
    f.Field("btnPlay", &VRMapMenuController::btnPlay);
    f.Field("txtPlay", &VRMapMenuController::txtPlay);
    f.Field("txtReach", &VRMapMenuController::txtReach);
    f.Field("LanguageCheat", &VRMapMenuController::LanguageCheat);
    f.Field("ObjBtnNextMap", &VRMapMenuController::ObjBtnNextMap);
    f.Field("TxtNextMap", &VRMapMenuController::TxtNextMap);
    f.Field("ObjBtnPreMap", &VRMapMenuController::ObjBtnPreMap);
    f.Field("TxtPreMap", &VRMapMenuController::TxtPreMap);
    f.Field("ObjPanelClearPreCity", &VRMapMenuController::ObjPanelClearPreCity);
    f.Field("mapScrollLeft", &VRMapMenuController::mapScrollLeft);
    f.Field("speedMapScroll", &VRMapMenuController::speedMapScroll);
    f.Field("SwipeDuration", &VRMapMenuController::SwipeDuration);
    f.Field("SwipeSpeed", &VRMapMenuController::SwipeSpeed);
    f.Field("curve", &VRMapMenuController::curve);
    f.Field("uiQuit", &VRMapMenuController::uiQuit);
    // The scene's buttons reach these through their authored calls.
    f.Message("ClickToPlay", &VRMapMenuController::ClickToPlay);
    f.Message("OnClickNewMap", &VRMapMenuController::OnClickNewMap);
    f.Message("ControlMapUpdateAuto", &VRMapMenuController::ControlMapUpdateAuto);
    f.Message("CheatWinLoc", &VRMapMenuController::CheatWinLoc);
    f.Message("CashCheat", &VRMapMenuController::CashCheat);
    f.Message("LiveUpCheat", &VRMapMenuController::LiveUpCheat);
    f.Message("CheatLanguage", &VRMapMenuController::CheatLanguage);
}

DG_REGISTER_COMPONENT(VRMapMenuController);

namespace {

using ButtonState = EventBus::ButtonEvent::State;

constexpr std::int32_t kAllFlags = 7;     // won, untouched and cash reached: three skulls
constexpr std::int32_t kDialogueZone1 = 4; // the narrator's dialogue that forces the first gun upgrade
constexpr const char* kResetLabel = "Reset Game";
constexpr const char* kConfirmLabel = "Confirm";

KelSystem* System() { return KelSystem::instance.get(); }

UserData* Profile() {
    KelSystem* system = System();
    return system && system->userData ? system->userData.get() : nullptr;
}

std::string Localized(std::string_view key) {
    const LocalizationManager* texts = LocalizationManager::instance.get();
    return texts ? texts->GetLocalizedValue(key) : std::string();
}

MapZombieLocation* LocationOf(const std::shared_ptr<LocationModelView>& model) {
    return model ? model->loc.get() : nullptr;
}

// Without a profile the result is -1, which callers treat as out of reach; 0 or more means the
// location can be played once its cooldown is over.
std::int32_t BattleValue(std::int32_t id) {
    const UserData* profile = Profile();
    return profile ? profile->getBattleValue(id) : -1;
}

std::int32_t BattleValue(const MapZombieLocation& l) { return BattleValue(l.id); }

// A missing profile reads as no cooldown. That opens nothing, because BattleValue returns -1 in
// the same case and the play checks test both.
std::int64_t Cooldown(const MapZombieLocation& l) {
    const UserData* profile = Profile();
    return profile ? profile->getBattleCoolDown(l.id) : 0;
}

bool DialogueShowing() {
    const KelSystem* system = System();
    return system && system->dialogueShowing;
}

bool ForcedGunStep() {
    const KelSystem* system = System();
    return system && (system->forceUpgradeGun || system->forceBuyGun);
}

// The head-pointing developer path: any location plays. Never in a release build.
bool NewCheat() { return dg::Build::IsDevelopment() && KelSystem::useNewCheat; }

// Update reaches this every frame, so SetActive is called only when the object's own flag differs
// from the wanted state. An empty reference is ignored.
void SetShown(const dg::Ref<dg::GameObject>& obj, bool shown) {
    if (obj && obj->activeSelf() != shown) obj->SetActive(shown);
}

void SetShown(const dg::Ref<dg::Transform>& t, bool shown) {
    if (t && t->gameObject()->activeSelf() != shown) t->gameObject()->SetActive(shown);
}

// The label of a button: the first UI text of its tree, else its first 3D text.
struct Label {
    dg::Text* text = nullptr;
    dg::TextMesh* mesh = nullptr;

    // The searches pass true to take in inactive children too. If neither kind of text is found,
    // both pointers stay null, get returns an empty string and set does nothing.
    explicit Label(dg::GameObject& button) {
        text = button.GetComponentInChildren<dg::Text>(true);
        if (!text) mesh = button.GetComponentInChildren<dg::TextMesh>(true);
    }
    std::string get() const { return text ? text->text : mesh ? mesh->text : std::string(); }
    void set(const std::string& value) const {
        if (text) text->text = value;
        else if (mesh) mesh->text = value;
    }
};

void SetInteractable(dg::GameObject* button, bool on) {
    if (!button) return;
    if (auto* selectable = button->GetComponent<dg::Selectable>()) selectable->interactable = on;
}

void SetAlpha(dg::Text* text, float alpha) {
    if (text) text->color.a = alpha;
}

} // namespace

void VRMapMenuController::Awake() { ManualSingletonMono::Awake(); }

void VRMapMenuController::Start() {
    ApplyTableRotation();
    // The root is kept rather than this object alone, so the whole tree above and below the menu
    // survives a scene change.
    dg::DontDestroyOnLoad(transform()->root()->gameObject());
    if (auto bus = VRButton::eventBus.lock()) bus->Register(this, &VRMapMenuController::onButtonClicked);
    if (KelSystem* system = System(); system && system->eventBus)
        system->eventBus->Register(this, &VRMapMenuController::OnGameEvent);
    cam = dg::Camera::main();
    if (txtPlay) defaultColorTxtPlay = txtPlay->color;
    if (const UserData* profile = Profile()) {
        idLanguageCheat = static_cast<std::int32_t>(profile->LangCurrent);
        if (dg::Build::IsDevelopment() && LanguageCheat) LanguageCheat->text = LanguageName(profile->LangCurrent);
    }
    // Made with the start-up scene: nothing of the map shows before the map has loaded.
    if (dg::SceneManager::GetActiveScene().buildIndex != static_cast<int>(SceneID::Map)) ShowChildren(false);
}

void VRMapMenuController::OnDestroy() {
    // The button bus is held weakly, so one that is already gone is skipped. Both registrations
    // made in Start are undone here so that neither bus keeps calling a destroyed menu.
    if (auto bus = VRButton::eventBus.lock()) bus->Unregister(this, &VRMapMenuController::onButtonClicked);
    if (KelSystem* system = System(); system && system->eventBus)
        system->eventBus->Unregister(this, &VRMapMenuController::OnGameEvent);
    ManualSingletonMono::OnDestroy();
}

void VRMapMenuController::ShowChildren(bool show) {
    if (!show) {
        // A second hide must not rebuild the list. Start may already have hidden the children when
        // StartLoading arrives; by then none of them is active, so clearing and collecting again
        // would leave nothing for the next show to restore.
        if (childrenHidden_) return;
        childrenHidden_ = true;
        hiddenChildren_.clear();
        for (std::int32_t i = 0; i < transform()->childCount(); ++i) {
            dg::GameObject* child = transform()->GetChild(i)->gameObject();
            if (!child->activeSelf()) continue;
            hiddenChildren_.emplace_back(child);
            child->SetActive(false);
        }
        return;
    }
    if (!childrenHidden_) return;
    childrenHidden_ = false;
    // A child destroyed while the menu was hidden leaves an empty reference, which is passed over.
    for (const auto& child : hiddenChildren_)
        if (child) child->SetActive(true);
    hiddenChildren_.clear();
}

void VRMapMenuController::ApplyTableRotation() {
    const UserData* profile = Profile();
    if (!cityMapView || !profile) return;
    cityMapView->transform()->set_localEulerAngles({0.f, profile->mapAngle + startTableAngle, 0.f});
}

// Adds to the angle stored in the profile, then redraws from it, so the turn outlasts the scene's
// own transform. The angle is not wrapped at 360. Rejecting a non-finite step matters because one
// NaN added here would stay in mapAngle for good.
void VRMapMenuController::TurnTable(float degrees) {
    UserData* profile = Profile();
    if (!profile || !std::isfinite(degrees)) return;
    profile->mapAngle += degrees;
    ApplyTableRotation();
}

// ---- drag, inertia, swipes and the touchpad ------------------------------------------------------------

void VRMapMenuController::SetMapScroll(float value, bool endScroll, bool autoScroll) {
    if (endScroll) {
        // A release without movement starts no routine and leaves valueScroll as it is.
        if (value == 0.f || !std::isfinite(value)) return;
        valueScroll = value;
        StartCoroutine(InertiaScroll(autoScroll));
        return;
    }
    // Zeroing the shared value ends running inertia: a waiting routine wakes, computes a zero step
    // and leaves its loop. The drag step below scales with frame time; with speedMapScroll 5,
    // value 10 and a frame of 0.02 s it turns 0.5 * 5 * 10 * 0.02 = 0.5 degrees.
    valueScroll = 0.f;
    // Eased half-way toward the full step.
    TurnTable(0.5f * speedMapScroll * value * dg::Time::deltaTime());
}

dg::Routine VRMapMenuController::InertiaScroll(bool autoScroll) {
    // The direction is kept in a local because valueScroll is made positive to serve as the loop's
    // countdown.
    const bool positive = valueScroll > 0.f;
    valueScroll = std::fabs(valueScroll);
    const float k = autoScroll ? 50.f : 15.f, m = autoScroll ? 0.5f : 1.f, t = autoScroll ? 0.00005f : 0.5f;
    while (valueScroll > 0.f) {
        co_await dg::WaitForSeconds(dg::Time::deltaTime() * 0.5f);
        // The loss per step is proportional at first and then fixed, so the value really reaches
        // zero instead of only nearing it. After a drag, 30 loses 30/15 = 2 and becomes 28; below
        // 15 the fixed minimum of 1 takes over. An automatic scroll from 50 loses 1 at first, and
        // 0.5 per step below 25.
        valueScroll = std::max(valueScroll - std::max(valueScroll / k, m), 0.f);
        TurnTable(t * dg::Time::deltaTime() * speedMapScroll * (positive ? valueScroll : -valueScroll));
    }
}

// Starting from the current angle lets a new swipe replace one still under way without a jump. A
// SwipeDuration of zero leaves the timer at zero, so no turn follows.
void VRMapMenuController::StartSwipe(float target) {
    const UserData* profile = Profile();
    if (!profile) return;
    swipeTimer = SwipeDuration;
    from = profile->mapAngle;
    to = target;
}

void VRMapMenuController::ControlMapUpdate() {
    const KelSystem* system = System();
    if (system && system->hasHandController) {
        const VRController* root = VRController::instance.get();
        if (root && root->InputType == VRInput::InputType::Occulus) {
            const float x = VRInput::TouchPos().x;
            // The middle of the pad, from -0.2 to 0.2, counts as no push, which lets the table
            // coast to rest. Past it the target speed is 40 degrees per second whatever the
            // distance.
            headDrag = x < -0.2f ? -40.f : x > 0.2f ? 40.f : 0.f;
            updateWithFriction(FRICTION);
        }
        // A held controller button pauses a swipe: its timer does not run down, and it resumes
        // from the same point on release.
        if (VRInput::ClickButton()) return;
    }
    UserData* profile = Profile();
    if (swipeTimer > 0.f && profile) {
        swipeTimer = std::max(swipeTimer - dg::Time::deltaTime(), 0.f);
        // Progress runs from 0 to 1 as the timer falls; the max above makes the last frame land
        // exactly on 1. With the default curve, a one-second swipe from 10 to 50 has a = 0.5 at
        // half time, giving 10 + 0.5 * 40 = 30. The clamp below cuts off any overshoot in an
        // authored curve.
        const float a = SwipeDuration > 0.f ? curve.Evaluate((SwipeDuration - swipeTimer) / SwipeDuration) : 1.f;
        const float angle = from + std::clamp(a, 0.f, 1.f) * (to - from);
        // The angle is written outright, not added, so any other turn made during a swipe is
        // overwritten on the swipe's next frame.
        if (std::isfinite(angle)) profile->mapAngle = angle;
        ApplyTableRotation();
    }
}

// Speeds the table up while headDrag is set and slows it by friction once headDrag is zero. At a
// headDrag of 40 the speed grows by 160 degrees per second each second, so it takes about a
// quarter of a second to reach 40. Speeds of 0.75 or less do not turn the table.
void VRMapMenuController::updateWithFriction(float friction) {
    const float dt = dg::Time::deltaTime();
    if (headDrag != 0.f && std::fabs(rotateSpeed) < std::fabs(headDrag)) rotateSpeed += headDrag * dt * 4.f;
    if (std::fabs(rotateSpeed) <= 0.75f) return;
    if (headDrag == 0.f) {
        // One friction factor per started sixtieth of a second.
        float r = dt;
        // A frame of 0.02 s leaves r at about 0.0033 after the first pass, so a second pass runs
        // and a speed of 40 falls to 40 * 0.9 * 0.9 = 32.4. A frame of 0.01 s applies the factor
        // once. Slowing therefore depends roughly on time and not on frame count.
        do {
            r -= DD;
            rotateSpeed *= friction;
        } while (r >= 0.f);
        dTime = r;
        if (std::fabs(rotateSpeed) <= 0.75f) {
            dragging = false;
            // The sign must be read before the speed is zeroed; ControlMapUpdateAuto uses it to
            // keep drifting the way the table last coasted.
            lastDir = rotateSpeed > 0.f ? 1 : -1;
            rotateSpeed = 0.f;
            return;
        }
    }
    TurnTable(rotateSpeed * dt);
}

// Turns at a constant 0.75 degrees per second, the same speed at which friction brings coasting to
// a stop.
void VRMapMenuController::ControlMapUpdateAuto() { TurnTable(static_cast<float>(lastDir) * 0.75f * dg::Time::deltaTime()); }

// ---- the frame -------------------------------------------------------------------------------------------

void VRMapMenuController::Update() {
    // A hidden menu shows nothing: its steps below would bring the play and city buttons back during a load.
    if (childrenHidden_) return;
    // The button is brought back here when a cooldown runs out or a dialogue closes while the
    // location stays selected. Bases are left out, so for them the choice made in
    // ClickLocationModel stands.
    if (MapZombieLocation* l = LocationOf(vrMapMenulocationModel);
        l && BattleValue(*l) >= 0 && Cooldown(*l) <= 0 && !DialogueShowing() && !l->isBase())
        SetShown(btnPlay, true);
    if (DialogueShowing() && btnPlay && btnPlay->activeSelf()) SetShown(btnPlay, false);
    // This comes after the step that shows the play button, so a locked city wins over a playable
    // selection.
    if (cityIsLock) {
        if (cityMapView) SetShown(cityMapView->hint1, false);
        SetShown(btnPlay, false);
    } else if (vrMapMenulocationModel) {
        ShowHintLoc(vrMapMenulocationModel, false);
    }
    ControlMapUpdate();
    CheckShowBtnNewCity();
}

// ---- pointer buttons -------------------------------------------------------------------------------------

void VRMapMenuController::onButtonClicked(EventBus::ButtonEvent& e) {
    const KelSystem* system = System();
    if (system && (system->isShowAds || system->dialogueShowing)) return;
    headDrag = 0.f;
    dg::GameObject* button = e.gameObj.get();
    if (!button) return;
    const std::string& name = button->name();
    const UserData* profile = Profile();
    const float angle = profile ? profile->mapAngle : 0.f;
    if (name == "cityBase") {
        // The swipe's target is relative to the current angle: with SwipeSpeed 40 and the table at
        // 30, it is -10 when mapScrollLeft is set and 70 otherwise.
        if (e.state == ButtonState::Clicked) StartSwipe(mapScrollLeft ? angle - SwipeSpeed : angle + SwipeSpeed);
        return;
    }
    if (name == "Map_ScrollRight" || name == "Map_ScrollLeft") {
        if (e.state == ButtonState::Clicked) StartSwipe(name == "Map_ScrollRight" ? angle + SwipeSpeed : angle - SwipeSpeed);
        else if (e.state == ButtonState::MouseOver)
            if (auto* b = button->GetComponent<VRButton>()) b->set_looking(VRButton::TIME_NORMAL);
        return;
    }
    if (name == "Setting_Reset") {
        const Label label(*button);
        if (e.state == ButtonState::Clicked) {
            // The label itself is the only record of the first click. The first click writes the
            // confirm text, a second click finds it and resets, and moving the pointer away
            // restores the old text and cancels. Both label constants must stay different for this
            // to work.
            if (label.get() == kConfirmLabel) {
                if (GunCraftController* shop = GunCraftController::instance()) shop->equipGun(2);
                else if (KelSystem* s = System()) s->EquipGun(2);
                if (KelSystem* s = System()) s->ResetGame();
                label.set(kResetLabel);
                // Runs after the reset so that the gun on the map is placed from the new state.
                if (cityMapView) cityMapView->updateGunOnMapPos();
            } else {
                label.set(kConfirmLabel);
            }
        } else if (e.state == ButtonState::MouseExit) {
            label.set(kResetLabel);
        }
    }
    if (!cityMapView) return;
    if (auto model = cityMapView->getModel(name)) onMapIconClick(model, e);
}

void VRMapMenuController::onMapIconClick(const std::shared_ptr<LocationModelView>& target, EventBus::ButtonEvent& e) {
    const KelSystem* system = System();
    if (system && system->isShowAds) return;
    switch (e.state) {
    case ButtonState::Clicked:
        ClickLocationModel(target, false);
        return;
    case ButtonState::MouseExit:
        if (selectedTarget) selectedTarget->setHighLight(false);
        selectedTarget = nullptr;
        return;
    case ButtonState::MouseOver: {
        // The hovered model is recorded before the checks below, so MouseExit and
        // CursorControlChanged can clear it even when no highlight was given.
        selectedTarget = target;
        MapZombieLocation* l = LocationOf(target);
        if (!l || !system || !system->CursorControl()) return;
        const std::int32_t v = BattleValue(*l);
        if (l->isBase() && v > 0) return;
        if (!system->hasHandController) {
            // Without a hand controller only a location that can be played now starts the button's
            // look timing; the developer path accepts all of them.
            const bool dwell = NewCheat() || (v >= 0 && Cooldown(*l) <= 0);
            if (dwell && e.gameObj)
                if (auto* b = e.gameObj->GetComponent<VRButton>()) b->set_looking(VRButton::TIME_NORMAL);
        }
        target->setHighLight(true);
        return;
    }
    }
}

// ---- selection and play ----------------------------------------------------------------------------------

void VRMapMenuController::ClickLocationModel(std::shared_ptr<LocationModelView> target, bool retry) {
    MapZombieLocation* l = LocationOf(target);
    KelSystem* system = System();
    if (!l || !system) return;
    const std::int32_t v = BattleValue(*l);
    const bool baseWon = BattleValue(KelDefine::BASE_LEVEL_ID) > 0;
    const bool zone1Talk = system->talkingDialog == kDialogueZone1;
    // During a forced gun step, a won base blocks all locations unless the narrator's zone 1
    // dialogue is the current one; in that dialogue only location 1 can be chosen.
    if (ForcedGunStep() && !zone1Talk && baseWon) return;
    if (ForcedGunStep() && zone1Talk && l->id != 1) return;
    if (cityIsLock) return;
    if (l->id == KelDefine::BASE_LEVEL_ID_City2 && v > 0) return;

    if (dg::Build::IsDevelopment()) SetShown(btnCheatWin, true);
    if (txtReach) txtReach->text = Localized("UI_BUTTON_CASH_RECORD");
    // A second click on the selected model counts as pressing play, with ClickToPlay making its
    // own checks.
    if (target == vrMapMenulocationModel) {
        ClickToPlay();
        return;
    }
    if (vrMapMenulocationModel) vrMapMenulocationModel->setHighLight(false);
    vrMapMenulocationModel = target;
    UpdateBtnPlay(retry);
    // Must be set before ShowHintLoc, which reads it to decide whether to scroll the location into
    // view and clears it when that is done.
    autoViewScroll = true;
    const bool hideHint = l->isBase() && baseWon;
    SetShown(btnPlay, !hideHint);
    ShowHintLoc(target, hideHint);
    if (l->levelName.empty()) {
        if (system->gameMoney() > 0) SetShown(btnPlay, false);
        system->TrackStepTutorial(KelSystem::StepTutorialDNA::SELECT_M1);
    } else if (l->id == 1 || l->id == 2) {
        system->TrackStepTutorial(KelSystem::StepTutorialDNA::SELECT_M2);
    }
    target->setHighLight(true);
    // Stays set after ClickToPlay empties the selection.
    locationModelTracking = target;
}

void VRMapMenuController::UpdateBtnPlay(bool retry) {
    MapZombieLocation* l = LocationOf(vrMapMenulocationModel);
    UserData* profile = Profile();
    if (!l || !profile) return;
    const std::int32_t v = BattleValue(*l);
    // Cooling takes precedence in the label: a location that is cooling down shows that text even
    // if its battle value is negative. The retry flag changes only the wording of a playable
    // location.
    const bool cooling = Cooldown(*l) > 0;
    const bool playable = v >= 0 && !cooling;
    if (txtPlay) {
        if (playable) {
            txtPlay->text = dg::ToUpperAscii(Localized(retry ? "UI_BUTTON_RETRY" : "UI_BUTTON_PLAY"));
            txtPlay->color = defaultColorTxtPlay;
        } else {
            txtPlay->text = Localized(cooling ? "UI_LABEL_COOLING_DOWN" : "UI_LABEL_OUT_OF_REACH");
            txtPlay->color = dg::Color(0.25f, 0.25f, 0.25f, 1.f);
        }
        const float scale = playable ? 1.f : 0.7f;
        txtPlay->transform()->set_localScale({scale, scale, scale});
    }
    SetInteractable(btnPlay.get(), playable);
    if (txtReach) {
        SetAlpha(txtReach.get(), playable ? 1.f : 0.25f);
        txtReach->text = Localized("UI_BUTTON_CASH_RECORD") + " " +
                         KelUtil::GetStringFormatNum(profile->GetReachCashLoc(l->id));
    }
}

// One text object serves all notices, so a new one replaces the last. Nothing is shown without a
// selection, since its top position places the text.
void VRMapMenuController::ShowNotice(const char* text, dg::Color colour) {
    CityMapView* view = cityMapView.get();
    if (!view || !view->finishedLevelReach || !vrMapMenulocationModel) return;
    dg::TextMesh& notice = *view->finishedLevelReach;
    notice.text = text;
    notice.color = colour;
    notice.gameObject()->SetActive(true);
    notice.transform()->set_position(view->getTopPosition(*vrMapMenulocationModel) + dg::Vector3::up() * 0.2f);
}

void VRMapMenuController::ClickToPlay() {
    KelSystem* system = System();
    MapZombieLocation* l = LocationOf(vrMapMenulocationModel);
    if (!system || !system->CursorControl() || !l) return;
    const dg::Vector3 here = transform()->position();
    if (NewCheat() && !system->hasHandController) {
        SetShown(btnPlay, false);
        SetShown(btnCheatWin, false);
        system->CashMultiplier = 1.f;
        system->PlayMap(l->id);
        if (VRSoundManager* sounds = VRSoundManager::instance()) sounds->playEnter(here);
        return;
    }
    const std::int32_t v = BattleValue(*l);
    if (v < 0) return;
    // The mask tests the three flags together and ignores higher bits: a base at 3 can still be
    // played, while one at 7 is refused.
    if (l->isBase() && (v & kAllFlags) == kAllFlags) {
        ShowNotice("Secured!", cityMapView ? cityMapView->finishedEmission : dg::Color::white());
        return;
    }
    if (Cooldown(*l) > 0) {
        ShowNotice("Cooling down!", cityMapView ? cityMapView->openColor : dg::Color::white());
        return;
    }
    if (l->levelName.empty()) {
        system->TrackStepTutorial(KelSystem::StepTutorialDNA::PLAY_M1);
        system->TrackStepTutorial(KelSystem::StepTutorialDNA::LOADING_MISSION_1);
    } else if (l->id == 1 || l->id == 2) {
        system->TrackStepTutorial(KelSystem::StepTutorialDNA::PLAY_M2);
    }
    SetShown(btnPlay, false);
    if (dg::Build::IsDevelopment()) SetShown(btnCheatWin, false);
    system->CashMultiplier = 1.f;
    // Starting a battle ends a forced gun step; left set, these flags would keep
    // ClickLocationModel refusing and the city buttons hidden.
    system->forceUpgradeGun = false;
    system->forceBuyGun = false;
    system->PlayMap(l->id);
    if (VRSoundManager* sounds = VRSoundManager::instance()) sounds->playEnter(here);
    // The model is handed to KelSystem before the selection is emptied below, so it can still be
    // found after the load.
    system->lastLocationView = vrMapMenulocationModel;
    TrackStartMission();
    vrMapMenulocationModel->setHighLight(false);
    selectedTarget = nullptr;
    vrMapMenulocationModel = nullptr;
    if (AdsController* ads = AdsController::Find()) ads->IncreasePlayingBattleCounter();
}

void VRMapMenuController::ShowHintLoc(const std::shared_ptr<LocationModelView>& target, bool hideHint) {
    dg::Transform* hint = cityMapView ? cityMapView->hint1.get() : nullptr;
    if (!target || !hint) return;
    if (hideHint) {
        SetShown(cityMapView->hint1, true);
        autoViewScroll = false;
        return;
    }
    // No hint is placed over a location until location 1 has a value above zero.
    if (BattleValue(1) <= 0) return;
    const dg::MeshRenderer* renderer = target->cacheRenderer.get();
    if (!renderer) return;
    const dg::Vector3 p = renderer->transform()->position();
    // The renderer's full height, twice its half extent, is added to its position. With p.y at 1
    // and a half height of 0.1, y is 1 + 0.2 + 0.15 = 1.35 and the hint sits at 1.55.
    const float y = p.y + 2.f * renderer->bounds().extents.y + 0.15f;
    hint->set_position({p.x, y + 0.2f, p.z});
    SetShown(cityMapView->hint1, true);
    if (!autoViewScroll || !cam) return;
    // Viewport x runs from 0 at the left edge to 1 at the right, and 0.45 to 0.55 counts as
    // centred. At a height of 0.5, x = 0.3 scrolls with -50 and x = 0.6 with 50. Update repeats
    // this each frame until x is in the band, which clears the flag.
    const dg::Vector3 v = cam->WorldToViewportPoint({p.x, y, p.z});
    if (v.x < 0.45f || (v.y > 0.7f && v.x > 0.5f))
        SetMapScroll(v.y > 0.7f ? 50.f : -50.f, true, true);
    else if (v.x > 0.55f || (v.y > 0.7f && v.x < 0.5f))
        SetMapScroll(v.y > 0.7f ? -50.f : 50.f, true, true);
    if (v.x >= 0.45f && v.x <= 0.55f) autoViewScroll = false;
}

// ---- loads and cities ------------------------------------------------------------------------------------

void VRMapMenuController::OnGameEvent(EventBus::GameEvent& e) {
    using S = EventBus::GameEvent::State;
    switch (e.state) {
    case S::StartLoading:
        ShowChildren(false);
        if (uiQuit) uiQuit->alpha = 0.f;
        if (e.scene == SceneID::Map)
            if (VRSoundManager* sounds = VRSoundManager::instance()) {
                sounds->loopBG = true;
                sounds->bgClip = bgClip;
            }
        return;
    case S::StopLoading:
        // Every load hides the menu, but only the end of a map load shows it again, so it stays
        // hidden through battles.
        if (e.scene != SceneID::Map) return;
        ShowChildren(true);
        ApplyTableRotation();
        if (cityMapView) cityMapView->updateColors();
        if (SoundManager* sounds = SoundManager::instance()) sounds->SetEnableSoundBG();
        if (vrMapMenulocationModel) {
            vrMapMenulocationModel->setHighLight(false);
            vrMapMenulocationModel->setHighLight(true);
        }
        CheckUnlockedNewCity();
        return;
    case S::BattleEnd:
        TrackingEndMission();
        if (cityMapView) cityMapView->updateColors();
        return;
    case S::CursorControlChanged:
        // The hover highlight is dropped when cursor control changes, as a MouseExit may not
        // follow to remove it.
        if (selectedTarget) selectedTarget->setHighLight(false);
        selectedTarget = nullptr;
        return;
    case S::LevelSelected:
        return;
    }
}

// Hides both buttons and then shows at most one, so each early return leaves neither visible.
// Called every frame, it follows dialogues, forced gun steps and city changes without needing an
// event.
void VRMapMenuController::CheckShowBtnNewCity() {
    SetShown(ObjBtnNextMap, false);
    SetShown(ObjBtnPreMap, false);
    const UserData* profile = Profile();
    if (!profile || BattleValue(KelDefine::BASE_LEVEL_ID) == 0 || DialogueShowing() || ForcedGunStep()) return;
    const std::string city = Localized("UI_BUTTON_CITY");
    // A game built with one city has nowhere for the button to lead: the VR root would show the first city
    // again after an error line.
    const VRController* root = VRController::instance.get();
    // With no VR root to ask, the second city is taken to exist.
    const bool secondCity = !root || root->CityCount() > KelDefine::City_2;
    if (profile->CurrentCity == KelDefine::City_1) {
        if (!secondCity) return;
        SetShown(ObjBtnNextMap, true);
        if (TxtNextMap) TxtNextMap->text = city + " 2";
    } else if (profile->CurrentCity == KelDefine::City_2) {
        SetShown(ObjBtnPreMap, true);
        if (TxtPreMap) TxtPreMap->text = city + " 1";
    }
}

// The city is switched first because both later steps work on the current city, and the lock check
// reads it from the profile.
void VRMapMenuController::OnClickNewMap(std::int32_t city) {
    if (VRController* root = VRController::instance.get()) root->OnChangeCity(city, false);
    if (cityMapView) cityMapView->RegisterCurrentCity();
    CheckUnlockedNewCity();
}

// The lock applies only in the second city while the profile has no entry for END_LEVEL_ID. It
// stops ClickLocationModel and makes Update hide the hint and play button.
void VRMapMenuController::CheckUnlockedNewCity() {
    const UserData* profile = Profile();
    if (!profile) return;
    if (profile->battles.contains(KelDefine::END_LEVEL_ID) || profile->CurrentCity != KelDefine::City_2) {
        SetShown(ObjPanelClearPreCity, false);
        // The call that lifts a lock keeps the current selection; a call with no lock in place
        // clears the selection, the hint and the map name.
        if (cityIsLock) {
            cityIsLock = false;
            return;
        }
        // The selection goes without its highlight being removed.
        vrMapMenulocationModel = nullptr;
        if (cityMapView) {
            SetShown(cityMapView->hint1, false);
            if (MapInfoView* card = cityMapView->mapInfoView.get(); card && card->mapName) card->mapName->text.clear();
        }
        return;
    }
    SetShown(ObjPanelClearPreCity, true);
    cityIsLock = true;
}

} // namespace KelProject
