#pragma once
// The wall hit shapes of a battle scene. Once the scene is loaded the group joins the zombie pool's object, so
// its shapes are among the pool's live shapes that shots are tested against, and marks each as a wall (tested
// thin). Walls of one battle never outlive the next scene load, although the pool object does: the group removes
// itself when the next load starts.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "game/CallbackList.h"

namespace KelProject {

class FastCollider;

class FastColliderWallGroup : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    void OnDestroy() override;

    // The group of the loaded scenes; null when the scene has none.
    static FastColliderWallGroup* Find();
    // Joins the zombie pool's object, collects and marks the active shapes under it, and leaves at the next load.
    void InitMe();
    // The next scene load starts: the group goes at once.
    void LoadingSceneStart();

    std::vector<dg::Ref<FastCollider>> fastcollider; // the wall shapes, filled by InitMe

private:
    CallbackList::Token loadStartToken_ = 0;
};

} // namespace KelProject
