#pragma once
// Texts by key in the current language, kept across loads from the start-up scene. The language tables come with
// the front end's localisation; until then the manager answers from the texts it has been given.
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"

namespace KelProject {

class LocalizationManager : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    void Awake() override;
    void OnDestroy() override;

    static inline dg::Ref<LocalizationManager> instance;

    // The text of a key; a blank key gives "" and a missing one "Localized text not found " + the key.
    std::string GetLocalizedValue(std::string_view key, bool forceEnglish = false) const;

    std::map<std::string, std::string, std::less<>> texts; // key -> text of the current language
};

} // namespace KelProject
