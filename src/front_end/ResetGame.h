#pragma once
// The object that wipes the running game and starts again from the first scene. It lives on an object of the
// splash scene that survives every load, and it survives its own reset long enough to finish it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace KelProject {

class ResetGame : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    void Awake() override;
    void OnDestroy() override;

    // Starts the reset: the reset view goes on, every object but this one (and the analytics service's) goes,
    // scene 0 loads, the view goes off, and this object removes itself 2 s later.
    void ResetGameForce();

    // The reset object that KelSystem's restart uses; a new splash scene's copy takes over while an old one is
    // still finishing its reset.
    static inline dg::Ref<ResetGame> instance;

    dg::Ref<dg::GameObject> cameraReset; // scene setting: the view that covers the screen during the reset
    std::string analyticsObjectName;     // scene setting: the analytics service's kept object, spared
    bool resetting = false;

private:
    dg::Routine ResetRoutine();
};

} // namespace KelProject
