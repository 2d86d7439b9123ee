/*
 * Tells whether a tutorial hint is on screen.
 */
#include "campaign/GameDialogueController.h"

#include "engine/core/Registry.h"

namespace KelProject {

void GameDialogueController::Describe(dg::Fields& f) { f.Field("hints", &GameDialogueController::hints); }
DG_REGISTER_COMPONENT(GameDialogueController);

// An enabled hint under a hidden parent does not count, and an empty list gives false.
bool GameDialogueController::AnyHintActive() const {
    for (const auto& hint : hints)
        if (hint && hint->activeInHierarchy()) return true;
    return false;
}

} // namespace KelProject
