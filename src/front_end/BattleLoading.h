#pragma once
// The loader of a battle scene: loads the scene half way and enters the battle state at its last step, which
// the manager holds for two frames. The battle set-up steps (tables, timetable, zombie models, routes) come
// with the battle; the scene loaders of each battle scene derive from this one.
#include "foundation/KelEnums.h"
#include "front_end/Loading.h"
#include "game/CallbackList.h"

namespace KelProject {

class BattleLoading : public Loading {
public:
    // Subscribes to the manager's once-only battle end. The endless scenes make the mission an endless one.
    BattleLoading(LoadingManager& manager, SceneID scene);
    ~BattleLoading() override;

    void Update(std::int32_t step) override;
    bool isBattleLoading() const override { return true; }
    void Discard() override;

    SceneID scene() const { return scene_; }
    // Runs once when the battle load has ended.
    virtual void OnLoadedBattle() {}

    static constexpr std::int32_t kSceneLoadStep = 50;

private:
    SceneID scene_;
    CallbackList::Token loadedToken_ = 0;
};

} // namespace KelProject
