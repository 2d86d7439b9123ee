/*
 * Refreshes a language button each frame from the player's profile, so a changed language shows
 * without any notification. Until a profile exists the mark keeps its colour, but the label is
 * still filled.
 */
#include "front_end/LanguageElement.h"

#include "engine/core/Registry.h"
#include "game/KelSystem.h"
#include "game/UserData.h"

namespace KelProject {

void LanguageElement::Describe(dg::Fields& f) {
    f.Field("lang", &LanguageElement::lang);
    f.Field("imgLang", &LanguageElement::imgLang);
    f.Field("imgBorder", &LanguageElement::imgBorder);
    f.Field("txtLang", &LanguageElement::txtLang);
    f.Field("txtTitle", &LanguageElement::txtTitle);
}

DG_REGISTER_COMPONENT(LanguageElement);

void LanguageElement::Update() {
    const UserData* profile = KelSystem::instance ? KelSystem::instance->userData.get() : nullptr;
    if (imgLang && profile) {
        // The mark is shown and hidden through its alpha alone, 1 or 0; its object stays active
        // throughout.
        if (profile->LangCurrent == lang) imgLang->color = dg::Color(1.f, 1.f, 1.f, 1.f);
        else if (lang != LANGUAGE::ACCEPT) imgLang->color = dg::Color(1.f, 1.f, 1.f, 0.f);
    }
    if (txtLang && txtLang->text.empty()) txtLang->text = txtTitle;
}

} // namespace KelProject
