// A localisation text file (Config/Localization/<Language>) through the text manager: read at creation of the
// start-up scene, made current, looked up key by key, and walked for the characters a font must hold.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "front_end/LocalizationManager.h"
#include "support/FuzzSupport.h"

using KelProject::LANGUAGE;
using KelProject::LocalizationManager;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    static LocalizationManager* manager = [] {
        auto* object = dg::GameObject::Create("Localization");
        return object->AddComponent<LocalizationManager>();
    }();
    // The same text stands for English and for a second language, so the longest-text mode compares two tables.
    fuzz::WriteScratch("assets/Config/Localization/Fuzzed.txt", fuzz::AsText(data, size));
    manager->ArrTextAsset = {"", "Config/Localization/Fuzzed", "Config/Localization/Fuzzed"};
    manager->GetAllData();
    manager->curLang = LANGUAGE::ACCEPT;
    manager->LoadLocalizedText(static_cast<LANGUAGE>(2), false);
    std::vector<std::string> keys;
    for (const auto& [key, text] : manager->localizedText) keys.push_back(key);
    keys.push_back("");
    keys.push_back(std::string(fuzz::AsText(data, size < 64 ? size : 64)));
    for (bool longest : {false, true}) {
        manager->TestGetTextLongest = longest;
        manager->dicLongestString.clear();
        for (const std::string& key : keys) (void)manager->GetLocalizedValue(key, longest);
    }
    (void)manager->GetAllCharacter();
    return 0;
}
