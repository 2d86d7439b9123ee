#pragma once
// The interface's fonts, authored on the scene that carries the interface. Labels ask for the font of the
// current language through KelUtil::GetCurFontByLang, which picks the Thai font for Thai and the main one
// otherwise.
#include <memory>

#include "engine/core/Fields.h"
#include "engine/render/Font.h"
#include "foundation/SingletonMono.h"

namespace KelProject {

class GuiManager : public SingletonMono<GuiManager> {
public:
    static void Describe(dg::Fields& f);

    // The one in the loaded scenes; null when none is (never made on the spot: a made one holds no fonts).
    static GuiManager* Find();

    std::shared_ptr<dg::Font> trueTypFont;          // every language but Thai
    std::shared_ptr<dg::Font> trueTypFontNonLatinh; // authored, never read
    std::shared_ptr<dg::Font> trueTypFontThai;
};

} // namespace KelProject
