#pragma once
// The publisher and developer logos of the splash scene, shown one after the other on one sprite renderer for
// `timeShowPerLogo` seconds of game time each. A first launch waits `delayTimeInit` seconds of real time before
// the first logo. When both have been shown the controller tells the game-state object that the logos are over
// and switches its own object off; while it runs, the game holds back the load of the map (the loading view
// would take the camera away from the logos).
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

namespace dg {
class SpriteRenderer;
}

namespace KelProject {

class LogoController : public dg::Component {
public:
    enum class MyStep { ShowPublisher = 0, ShowDeveloper = 1, Done = 2 };

    static void Describe(dg::Fields& f);
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Chooses the first step by the sprites there are and starts the steps.
    void Init();
    // One frame of the current step.
    void UpdateLoadStep();
    // True while a logo controller is active in the scene (it switches itself off when done): the map load
    // waits for it.
    static bool Showing();

    std::shared_ptr<dg::Sprite> publisher;     // first logo; may be absent
    std::shared_ptr<dg::Sprite> developer;     // second logo; may be absent
    dg::Ref<dg::SpriteRenderer> spriteRenderer; // where the logos are shown
    float timeShowPerLogo = 1.5f;              // game seconds per logo
    float delayTimeInit = 2.f;                 // real seconds before the first logo on a first launch
    float delayTimeInitRunner = 0.f;           // real time at which the delayed start happens
    bool isInit = false;                       // the steps have started
    MyStep currentStep = MyStep::ShowPublisher;
    float currentTime = 0.f;                   // game seconds the current logo has been shown

private:
    // Shows `logo` for its time; true once that time is up (or at once without a logo).
    bool ShowFor(const std::shared_ptr<dg::Sprite>& logo, const char* which);
    void Finish();
    static inline dg::Ref<LogoController> instance_;
};

} // namespace KelProject

DG_ENUM_NAMES(KelProject::LogoController::MyStep, {"ShowPublisher", KelProject::LogoController::MyStep::ShowPublisher},
              {"ShowDeveloper", KelProject::LogoController::MyStep::ShowDeveloper},
              {"Done", KelProject::LogoController::MyStep::Done});
