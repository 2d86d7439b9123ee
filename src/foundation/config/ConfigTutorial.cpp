/*
 * Maps the fourteen cells of a tutorial row onto its fields, then indexes the loaded rows by
 * idControl and by step for the two lookups that search them.
 */
#include "foundation/config/ConfigTutorial.h"

namespace KelProject {

void TutorialConfig::Describe(VorFramework::RecordLayout<TutorialConfig>& r) {
    r.Field("step",            &TutorialConfig::step);
    r.Field("idControl",       &TutorialConfig::idControl);
    r.Field("useCount",        &TutorialConfig::useCount);
    r.Field("delay",           &TutorialConfig::delay);
    r.Field("isPause",         &TutorialConfig::isPause);
    r.Field("isShowNext",      &TutorialConfig::isShowNext);
    r.Field("sideText",        &TutorialConfig::sideText);
    r.Field("sideFinger",      &TutorialConfig::sideFinger);
    r.Field("sideBtnNext",     &TutorialConfig::sideBtnNext);
    r.Field("showNextScene",   &TutorialConfig::showNextScene);
    r.Field("isWaitSignalNPC", &TutorialConfig::isWaitSignalNPC);
    r.Field("stringTip",       &TutorialConfig::stringTip);
    // The third argument gives this column a null value, so a row may leave image empty; an empty
    // cell in another column fails the whole text.
    r.Field("image",           &TutorialConfig::image, "");
    // Must stay last: the final column takes the rest of the line, TABs included.
    r.Field("des",             &TutorialConfig::des);
}

void ConfigTutorial::OnDataLoaded() {
    RebuildIndexField<std::uint8_t>("idControl");
    RebuildIndexField<std::uint8_t>("step");
}

} // namespace KelProject
