#pragma once
// Localised strings, one column per language, found by id or by their English text.
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/KelEnums.h"
#include "foundation/config/VorConfigDataTable.h"

namespace KelProject {

// One row of the table.
struct ResourceStringConfig {
    std::int32_t id = 0;
    std::string English;
    std::string German;
    std::string Russian;
    std::string French;
    std::string Italian;
    std::string Japanese;
    std::string TChinese;
    std::string SChinese;
    std::string Spanish;
    std::string Thai;
    std::string Korean;
    std::string Vietnamese;
    std::string Portuguese;
    std::string Turkish;
    std::string Indonesia;
    std::string strKey;     // the English text lower-cased, set at load

    // The column of a language; English for None, US and any value outside the list.
    const std::string& GetText(Country_Use_Lang lang) const;

    static void Describe(VorFramework::RecordLayout<ResourceStringConfig>& r);
    // Its rows read by a reader built for these columns (ConfigRowReader.h).
    static VorFramework::detail::RowReader TableRowReader();
};

class ConfigResourceString : public VorFramework::VorConfigDataTable<ResourceStringConfig> {
public:
    ConfigResourceString() : VorConfigDataTable("ConfigResourceString") {}

    // The row of the id (index lookup); null when there is none.
    RecordPtr GetConfigByID(std::int32_t id) const;
    // The earliest row whose English text equals the text in any letter case (ASCII); null for an empty text.
    RecordPtr GetConfigByTextE(std::string_view text) const;

protected:
    void OnDataLoaded() override;
};

// The fixed interface texts, looked up by their English wording.
class ConfigLocalizeStatic : public VorFramework::VorConfigDataTable<ResourceStringConfig> {
public:
    ConfigLocalizeStatic() : VorConfigDataTable("ConfigLocalizeStatic") {}

    // As ConfigResourceString::GetConfigByTextE.
    RecordPtr GetConfigByTextE(std::string_view text) const;
    // A fixed English interface text in the player's language: the text unchanged until the player has pressed
    // play, for the languages None and US, and when neither this table nor the resource strings hold it;
    // otherwise the language's column of the row found, as it is (also when that cell is empty).
    std::string GetCurLocalizeText(std::string_view curE) const;

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
