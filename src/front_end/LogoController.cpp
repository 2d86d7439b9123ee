/*
 * Runs the splash logos as a small state machine. Start either skips them, sets a real-time
 * deadline or calls Init; once isInit is set, each Update passes through UpdateLoadStep, where
 * ShowFor times the current logo and the last step calls Finish. Other code asks Showing whether a
 * controller is still active, which Finish ends by switching the object off.
 */
#include "front_end/LogoController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/platform/Build.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "game/FastLogin.h"
#include "game/KelSystem.h"

namespace KelProject {

void LogoController::Describe(dg::Fields& f) {
    f.Field("publisher",       &LogoController::publisher);
    f.Field("developer",       &LogoController::developer);
    f.Field("spriteRenderer",  &LogoController::spriteRenderer);
    f.Field("timeShowPerLogo", &LogoController::timeShowPerLogo);
    f.Field("delayTimeInit",   &LogoController::delayTimeInit);
}

DG_REGISTER_COMPONENT(LogoController);

void LogoController::Awake() { instance_ = this; }

void LogoController::OnDestroy() {
    // A controller that has registered since keeps its place; only the current one clears the
    // reference.
    if (instance_.get() == this) instance_ = nullptr;
}

bool LogoController::Showing() {
    LogoController* logo = instance_.get();
    return logo && logo->enabled() && logo->gameObject()->activeInHierarchy();
}

void LogoController::Start() {
    // A developer start asks to reach its battle at once; the logos would only hold it up.
    if (dg::Build::IsDevelopment() && (FastLogin::commandLineBattle || FastLogin::RequestsBattle())) {
        dg::Debug::Log("Logos skipped: developer start");
        // Starting at Done rather than switching off here lets the next Update go through Finish,
        // so the game state still hears that the logos are over.
        currentStep = MyStep::Done;
        isInit = true;
        return;
    }
    KelSystem* system = KelSystem::instance.get();
    // isInit stays false here, so Update compares the real time with this deadline and calls Init
    // once it has passed.
    if (system && system->isRequestWaitIntroVideo) delayTimeInitRunner = dg::Time::realtimeSinceStartup() + delayTimeInit;
    else Init();
}

void LogoController::Init() {
    currentStep = publisher ? MyStep::ShowPublisher : developer ? MyStep::ShowDeveloper : MyStep::Done;
    isInit = true;
}

void LogoController::Update() {
    if (isInit) UpdateLoadStep();
    else if (dg::Time::realtimeSinceStartup() > delayTimeInitRunner) Init();
}

bool LogoController::ShowFor(const std::shared_ptr<dg::Sprite>& logo, const char* which) {
    if (!logo) return true;
    if (currentTime == 0.f) dg::Debug::Log(std::string("Logo shown: ") + which);
    if (dg::SpriteRenderer* renderer = spriteRenderer.get(); renderer && renderer->sprite != logo) renderer->sprite = logo;
    // With 1.5 s per logo and frames of 0.5 s the sum goes 0.5, 1.0, 1.5, so the third call
    // returns true. The reset to 0 lets the next logo start its own count.
    currentTime += dg::Time::deltaTime();
    if (currentTime < timeShowPerLogo) return false;
    currentTime = 0.f;
    return true;
}

void LogoController::UpdateLoadStep() {
    // A step without its logo hands over within the same frame; one that showed its logo hands over on the next.
    switch (currentStep) {
    case MyStep::ShowPublisher:
        if (!ShowFor(publisher, "publisher")) return;
        currentStep = MyStep::ShowDeveloper;
        // ShowFor also returns true for an absent logo, so the sprite itself decides between
        // ending the frame here and falling through.
        if (publisher) return;
        [[fallthrough]];
    case MyStep::ShowDeveloper:
        if (!ShowFor(developer, "developer")) return;
        currentStep = MyStep::Done;
        if (developer) return;
        [[fallthrough]];
    case MyStep::Done: Finish(); break;
    }
}

void LogoController::Finish() {
    dg::Debug::Log("Logos done");
    if (KelSystem* system = KelSystem::instance.get()) {
        system->LangClick(nullptr);
        system->isGameLogoShowing = false;
    }
    gameObject()->SetActive(false);
}

} // namespace KelProject
