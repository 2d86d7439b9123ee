#pragma once
// A loading-tip widget: of its tip objects it shows the one a tip record names (counted from 1).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace KelProject {

struct ConfigLoadingTipRecord;

class LoadingTipCotroller : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    // Shows the widget with the record's tip alone; an ID of 0 or past the list shows no tip.
    void MyEnable(const ConfigLoadingTipRecord& record);
    // Hides the widget and every tip.
    void MyDisable();

    std::vector<dg::Ref<dg::GameObject>> tip; // the tip objects, tip 1 first
};

} // namespace KelProject
