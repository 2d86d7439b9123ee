/*
 * Copies the state of a progress source into a slider and its labels. SetObject attaches the
 * source and resets the bar, then UpdateProgress polls the source on each call and redraws only on
 * a difference. The slider's value and `curStatus` serve as the memory of what was last shown.
 */
#include "front_end/UILoadingController.h"

#include <string>

#include "engine/core/Registry.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIStretch.h"
#include "engine/util/Numbers.h"
#include "foundation/config/ConfigManager.h"
#include "foundation/config/ConfigResourceString.h"
#include "front_end/LoadingTipCotroller.h"

namespace KelProject {

void UILoadingController::Describe(dg::Fields& f) {
    f.Field("progress",             &UILoadingController::progress);
    f.Field("percent",              &UILoadingController::percent);
    f.Field("caption",              &UILoadingController::caption);
    f.Field("curLoadText",          &UILoadingController::curLoadText);
    f.Field("loadingTipController", &UILoadingController::loadingTipController);
}

DG_REGISTER_COMPONENT(UILoadingController);

void UILoadingController::SetObject(IProgressable* obj) {
    if (dg::UISlider* slider = progress.get()) slider->set_value(0.f);
    if (dg::UILabel* label = caption.get()) label->text = "Loading . . .";
    progressableObject = obj;
    // A source that is not a component casts to null. The flag records which kind it was, so an
    // empty `source_` later means a destroyed component and not a plain object.
    auto* component = dynamic_cast<dg::Component*>(obj);
    source_ = component;
    sourceIsComponent_ = component != nullptr;
    curStatus = ProgressableStatus::Pending;
    UpdateProgress();
}

void UILoadingController::UpdateProgress() {
    dg::UISlider* slider = progress.get();
    if (!slider || !progressableObject || (sourceIsComponent_ && !source_)) return;
    const float value = progressableObject->GetProgress();
    const ProgressableStatus status = progressableObject->GetProgressStatus();
    // Besides saving work, this keeps a source that rests at Finished from running the callback on
    // every poll.
    if (value == slider->value() && status == curStatus) return;
    slider->set_value(value);
    curStatus = status;
    if (dg::UILabel* label = percent.get()) label->text = " ";
    if (dg::UILabel* label = caption.get()) {
        ConfigManager& config = ConfigManager::instance();
        if (!config.configLocalizeStatic) config.Init();
        std::string loading = config.configLocalizeStatic ? config.configLocalizeStatic->GetCurLocalizeText("Loading")
                                                          : std::string("Loading");
        // The percentage is cut, not rounded: 0.999 gives 99.9 and shows 99%, so 100% appears only
        // at the full value.
        label->text = loading + " . . . [FF0000]" + std::to_string(dg::FloatToIntTrunc(slider->value() * 100.f)) + "%";
    }
    if (curStatus == ProgressableStatus::Finished) {
        if (dg::UILabel* label = curLoadText.get()) label->text.clear();
        if (onDownloadFinished) onDownloadFinished();
    }
}

} // namespace KelProject
