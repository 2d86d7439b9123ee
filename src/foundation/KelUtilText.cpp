/*
 * Looks up game texts by id or by key, fills in their parameters and picks names and fonts that
 * depend on them. An id goes through ResourceString to a table row, from which either the English
 * or the current language's text is taken; ParseString then passes that text to FillPlaceholders.
 * A failed lookup still yields something to show, such as an error mark with the id or the key
 * itself. The configuration, the chosen language and the player's profile are shared state read on
 * each call.
 */
#include "foundation/KelUtil.h"

#include <string>

#include "battle/GuiManager.h"
#include "engine/render/Font.h"
#include "foundation/config/ConfigManager.h"
#include "game/KelSystem.h"
#include "game/UserData.h"

namespace KelProject {

namespace {

// Makes a missing text visible on screen together with its id, for example "E:120".
std::string Missing(std::int32_t id) { return "E:" + std::to_string(id); }

// Null stands for both an unloaded table and an unknown id, so callers need a single check.
ConfigResourceString::RecordPtr ResourceString(std::int32_t id) {
    const auto& strings = ConfigManager::instance().configResourceString;
    return strings ? strings->GetConfigByID(id) : nullptr;
}

} // namespace

std::string KelUtil::GetString(std::int32_t id) {
    auto row = ResourceString(id);
    if (!row) return Missing(id);
    // The language is only trusted once the player has left the save check.
    if (!KelSystem::IsClickPlay()) return row->English;
    return row->GetText(KelSystem::LangUseNow());
}

// Stays in English whatever the player's language, so the text is the same for all players.
std::string KelUtil::GetLogString(std::int32_t id) {
    auto row = ResourceString(id);
    return row ? row->English : Missing(id);
}

std::string KelUtil::GetString(std::string_view text) {
    ConfigManager& config = ConfigManager::instance();
    // Loads the configuration on first use. The second check is needed because the table may still
    // be null after Init, and then the key itself is shown.
    if (!config.configLocalizeStatic) config.Init();
    if (!config.configLocalizeStatic) return std::string(text);
    return config.configLocalizeStatic->GetCurLocalizeText(text);
}

std::string KelUtil::FillPlaceholders(std::string_view format, const std::vector<std::string>& params) {
    // Literal replacement: table texts are data, and a stray brace in one must never stop the game. One pass
    // from left to right, so a parameter's own text ("{1}" typed by a player) is never read as a placeholder.
    std::string text;
    text.reserve(format.size());
    std::size_t i = 0;
    while (i < format.size()) {
        if (format[i] == '{') {
            const std::size_t close = format.find('}', i + 1);
            // Excludes "{}" and allows at most nine digits between the braces, so n cannot exceed
            // 999999999 and the sum below cannot overflow.
            if (close != std::string_view::npos && close > i + 1 && close - i <= 10) {
                const std::string_view digits = format.substr(i + 1, close - i - 1);
                std::size_t n = 0;
                bool number = true;
                for (char c : digits) {
                    if (c < '0' || c > '9') {
                        number = false;
                        break;
                    }
                    n = n * 10 + static_cast<std::size_t>(c - '0');
                }
                // An index without a parameter is left in the text as written: "{2}" with two
                // parameters stays "{2}".
                if (number && n < params.size()) {
                    text += params[n];
                    i = close + 1;
                    continue;
                }
            }
        }
        // A brace that opens no placeholder is copied alone and the scan resumes right after it,
        // so "{{0}" still fills the inner "{0}" and keeps the first brace.
        text += format[i++];
    }
    return text;
}

std::string KelUtil::ParseString(std::int32_t id, const std::vector<std::string>& params) {
    return FillPlaceholders(GetString(id), params);
}

std::string KelUtil::GetNameAchievement(std::int32_t idName, std::int32_t achievementId, std::int32_t skull) {
    const auto& achievements = ConfigManager::instance().configAchievement;
    auto record = achievements ? achievements->GetAchievement(achievementId) : nullptr;
    if (!record) return "";
    const auto type = static_cast<AchievementType>(record->objectiveType);
    // The bare name is enough when the achievement does not loop and is the only one of its type;
    // otherwise a number tells the stages apart. A non-null record implies that achievements is
    // set.
    if (record->loop == 0 && achievements->CountAchievementByType(type) == 1) return GetString(idName);
    std::int64_t loops = 0;
    if (const UserData* data = KelSystem::Profile()) {
        if (const std::int32_t* n = data->achievementLoopCount.get(achievementId)) loops = *n;
    }
    // Completed loops continue the numbering: skull 2 after 3 loops shows 5. Without a profile or
    // an entry, loops stays 0.
    return GetString(idName) + " " + std::to_string(skull + loops);
}

std::string KelUtil::getMissionDifficulty(std::int32_t id) {
    if (id == 1) return "Easy";
    if (id == 2) return "Medium";
    return "Hard";
}

// The ids 20 and 21 are also handled in GetFBTrackingItemName; the two methods must agree for
// group and name to match.
std::string KelUtil::GetFBTrackingItemGroup(std::int32_t itemID) {
    if (itemID == 20) return "Grenades";
    if (itemID == 21) return "AIDKits";
    return "Boost";
}

// Thai has a font of its own, and all other languages share one.
std::shared_ptr<dg::Font> KelUtil::GetCurFontByLang() {
    const bool thai = KelSystem::LangUseNow() == Country_Use_Lang::TH;
    if (GuiManager* gui = GuiManager::Find()) return thai ? gui->trueTypFontThai : gui->trueTypFont;
    return nullptr; // no interface scene loaded: no font
}

// Only ids 20 and 21 carry the amount, as in "GrenadesPack5"; for other items the given name is
// returned and the amount is ignored.
std::string KelUtil::GetFBTrackingItemName(std::int32_t itemID, std::string_view name, std::int32_t amount) {
    if (itemID == 20) return "GrenadesPack" + std::to_string(amount);
    if (itemID == 21) return "AIDKitsPack" + std::to_string(amount);
    return std::string(name);
}

} // namespace KelProject
