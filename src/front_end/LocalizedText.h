#pragma once
// A label that shows the text of its key in the current language. At its first frame it binds to the canvas
// text of its object, or else to its 3D text mesh, and shows its text; it shows it again whenever it is enabled
// and when the language manager makes a language current with a forced load. Values given through SetKey fill
// "{0}" and "{1}" until the next reload, which shows the text with empty values.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/render/TextMesh.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Graphic.h"

namespace KelProject {

class LocalizedText : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    void Start() override;
    void OnEnable() override;

    // Shows the text of `key` with value1 and value2 in "{0}" and "{1}" and the first case option that is on;
    // nothing while the label is bound to no text component.
    void LoadText(std::string_view value1, std::string_view value2);
    void SetKey(std::string_view id, std::string_view value1 = "", std::string_view value2 = "");

    // Lower case throughout, then upper case at the start and after every space.
    static std::string FirstWordToUpper(std::string_view s);
    // Lower case throughout, then upper case at the start only.
    static std::string FirstSeneToUpper(std::string_view s);

    std::string key;                  // scene setting
    bool ForceEN = false;             // scene setting: always the English text
    bool UpperCase = false;           // scene settings: the case options, the first that is on applies
    bool LowerCase = false;
    bool UpperFirstWordCase = false;
    bool UpperFirstSenceCase = false;
    dg::Ref<dg::Text> text;           // the canvas text shown in, found at the first frame
    dg::Ref<dg::TextMesh> textMesh;   // the 3D text shown in when the object has no canvas text

private:
    // Binds now when the texts are ready, else waits for them a second of game time at a time.
    void BindWhenReady();
    dg::Routine WaitForTexts();
    void Bind();
    bool started_ = false;
    dg::Coroutine waiting_;
};

} // namespace KelProject
