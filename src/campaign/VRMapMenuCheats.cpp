// The map menu's developer buttons. Every one of them does nothing outside a development build, whatever the
// scene binds to them.
#include <array>

#include "battle/MapZombieGenerator.h"
#include "battle/MapZombieLocation.h"
#include "campaign/CityMapView.h"
#include "campaign/VRMapMenuController.h"
#include "engine/platform/Build.h"
#include "engine/ui/Graphic.h"
#include "foundation/KelDefine.h"
#include "front_end/LocalizationManager.h"
#include "game/GameEvents.h"
#include "game/KelSystem.h"
#include "game/Language.h"

namespace KelProject {

namespace {

// The menu languages the developer ring steps through; Vietnamese (12) has no menu texts.
constexpr std::array<LANGUAGE, 14> kLanguageRing{LANGUAGE::EN, LANGUAGE::DE, LANGUAGE::RU, LANGUAGE::FR, LANGUAGE::IT,
                                                 LANGUAGE::JP, LANGUAGE::TC, LANGUAGE::SC, LANGUAGE::ES, LANGUAGE::TH,
                                                 LANGUAGE::KR, LANGUAGE::PT, LANGUAGE::TR, LANGUAGE::ID};

} // namespace

void VRMapMenuController::CheatLanguage(bool next) {
    if (!dg::Build::IsDevelopment()) return;
    const auto n = static_cast<std::int32_t>(kLanguageRing.size());
    std::int32_t at = 0;
    // An id that is not in the ring leaves the position at 0, so the next step gives DE and the
    // previous one ID.
    for (std::int32_t i = 0; i < n; ++i)
        if (static_cast<std::int32_t>(kLanguageRing[static_cast<std::size_t>(i)]) == idLanguageCheat) at = i;
    // Stepping back adds n - 1 instead of subtracting 1, which keeps the remainder from going
    // negative: from 0, (0 + 13) % 14 is 13.
    at = (at + (next ? 1 : n - 1)) % n;
    const LANGUAGE lang = kLanguageRing[static_cast<std::size_t>(at)];
    idLanguageCheat = static_cast<std::int32_t>(lang);
    if (LanguageCheat) LanguageCheat->text = LanguageName(lang);
    // The choice goes into the profile before the texts are loaded, and neither step depends on
    // the label being set.
    if (KelSystem* system = KelSystem::instance.get()) system->userData->LangCurrent = lang;
    if (LocalizationManager* texts = LocalizationManager::instance.get()) texts->LoadLocalizedText(lang, true);
}

// The steps differ: up adds 1000000, down takes 100000.
void VRMapMenuController::CashCheat(bool up) {
    if (!dg::Build::IsDevelopment()) return;
    if (KelSystem* system = KelSystem::instance.get()) system->AddGameMoney(up ? 1000000 : -100000);
}

void VRMapMenuController::LiveUpCheat() {
    if (!dg::Build::IsDevelopment()) return;
    if (KelSystem* system = KelSystem::instance.get()) system->AddLivesPlus(100, false, 0);
}

// Plays a win on the selected location without a battle: it moves the battle value one step, pays
// for a first unlock, fills in the result fields, posts BattleEnd, then saves and refreshes the
// map. Nothing is changed unless a location is selected.
void VRMapMenuController::CheatWinLoc() {
    KelSystem* system = KelSystem::instance.get();
    const std::shared_ptr<LocationModelView> model = vrMapMenulocationModel; // kept through the bus messages below
    MapZombieLocation* l = model ? model->loc.get() : nullptr;
    if (!dg::Build::IsDevelopment() || !system || !l) return;
    UserData& profile = *system->userData;
    const std::int32_t id = l->id;
    if (profile.getBattleCoolDown(id) > 0) profile.setBattleCoolDown(id, 0);
    const std::int32_t before = profile.getBattleValue(id);
    // The value written depends on the old one: a negative value becomes 0, 1 becomes 2, and 2
    // becomes 7. A value of 0 or 4 has neither tested bit and stays as it is. From 7 the method
    // returns early, so no money is paid, no event is posted and SaveBattle is not called.
    std::int32_t v = before;
    if (v < 0) {
        v = 0;
    } else if (v == 7) {
        profile.setBattleValue(id, -1); // a secured location locks again, to be played through once more
        return;
    } else if (v & 2) {
        v = 7;
    } else if (v & 1) {
        v = 2;
    }
    // Written before the generator and the event bus are called, so that both find the new value
    // in the profile.
    profile.setBattleValue(id, v);
    if (MapZombieGenerator* generator = MapZombieGenerator::instance.get()) {
        generator->setLevel(id, true);
        generator->setLevel(0, false);
    }
    system->lastBattlePlayed = id;
    // Only a location that was locked before this call pays cash, the base level's maximum, or 0
    // without a generator. The same sum goes into moneyWillGet.
    if (before < 0) {
        const MapZombieGenerator* generator = MapZombieGenerator::instance.get();
        const std::int32_t cash = generator ? generator->getMaxMoney(KelDefine::BASE_LEVEL_ID) : 0;
        system->AddGameMoney(cash);
        system->moneyWillGet = cash;
    }
    system->flagAchievement = 1;
    system->flagAchievementOld = profile.getBattleValue(id);
    // An endless location reports -1 and any other 1; the event below carries the same number.
    system->iBattleResult = l->isEndless() ? -1 : 1;
    if (system->eventBus) {
        EventBus::GameEvent end(EventBus::GameEvent::State::BattleEnd, id);
        end.result = system->iBattleResult;
        system->eventBus->Post(end);
    }
    if (MapZombieGenerator* generator = MapZombieGenerator::instance.get()) generator->SaveBattle(id, false);
    ControlMapUpdate();
    // Switching the highlight off first makes the second call a change from off to on.
    model->setHighLight(false);
    model->setHighLight(true);
    system->AddLives(1);
}

} // namespace KelProject
