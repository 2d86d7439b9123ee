/*
 * Binds a label to its text component and writes the translated text of its key into it. Start
 * leads through BindWhenReady to Bind, at once if the language manager has its texts or by way of
 * the WaitForTexts routine if not. LoadText does the writing for binding, enabling and SetKey
 * alike. Until Bind has found a component it returns without effect, so an OnEnable that comes
 * before Start changes nothing.
 */
#include "front_end/LocalizedText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/util/Text.h"
#include "foundation/KelUtil.h"
#include "front_end/LocalizationManager.h"

namespace KelProject {

void LocalizedText::Describe(dg::Fields& f) {
    f.Field("key", &LocalizedText::key);
    f.Field("ForceEN", &LocalizedText::ForceEN);
    f.Field("UpperCase", &LocalizedText::UpperCase);
    f.Field("LowerCase", &LocalizedText::LowerCase);
    f.Field("UpperFirstWordCase", &LocalizedText::UpperFirstWordCase);
    f.Field("UpperFirstSenceCase", &LocalizedText::UpperFirstSenceCase);
}

DG_REGISTER_COMPONENT(LocalizedText);

void LocalizedText::Start() {
    started_ = true;
    BindWhenReady();
}

void LocalizedText::OnEnable() {
    // A label hidden while it waited for the texts lost its routine with the hiding; it starts over rather
    // than stay unbound, and so blank, for the rest of the run.
    if (started_ && !text && !textMesh && !waiting_) {
        BindWhenReady();
        return;
    }
    LoadText("", "");
}

void LocalizedText::BindWhenReady() {
    LocalizationManager* texts = LocalizationManager::instance.get();
    if (!texts) return;
    if (texts->LoadTextDone) Bind();
    else waiting_ = StartCoroutine(WaitForTexts());
}

dg::Routine LocalizedText::WaitForTexts() {
    for (;;) {
        co_await dg::WaitForSeconds(1.f);
        // The manager is looked up afresh after each wait, since it may be gone by then; without
        // one the routine ends and the label stays unbound.
        LocalizationManager* texts = LocalizationManager::instance.get();
        if (!texts) co_return;
        if (texts->LoadTextDone) break;
    }
    Bind();
}

void LocalizedText::Bind() {
    text = gameObject()->GetComponent<dg::Text>();
    if (!text) textMesh = gameObject()->GetComponent<dg::TextMesh>();
    LoadText("", "");
}

void LocalizedText::LoadText(std::string_view value1, std::string_view value2) {
    if (!text && !textMesh) return;
    LocalizationManager* texts = LocalizationManager::instance.get();
    if (!texts) return;
    // The values go in before the case change, so they are recased too: "Wave {0}" with "boss"
    // under UpperCase shows "WAVE BOSS".
    std::string shown = KelUtil::FillPlaceholders(texts->GetLocalizedValue(key, ForceEN),
                                                  {std::string(value1), std::string(value2)});
    if (UpperCase) shown = dg::ToUpperCulture(shown);
    else if (LowerCase) shown = dg::ToLowerCulture(shown);
    else if (UpperFirstWordCase) shown = FirstWordToUpper(shown);
    else if (UpperFirstSenceCase) shown = FirstSeneToUpper(shown);
    if (text) text->text = std::move(shown);
    else textMesh->text = std::move(shown);
}

void LocalizedText::SetKey(std::string_view id, std::string_view value1, std::string_view value2) {
    // A label that is not bound yet keeps the key but not the values; Bind later shows the text
    // with empty ones.
    key = id;
    LoadText(value1, value2);
}

std::string LocalizedText::FirstWordToUpper(std::string_view s) {
    // "NEW GAME" becomes "New Game". Only a space starts a new word, so a letter after a hyphen or
    // a line break stays lower.
    return dg::MapCharacters(dg::ToLowerCulture(s), [](std::size_t i, char32_t previous, char32_t c) {
        return i == 0 || previous == U' ' ? dg::ToUpperChar(c) : c;
    });
}

std::string LocalizedText::FirstSeneToUpper(std::string_view s) {
    return dg::MapCharacters(dg::ToLowerCulture(s),
                             [](std::size_t i, char32_t, char32_t c) { return i == 0 ? dg::ToUpperChar(c) : c; });
}

} // namespace KelProject
