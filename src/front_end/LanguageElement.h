#pragma once
// One button of the settings panel's language list: its image marks whether its language is the player's, and
// its label shows the language's own name until something else is written there. The home menu handles the
// click (the list's confirm button is the element of ACCEPT, whose image is left as it is).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "game/Language.h"

namespace KelProject {

class LanguageElement : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void Update() override;

    LANGUAGE lang = LANGUAGE::NONE; // scene settings, all of them
    dg::Ref<dg::Image> imgLang;     // the selection mark
    dg::Ref<dg::Image> imgBorder;
    dg::Ref<dg::Text> txtLang;
    std::string txtTitle;           // the language's display name
};

} // namespace KelProject
