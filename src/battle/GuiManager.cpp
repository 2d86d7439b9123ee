/*
 * Registers the three font fields and guards access to the singleton: Find calls instance() only
 * once a valid instance or a scene object has been seen.
 */
#include "battle/GuiManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"

namespace KelProject {

void GuiManager::Describe(dg::Fields& f) {
    f.Field("trueTypFont", &GuiManager::trueTypFont)
        .Field("trueTypFontNonLatinh", &GuiManager::trueTypFontNonLatinh)
        .Field("trueTypFontThai", &GuiManager::trueTypFontThai);
}

DG_REGISTER_COMPONENT(GuiManager);

GuiManager* GuiManager::Find() {
    if (IsInstanceValid() || dg::FindObjectOfType<GuiManager>()) return instance();
    return nullptr;
}

} // namespace KelProject
