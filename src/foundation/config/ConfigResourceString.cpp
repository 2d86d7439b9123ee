/*
 * Describes the columns of a string row to the table reader and, after loading, derives the
 * lower-cased key that text lookups search by. Two tables share this one record type, so the
 * layout and the row reader serve both. Each table's OnDataLoaded fills the keys first and then
 * builds its own indexes.
 */
#include "foundation/config/ConfigResourceString.h"

#include "foundation/config/ConfigRowReader.h"

#include <cctype>

namespace KelProject {

void ResourceStringConfig::Describe(VorFramework::RecordLayout<ResourceStringConfig>& r) {
    // No null value is given, so an empty id cell fails the load, while an empty language cell
    // just gives "".
    r.Field("id",         &ResourceStringConfig::id);
    r.Field("English",    &ResourceStringConfig::English,    "");
    r.Field("German",     &ResourceStringConfig::German,     "");
    r.Field("Russian",    &ResourceStringConfig::Russian,    "");
    r.Field("French",     &ResourceStringConfig::French,     "");
    r.Field("Italian",    &ResourceStringConfig::Italian,    "");
    r.Field("Japanese",   &ResourceStringConfig::Japanese,   "");
    r.Field("TChinese",   &ResourceStringConfig::TChinese,   "");
    r.Field("SChinese",   &ResourceStringConfig::SChinese,   "");
    r.Field("Spanish",    &ResourceStringConfig::Spanish,    "");
    r.Field("Thai",       &ResourceStringConfig::Thai,       "");
    r.Field("Korean",     &ResourceStringConfig::Korean,     "");
    r.Field("Vietnamese", &ResourceStringConfig::Vietnamese, "");
    r.Field("Portuguese", &ResourceStringConfig::Portuguese, "");
    r.Field("Turkish",    &ResourceStringConfig::Turkish,    "");
    r.Field("Indonesia",  &ResourceStringConfig::Indonesia,  "");
    r.Ignored("strKey",   &ResourceStringConfig::strKey);
}

VorFramework::detail::RowReader ResourceStringConfig::TableRowReader() {
    // Same members and order as in Describe, without strKey, which has no column.
    // ListMatchesLayout compares offsets and kinds; on a mismatch RowReaderFor gives nullptr and
    // the shape-driven reader takes the rows instead.
    return VorFramework::detail::RowReaderFor<
        ResourceStringConfig, &ResourceStringConfig::id, &ResourceStringConfig::English,
        &ResourceStringConfig::German, &ResourceStringConfig::Russian, &ResourceStringConfig::French,
        &ResourceStringConfig::Italian, &ResourceStringConfig::Japanese, &ResourceStringConfig::TChinese,
        &ResourceStringConfig::SChinese, &ResourceStringConfig::Spanish, &ResourceStringConfig::Thai,
        &ResourceStringConfig::Korean, &ResourceStringConfig::Vietnamese, &ResourceStringConfig::Portuguese,
        &ResourceStringConfig::Turkish, &ResourceStringConfig::Indonesia>();
}

void ConfigResourceString::OnDataLoaded() {
    for (const auto& record : records()) {
        record->strKey = record->English;
        // The cast matters because std::tolower is undefined for negative values other than EOF,
        // which bytes above 0x7F become where char is signed.
        for (char& ch : record->strKey) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    // Must follow the loop, since strKey is empty until then.
    RebuildIndexField<std::string>("strKey");
    RebuildIndexField<std::int32_t>("id");
}

void ConfigLocalizeStatic::OnDataLoaded() {
    for (const auto& record : records()) {
        record->strKey = record->English;
        for (char& ch : record->strKey) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    RebuildIndexField<std::string>("strKey");
}

} // namespace KelProject
