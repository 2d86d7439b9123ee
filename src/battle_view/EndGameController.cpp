/*
 * Shows how a battle ended and turns the player's answer into a trip to the map or a replay. The
 * battle-end event picks a loader by the sign of its result and the kind of location. The loader
 * activates one view, fills its texts, gathers its parts and sets the first fade state. Each frame
 * then advances the fade, and polled input counts once the state is Full. The gathered lists are
 * what the fade works on, so loading has to come before any fading. Both exits pass one gate that
 * a load or a new battle end reopens.
 */
#include "battle_view/EndGameController.h"

#include <algorithm>
#include <cmath>

#include "battle/Gameplay.h"
#include "battle/MapZombieGenerator.h"
#include "battle/MapZombieLocation.h"
#include "battle_view/EndGameEffect.h"
#include "battle_view/IngameGUIController.h"
#include "battle_view/VRSoundManager.h"
#include "campaign/CityMapView.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Template.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/util/Numbers.h"
#include "foundation/KelUtil.h"
#include "front_end/VRButton.h"
#include "front_end/VRController.h"
#include "front_end/VRInput.h"
#include "front_end/VRSprite.h"
#include "front_end/VRViewFollowers.h"
#include "game/KelSystem.h"

namespace KelProject {

void EndGameController::Describe(dg::Fields& f) {
    f.Field("viewLoose",          &EndGameController::viewLoose)
     .Field("viewWin",            &EndGameController::viewWin)
     .Field("viewWinEndless",     &EndGameController::viewWinEndless)
     .Field("objLight",           &EndGameController::objLight)
     .Field("moneyEarned",        &EndGameController::moneyEarned)
     .Field("moneyEarnedEndless", &EndGameController::moneyEarnedEndless)
     .Field("bestCash",           &EndGameController::bestCash)
     .Field("stars",              &EndGameController::stars)
     .Field("texts",              &EndGameController::texts)
     .Field("retryText",          &EndGameController::retryText)
     .Field("lightSpeed",         &EndGameController::lightSpeed)
     .Field("effectTemplate",     &EndGameController::effectTemplate);
}

DG_REGISTER_COMPONENT(EndGameController);

namespace {

KelSystem* System() { return KelSystem::instance.get(); }

dg::Color Palette(KelSystem::ColorIndex i) {
    KelSystem* system = System();
    return system ? system->getColor(static_cast<std::int32_t>(i)) : dg::Color::white();
}

std::string Replace(std::string text, const std::string& mark, const std::string& value) {
    if (auto at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), value);
    return text;
}

// Rises from 0 at t = 0 through 0.5 at half the length to 1 at the full length, slow at both ends.
// With a length of 2, t = 0.5 gives about 0.15. Past the length the curve falls again, so Fade
// stops using it there.
float EaseInOutSine(float t, float length) { return -(std::cos(3.14159265f * t / length) - 1.f) / 2.f; }

dg::Color Scaled(dg::Color c, float k) { return dg::Color(c.r * k, c.g * k, c.b * k, c.a * k); }

const MapZombieLocation* SelectedLocation() {
    KelSystem* system = System();
    return system && system->lastLocationView ? system->lastLocationView->loc.get() : nullptr;
}

} // namespace

void EndGameController::Start() {
    // The weak pointer lets OnDestroy unregister without going through KelSystem, and skip it when
    // the bus is already gone.
    if (KelSystem* system = System(); system && system->eventBus) {
        bus_ = system->eventBus;
        system->eventBus->Register(this, &EndGameController::OnGameEvent);
    }
    if (dg::Transform* name = transform()->Find("LevelName")) {
        levelName = dg::Ref<dg::TextMesh>(name->GetComponent<dg::TextMesh>());
        if (levelName) colorLevelName = levelName->color;
    }
    // Read before UpdateColor first writes a scale: the fade shrinks the stars to zero, and the
    // scene's size would be lost. A null star still gets an entry, so index i means the same star
    // in both lists.
    for (const auto& star : stars) starScale_.push_back(star ? star->transform()->localScale().y : 1.f);
    HideAll();
}

void EndGameController::OnDestroy() {
    if (auto bus = bus_.lock()) bus->Unregister(this, &EndGameController::OnGameEvent);
}

void EndGameController::HideAll() {
    for (auto* view : {&viewLoose, &viewWin, &viewWinEndless, &objLight})
        if (dg::GameObject* v = view->get()) v->SetActive(false);
    if (levelName) levelName->gameObject()->SetActive(false);
    if (EndGameEffect* e = effect.get()) e->hide();
    setState(State::Idle);
}

void EndGameController::PlayWinEffect() {
    if (!effect && !effectTemplate.empty()) {
        // In the win view's content, laid out with it: it grows in with the screen and turns with the view.
        dg::Transform* content = controller && controller->transform()->childCount() > 0
                                     ? controller->transform()->GetChild(0) : nullptr;
        auto made = dg::Template::Load(effectTemplate);
        if (!made || !content) {
            dg::Debug::LogError(gameObject()->name() + ": no place or no template " + effectTemplate +
                                " for the win's decoration");
            effectTemplate.clear(); // said once
            return;
        }
        effect = dg::Ref<EndGameEffect>(dg::Instantiate(made, content)->GetComponent<EndGameEffect>());
    }
    if (EndGameEffect* e = effect.get()) e->PlayEffect();
}

// Entering a fade state restarts its clock, so FadeAll begins at zero after FadeTitle and the last
// frame's overshoot is dropped. Idle and Full leave the clock alone.
void EndGameController::setState(State s) {
    _state = s;
    if (s == State::FadeTitle || s == State::FadeAll) transitionTime = 0.f;
}

void EndGameController::OnGameEvent(EventBus::GameEvent& e) {
    using S = EventBus::GameEvent::State;
    KelSystem* system = System();
    if (e.state == S::StartLoading || e.state == S::StopLoading) {
        HideAll();
        left_ = false;
        delayPress = 0.f;
        return;
    }
    if (e.state != S::BattleEnd || e.result == 0 || (system && system->curSceneID == SceneID::Map)) return;
    left_ = false;
    if (objLight) objLight->SetActive(true);
    const MapZombieLocation* loc = MapZombieGenerator::GetLevel(e.id);
    if (levelName) levelName->text = loc ? loc->levelName : std::string();
    // A negative result covers two cases: the endless view for an endless location, and the lose
    // view for other locations or an unknown one.
    if (e.result < 0) {
        const bool endless = loc && loc->isEndless();
        if (endless) loadWinEndless(loc);
        else loadLoose();
        if (VRSoundManager* sound = VRSoundManager::instance()) sound->playResult(endless ? 1 : 0, transform()->position());
    } else {
        loadWin(loc);
    }
    // With both flags off, GunNumberController::UpdateReticle hides the reticle and the bullet
    // arc.
    if (system) {
        system->set_CursorControl(false);
        system->set_CursorDisplay(false);
    }
    // Has to follow the loader, which gathers the texts and sprites and gives the button labels
    // their palette color. Run earlier, it would miss the new view, and the labels would keep the
    // palette's alpha until the fade reached them.
    UpdateColor(0.f, false);
    dg::Debug::Log(std::string("Battle result: ") + (e.result > 0 ? "won" : "lost"));
}

void EndGameController::ShowView(dg::GameObject* view) {
    if (!view) return;
    view->SetActive(true);
    controller = dg::Ref<RotateFollow>(view->GetComponentInChildren<RotateFollow>(true));
    if (levelName) levelName->gameObject()->SetActive(true);
}

void EndGameController::Collect(dg::GameObject* view) {
    textMeshes.clear();
    sprites.clear();
    if (!view) return;
    for (dg::TextMesh* t : view->GetComponentsInChildren<dg::TextMesh>(true)) textMeshes.emplace_back(t);
    for (VRSprite* s : view->GetComponentsInChildren<VRSprite>(true)) sprites.emplace_back(s);
}

// Takes the first active candidate. An empty result tells TakeInput that no label is there to
// confirm on.
std::string EndGameController::retryLabel() const {
    for (const auto& t : retryText)
        if (t && t->gameObject()->activeInHierarchy()) return t->text;
    return std::string();
}

// A missing battle or reward row counts as 0 earned. The view starts in FadeAll, so its title
// comes in with everything else; that goes with the Fade(false) in Update.
dg::GameObject* EndGameController::loadWin(const MapZombieLocation* loc) {
    dg::GameObject* view = viewWin.get();
    ShowView(view);
    if (view) light = dg::Ref<dg::Light>(view->GetComponentInChildren<dg::Light>(true));
    updateStarsColor();
    if (texts.size() > 2 && texts[2])
        texts[2]->text = Replace(TEXT_REACH, "{0}", KelUtil::GetStringFormatNum(KelSystem::cashToReach));
    Gameplay* battle = Gameplay::Find();
    auto row = battle ? battle->getReward(eTypeLuckyGift::GameMoney, 0) : nullptr;
    const std::int64_t earned = row ? row->number : 0;
    if (moneyEarned) moneyEarned->text = Replace(TEXT_EARN, "{0}", row ? KelUtil::GetStringFormatNum(earned) : "0");
    if (bestCash) {
        // The best of the stored best and this win (the phone GUI raises the stored one on the same message).
        std::int64_t best = earned;
        KelSystem* system = System();
        if (const MapZombieLocation* where = SelectedLocation(); where && system && system->userData)
            best = std::max<std::int64_t>(best, system->userData->GetReachCashLoc(where->id));
        bestCash->text = Replace(TEXT_BEST, "{0}", KelUtil::GetStringFormatNum(best));
    }
    // A base location hides the three stars and their captions. An unknown location counts as not
    // a base and shows them. The bounds checks allow lists shorter than three.
    const bool base = loc && loc->isBase();
    for (std::size_t i = 0; i < 3; ++i) {
        if (i < stars.size() && stars[i]) stars[i]->gameObject()->SetActive(!base);
        if (i < texts.size() && texts[i]) texts[i]->gameObject()->SetActive(!base);
    }
    Collect(view);
    setState(State::FadeAll);
    GetButtons(view);
    return view;
}

dg::GameObject* EndGameController::loadWinEndless(const MapZombieLocation*) {
    dg::GameObject* view = viewWinEndless.get();
    ShowView(view);
    KelSystem* system = System();
    Gameplay* battle = Gameplay::Find();
    auto row = battle ? battle->getReward(eTypeLuckyGift::GameMoney, 0) : nullptr;
    if (moneyEarnedEndless) {
        if (row && system) {
            // The fraction is dropped, not rounded: 1.5 x 1001 = 1501.5 becomes 1501. The limit of
            // 9.2e18 lies just under the largest 64-bit integer, about 9.223e18, so the cast stays
            // in range.
            const double multiplied = static_cast<double>(system->CashMultiplier) * row->number;
            // Saturating: a huge multiplier must not overflow the whole part.
            const auto whole = static_cast<std::int64_t>(std::clamp(std::trunc(multiplied), -9.2e18, 9.2e18));
            std::string text = TEXT_EARN_ENDLESS;
            text = Replace(text, "{0}", KelUtil::GetStringFormatNum(whole));
            text = Replace(text, "{1}", KelUtil::GetStringFormatNum(row->number));
            text = Replace(text, "{2}", dg::FormatFloat(system->CashMultiplier));
            text = Replace(text, "{3}", std::to_string(dg::RoundToInt(system->mapPlayingTime)));
            moneyEarnedEndless->text = text;
        } else {
            moneyEarnedEndless->text = Replace(TEXT_EARN, "{0}", "0");
        }
    }
    Collect(view);
    setState(State::FadeTitle);
    GetButtons(view);
    return view;
}

dg::GameObject* EndGameController::loadLoose() {
    dg::GameObject* view = viewLoose.get();
    ShowView(view);
    Collect(view);
    setState(State::FadeTitle);
    GetButtons(view);
    return view;
}

void EndGameController::GetButtons(dg::GameObject* view) {
    dictButtons.clear();
    if (!view) return;
    for (VRButton* b : view->GetComponentsInChildren<VRButton>(true)) {
        // Keyed by object name, so of two buttons with the same name the later one is kept. A
        // button without a label is entered too, because PointerOnAButton has to know it.
        dictButtons[b->gameObject()->name()] = dg::Ref<VRButton>(b);
        dg::TextMesh* label = b->GetComponentInChildren<dg::TextMesh>(true);
        if (!label) continue;
        // Undoes a "Confirm" left from an earlier result. AskRetryConfirm takes TXT_RETRY as the
        // sign that the question is still to be asked.
        if (b->gameObject()->name() == "Ingame_Retry") label->text = TXT_RETRY;
        label->color = Palette(KelSystem::ColorIndex::OPTION_SECONDARY);
        b->refreshDisplay();
    }
}

// Bit i belongs to star i, and this battle's bit wins over the old one. With flagNow = 1 and
// flagOld = 3, star 0 gets 1, star 1 gets 0.5 and star 2 gets 0.15.
float EndGameController::StarAlpha(std::int32_t flagNow, std::int32_t flagOld, std::int32_t i) {
    if (flagNow >> i & 1) return 1.f;
    if (flagOld >> i & 1) return 0.5f;
    return 0.15f;
}

void EndGameController::updateStarsColor() {
    KelSystem* system = System();
    for (std::int32_t i = 0; i < 3; ++i) {
        starAlpha[i] = StarAlpha(system ? system->flagAchievement : 0, system ? system->flagAchievementOld : 0, i);
        if (static_cast<std::size_t>(i) < stars.size() && stars[i]) stars[i]->sortingOrder = 1;
    }
}

// Uses alpha both as the opacity of texts and sprites and as the scale of the view's content, so 0
// shrinks the content to a point. With skipTitle the level name and the texts named "Title" are
// left alone; UpdateTitle has brought the latter to 1 by then.
void EndGameController::UpdateColor(float alpha, bool skipTitle) {
    for (const auto& s : sprites) {
        VRSprite* sprite = s.get();
        if (!sprite) continue;
        sprite->color.a = sprite->gameObject()->name() == "BG" ? alpha * 0.5f : alpha;
        if (alpha != 0.f) sprite->apply();
        else sprite->applyImmediately();
    }
    if (RotateFollow* follow = controller.get(); follow && follow->transform()->childCount() > 0)
        follow->transform()->GetChild(0)->set_localScale(dg::Vector3(alpha, alpha, alpha));
    if (!skipTitle && levelName) levelName->color = dg::Color(colorLevelName.r, colorLevelName.g, colorLevelName.b, alpha);
    for (const auto& t : textMeshes)
        if (dg::TextMesh* text = t.get(); text && !(skipTitle && text->gameObject()->name() == "Title")) text->color.a = alpha;
    const dg::Color albedo0 = KelSystem::cAlbedo.size() > 0 ? KelSystem::cAlbedo[0] : dg::Color::white();
    const dg::Color albedo2 = KelSystem::cAlbedo.size() > 2 ? KelSystem::cAlbedo[2] : dg::Color::white();
    const dg::Color emis0 = KelSystem::cEmis.size() > 0 ? KelSystem::cEmis[0] : dg::Color::black();
    for (std::size_t i = 0; i < 3 && i < stars.size(); ++i) {
        dg::MeshRenderer* star = stars[i].get();
        if (!star) continue;
        // The star's colors do not depend on alpha; it comes in by size. A star at 0.15 is lifted
        // to 0.2 for material 0, while material 2 takes the 0.15 as it is.
        const float a = std::clamp(starAlpha[i], 0.2f, 1.f);
        std::vector<dg::Material*> mats = star->materials();
        if (mats.size() > 0 && mats[0]) {
            mats[0]->SetColor("_Color", Scaled(albedo0, a));
            mats[0]->SetColor("_EmissionColor", Scaled(emis0, a));
        }
        if (mats.size() > 2 && mats[2]) mats[2]->SetColor("_Color", Scaled(albedo2, std::clamp(starAlpha[i], 0.f, 1.f)));
        // The grow-in of the stars, on the size the scene gave them.
        const float base = i < starScale_.size() ? starScale_[i] : 1.f;
        // Uses the stored size, as the current one was overwritten by the previous call. A star of
        // size 2 at alpha 0.5 gets (1.3, 1.2, 1.2).
        star->transform()->set_localScale(dg::Vector3(1.3f * alpha, 1.2f * alpha, 1.2f * alpha) * base);
        // Multiplies the alpha that the text loop above has just set, so that loop must come
        // first: alpha 1 with starAlpha 0.5 ends at 0.5. Without the reset the caption would get
        // darker frame by frame.
        if (i < texts.size() && texts[i]) texts[i]->color.a *= starAlpha[i];
    }
}

void EndGameController::UpdateTitle(float alpha) {
    for (const auto& t : textMeshes)
        if (dg::TextMesh* text = t.get(); text && text->gameObject()->name() == "Title") text->color.a = alpha;
}

void EndGameController::Fade(bool skipTitle) {
    // Unscaled time: the screen must come up even while the battle's clock stands still.
    const float dt = dg::Time::unscaledDeltaTime();
    // Moves on by at most one stage a frame. A loss or an endless end spends 2 s on the title and
    // 0.15 s on the rest; a win enters at FadeAll and needs just the 0.15 s. Idle and Full do
    // nothing here.
    if (_state == State::FadeTitle) {
        transitionTime += dt;
        if (transitionTime <= TIME_FADE_TITLE) {
            UpdateTitle(EaseInOutSine(transitionTime, TIME_FADE_TITLE));
        } else {
            UpdateTitle(1.f);
            setState(State::FadeAll);
        }
    } else if (_state == State::FadeAll) {
        transitionTime += dt;
        if (transitionTime <= TIME_ALPHA) {
            UpdateColor(EaseInOutSine(transitionTime, TIME_ALPHA), skipTitle);
        } else {
            UpdateColor(1.f, skipTitle);
            setState(State::Full);
            if (skipTitle) {
                if (KelSystem* system = System()) system->hideZombies();
            } else {
                // Once the win view has grown in: particles born while its content is scaled to nothing start at
                // the content's origin, the eye.
                PlayWinEffect();
            }
        }
    }
}

bool EndGameController::PointerOnAButton() const {
    for (const auto& [name, button] : dictButtons)
        if (button && button->mouse_over) return true;
    // A touch on a widget of the screen-space GUI (its pause or fire button) is that widget's.
    const dg::EventSystem* events = dg::EventSystem::current();
    return events && events->IsPointerOverGameObject(-1);
}

// The click and the app button swap roles with the outcome. After a win or an endless end the
// click goes Home and the app button leads to Retry; after a loss the click retries and the app
// button goes Home.
void EndGameController::TakeInput(bool win, bool endless) {
    if (_state != State::Full) return;
    if (VRController* vr = VRController::instance.get(); vr && vr->useButtonWithHand) return;
    // A tap on one of the screen's buttons is that button's click (forwarded by the battle GUI): taken here as
    // the plain click as well, a tap on Retry would also leave for Home.
    if (VRInput::ClickButtonDown() && !PointerOnAButton()) {
        if (win || endless) ExecHome();
        else ExecRetry();
    } else if (VRInput::AppButtonDown()) {
        // On the first press AskRetryConfirm changes the label and returns true, so the screen
        // stays. On the second it returns false with the label still there, and ExecRetry runs.
        // Without an active label it returns false too, but the empty retryLabel blocks the retry.
        if (!(win || endless)) ExecHome();
        else if (!AskRetryConfirm() && !retryLabel().empty()) ExecRetry();
        else if (endless) delayPress = 0.1f;
    }
}

// True means the question was put just now. False means the label no longer reads TXT_RETRY or no
// label is active; TakeInput tells the two apart through retryLabel, while OnButton retries in
// both.
bool EndGameController::AskRetryConfirm() {
    for (const auto& t : retryText) {
        dg::TextMesh* label = t.get();
        if (!label || !label->gameObject()->activeInHierarchy()) continue;
        if (label->text != TXT_RETRY) return false;
        label->text = TXT_CONFIRM;
        label->color = Palette(KelSystem::ColorIndex::CONFIRMATION);
        return true;
    }
    return false;
}

void EndGameController::Update() {
    // The pause holds back the whole update, fade and light included. It counts unscaled time, so
    // it ends even while the battle's clock stands still.
    if (delayPress > 0.f) {
        delayPress -= dg::Time::unscaledDeltaTime();
        return;
    }
    KelSystem* system = System();
    if (!system) return;
    const bool endless = viewWinEndless && viewWinEndless->activeInHierarchy();
    // The negative branch serves both the lose and the endless view. Both start in FadeTitle,
    // hence Fade(true), which keeps the finished title from fading in a second time.
    if (system->iBattleResult < 0) {
        Fade(true);
        TakeInput(false, endless);
    } else if (system->iBattleResult > 0 && viewWin && viewWin->activeInHierarchy()) {
        if (dg::Light* l = light.get()) l->transform()->Rotate(dg::Vector3(0.f, 0.f, lightSpeed * dg::Time::unscaledDeltaTime()));
        Fade(false);
        TakeInput(true, false);
    }
}

void EndGameController::OnButton(const std::string& name) {
    if (name == "Ingame_Home") {
        ExecHome();
    } else if (name == "Ingame_Retry") {
        // The lose screen is tested first, so there Retry acts on the first click and the label
        // stays as it is. On the other views the first click asks and the second one acts.
        if (isLoseScreen() || !AskRetryConfirm()) ExecRetry();
    }
}

// Claims the single exit. It fails when this screen has already left or the battle GUI has locked
// input, and on success it closes both. Without a GUI, left_ is the whole guard.
bool EndGameController::TakeTheTap() {
    if (left_) return false;
    IngameGUIController* gui = IngameGUIController::Instance.get();
    if (gui && gui->inputLocked()) return false;
    if (gui) gui->LockInput();
    left_ = true;
    return true;
}

void EndGameController::ExecHome() {
    KelSystem* system = System();
    // The system is checked before the tap is taken: a tap taken with nothing to carry it out
    // would leave the screen locked.
    if (!system || !TakeTheTap()) return;
    if (Gameplay* battle = Gameplay::Find()) battle->Save();
    system->SaveGameLocal();
    system->SwitchState(GameState::GAME_STATE_LOADING_MAP);
}

void EndGameController::ExecRetry() {
    KelSystem* system = System();
    if (!system || !TakeTheTap()) return;
    // Where Home stores the battle, Retry clears its gifts, likewise ahead of the local save, and
    // then plays the mission that is still selected.
    if (Gameplay* battle = Gameplay::Find()) battle->clearGift();
    system->SaveGameLocal();
    system->PlayMap(system->selectedMissionId);
}

} // namespace KelProject
