#pragma once
// A loading bar of the 2D widget kit that follows any progress source: the slider shows the progress and the
// caption reads "Loading . . . NN%" with the number in red; a callback runs when the source has finished.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "front_end/IProgressable.h"

namespace dg {
class UILabel;
class UISlider;
}

namespace KelProject {

class LoadingTipCotroller;

class UILoadingController : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    // Follows `obj` from 0 with the caption "Loading . . .".
    void SetObject(IProgressable* obj);
    // The bar and the caption from the source's progress, when it moved or its status changed.
    void UpdateProgress();
    void UpdateAll() { UpdateProgress(); }

    dg::Ref<dg::UISlider> progress;
    dg::Ref<dg::UILabel> percent;
    dg::Ref<dg::UILabel> caption;
    dg::Ref<dg::UILabel> curLoadText;
    IProgressable* progressableObject = nullptr; // the source; read only while `source_` (a component) lives
    ProgressableStatus curStatus = ProgressableStatus::Pending;
    std::function<void()> onDownloadFinished; // may be empty
    dg::Ref<LoadingTipCotroller> loadingTipController; // shown by whoever drives the bar

private:
    // The source when it is a scene component: a scene load may destroy it under the bar.
    dg::Ref<dg::Component> source_;
    bool sourceIsComponent_ = false;
};

} // namespace KelProject
