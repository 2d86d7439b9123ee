#pragma once
// The steps every battle scene's load shares. In the old scene the pools and the animation data of the last
// scene go; after the scene load the battle controller builds the battle and its timetable, only the zombie
// models this battle can spawn are prepared and their templates loaded, the walls, holes and routes are set up,
// and the last step asks for the battle state. The manager holds that step two frames and then raises
// OnLoadedBattle, on which the game resumes with the battle started.
//
// Each battle scene has its own loader (BattleSceneLoaders.h); it names the scene and whatever that scene does
// besides. Both tables run in the same frame, the common one first.
#include <cstdint>

#include "foundation/KelEnums.h"
#include "front_end/Loading.h"
#include "game/CallbackList.h"

namespace KelProject {

class Gameplay;
class ZombiePoolManager;

class BattleLoading : public Loading {
public:
    ~BattleLoading() override;

    // The common table, then the scene's own; records the step after both.
    void Update(std::int32_t step) override;
    bool isBattleLoading() const override { return true; }
    void Discard() override;

    // The end of the load: the game resumes, the battle is on and not over (unless the load gave up).
    void OnLoadedBattle();
    // The load found at kCheckStep that its battle cannot run; it does nothing more.
    bool gaveUp() const { return gaveUp_; }
    // Whether the battle scene just loaded can run; when not, logs the one error line naming what it lacks and
    // asks the game machine for the map. The developer start asks it too.
    static bool BattleCanRun(SceneID scene);

    // The scene this loader loads at kSceneLoadStep.
    SceneID scene() const { return scene_; }

    static constexpr std::int32_t kSceneLoadStep = 50;
    // Right after the scene load, the loader checks that the battle can run: the scene has its controller, the
    // controller made the player, and the zombie table loaded. A battle without one of them would start and never
    // end, so the loader gives up there with one error line and the game goes back to the map.
    static constexpr std::int32_t kCheckStep = kSceneLoadStep + 1;
    static constexpr std::int32_t kLastStep = 99;
    // The colour a slow device's scene is lit with once its directional light is off.
    static constexpr float kLowPerformanceAmbient = 0.68f;

protected:
    // Subscribes to the manager's once-only battle end.
    BattleLoading(LoadingManager& manager, SceneID scene);

    // The scene's own steps, after the common step of the same number: the scene load, walls, holes, routes and
    // the battle state. A scene loader with more to do overrides this and calls it.
    virtual void SceneStep(std::int32_t step);
    // The scene object a slow device loses one step after the scene load; null when there is none.
    virtual const char* LowPerformanceObject() const { return nullptr; }

private:
    void CommonStep(std::int32_t step);
    void SetUpModel(std::int32_t step);
    // The battle scene's controller and zombie pool; each logs once a load when the scene lacks it.
    Gameplay* Controller();
    ZombiePoolManager* Pool();

    SceneID scene_;
    CallbackList::Token loadedToken_ = 0;
    bool reportedNoController_ = false;
    bool reportedNoPool_ = false;
    bool gaveUp_ = false;
};

} // namespace KelProject
