#pragma once
// One loader per battle scene. Each names its scene and what that scene does besides the common battle steps:
// the smoke or effect layer a slow device loses after the load, the prison's troll routes, and the mission
// kind of the two endless scenes, which any load of them turns Endless before its first step.
#include <memory>

#include "front_end/BattleLoading.h"

namespace KelProject {

class HospitalLoading final : public BattleLoading {
public:
    explicit HospitalLoading(LoadingManager& manager) : BattleLoading(manager, SceneID::Hospital) {}
};

class BridgeLoading final : public BattleLoading {
public:
    explicit BridgeLoading(LoadingManager& manager) : BattleLoading(manager, SceneID::Bridge) {}

protected:
    const char* LowPerformanceObject() const override { return "EF"; }
};

class PrisonLoading final : public BattleLoading {
public:
    explicit PrisonLoading(LoadingManager& manager) : BattleLoading(manager, SceneID::Prison) {}

protected:
    // The troll routes, the step before the walls.
    void SceneStep(std::int32_t step) override;
};

class TrainStationLoading final : public BattleLoading {
public:
    explicit TrainStationLoading(LoadingManager& manager) : BattleLoading(manager, SceneID::Subway_Station) {}

protected:
    const char* LowPerformanceObject() const override { return "KhoiTest"; }
};

class CityCornerLoading final : public BattleLoading {
public:
    explicit CityCornerLoading(LoadingManager& manager) : BattleLoading(manager, SceneID::City_Corner) {}
};

class RailRoadLoading final : public BattleLoading {
public:
    // Makes the selected mission an Endless one.
    explicit RailRoadLoading(LoadingManager& manager);
};

class SlumLoading final : public BattleLoading {
public:
    explicit SlumLoading(LoadingManager& manager) : BattleLoading(manager, SceneID::Slum) {}

protected:
    const char* LowPerformanceObject() const override { return "EF"; }
};

class BiolabLoading final : public BattleLoading {
public:
    // Makes the selected mission an Endless one.
    explicit BiolabLoading(LoadingManager& manager);

protected:
    const char* LowPerformanceObject() const override { return "EF"; }
};

// The loader of a battle scene (Hospital to Biolab); null for any other scene.
std::unique_ptr<BattleLoading> MakeBattleSceneLoader(LoadingManager& manager, SceneID scene);

} // namespace KelProject
