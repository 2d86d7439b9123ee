#pragma once
// Every scene change after start-up: a request names a scene, the manager picks that scene's loader and runs
// its steps one a frame, so the heavy work of a change is spread over about a hundred frames. The end of a load
// is announced in one frame, in a fixed order: LoadingSceneEnd, StateChangedEvent, OnLoadedBattle (battle loads
// only, once), GameEvent StopLoading.
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/KelEnums.h"
#include "foundation/SingletonMono.h"
#include "front_end/IProgressable.h"
#include "front_end/Loading.h"
#include "game/CallbackList.h"

namespace KelProject {

class LoadingManager : public SingletonMono<LoadingManager>, public IProgressable {
public:
    static void Describe(dg::Fields& f);

    LoadingManager();
    ~LoadingManager() override;

    void Update() override;

    // Requests a load of the scene (End: only the notifications). A running load is discarded first.
    void LoadToScene(SceneID scene);
    float GetProgress() const override;
    ProgressableStatus GetProgressStatus() const override;
    bool IsFinished() const { return loadScene == SceneID::End || endLoading; }
    SceneID GetLoadingScene() const { return loadScene; }
    // Halts the steps where they are; no end is announced and the loader stays.
    void ResetLoading() { step = -1; }
    void OnTouchToPlay() { isReady = true; }
    void IsReadyPlay2() { isReady2 = true; }

    Loading* currentLoading() const { return currentLoading_.get(); }

    std::int32_t step = -1;              // the next step to run; -1 when idle
    SceneID loadScene = SceneID::Logo;   // the scene of the load in progress; End once it has finished
    bool endLoading = false;
    CallbackList LoadingSceneStart;
    CallbackList LoadingSceneEnd;
    CallbackList OnLoadedBattle;         // emptied after each battle load ends
    bool isReady = false;                // the two holds of a battle load's last step
    bool isReady2 = false;

private:
    void Begin();
    void _LoadToScene();
    void End();
    std::unique_ptr<Loading> MakeLoader();

    std::unique_ptr<Loading> currentLoading_;
    std::vector<std::unique_ptr<Loading>> retired_; // loaders let go of during this frame, freed on the next
    std::uint64_t requests_ = 0; // counts LoadToScene calls, so the end of a load can tell a new one began
};

} // namespace KelProject
