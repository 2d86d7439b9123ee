#pragma once
// Localised strings, one column per language, found by id or by their English text.
#include <cstdint>
#include <string>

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

    static void Describe(VorFramework::RecordLayout<ResourceStringConfig>& r);
};

class ConfigResourceString : public VorFramework::VorConfigDataTable<ResourceStringConfig> {
public:
    ConfigResourceString() : VorConfigDataTable("ConfigResourceString") {}

protected:
    void OnDataLoaded() override;
};

// The fixed interface texts, looked up by their English wording.
class ConfigLocalizeStatic : public VorFramework::VorConfigDataTable<ResourceStringConfig> {
public:
    ConfigLocalizeStatic() : VorConfigDataTable("ConfigLocalizeStatic") {}

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
