#pragma once
// Small record types and a table over each, shaped like the game's records, for pinning the table format.
#include <cstdint>
#include <string>

#include "foundation/config/VorConfigDataTable.h"

namespace config_test {

using VorFramework::RecordLayout;

// No null values: every number or boolean cell must be filled.
struct PlainRow {
    std::int32_t id = 0;
    std::uint8_t small = 0;
    bool flag = false;
    float ratio = 0;
    std::string name;
    static void Describe(RecordLayout<PlainRow>& r) {
        r.Field("id", &PlainRow::id);
        r.Field("small", &PlainRow::small);
        r.Field("flag", &PlainRow::flag);
        r.Field("ratio", &PlainRow::ratio);
        r.Field("name", &PlainRow::name);
    }
};

// The same columns, with "//" comment lines allowed.
struct CommentedRow : PlainRow {
    static void Describe(RecordLayout<CommentedRow>& r) {
        r.Field("id", &CommentedRow::id);
        r.Field("small", &CommentedRow::small);
        r.Field("flag", &CommentedRow::flag);
        r.Field("ratio", &CommentedRow::ratio);
        r.Field("name", &CommentedRow::name);
        r.AllowComments();
    }
};

// Every kind with a declared null value, and a text whose null value is not empty.
struct NullableRow {
    std::int32_t id = 0;
    std::uint8_t small = 0;
    bool flag = false;
    float ratio = 0;
    std::string label;
    std::string name;
    static void Describe(RecordLayout<NullableRow>& r) {
        r.Field("id", &NullableRow::id);
        r.Field("small", &NullableRow::small, 7);
        r.Field("flag", &NullableRow::flag, true);
        r.Field("ratio", &NullableRow::ratio, 0.5f);
        r.Field("label", &NullableRow::label, "E");
        r.Field("name", &NullableRow::name);
    }
};

// The signed and wide kinds.
struct WideRow {
    std::int16_t s16 = 0;
    std::uint16_t u16 = 0;
    std::int64_t s64 = 0;
    std::int32_t s32 = 0;
    static void Describe(RecordLayout<WideRow>& r) {
        r.Field("s16", &WideRow::s16);
        r.Field("u16", &WideRow::u16);
        r.Field("s64", &WideRow::s64);
        r.Field("s32", &WideRow::s32);
    }
};

// Two header lines, as the step-distance and skill-effect tables have.
struct TwoHeaderRow {
    std::int32_t id = 0;
    std::string name;
    static void Describe(RecordLayout<TwoHeaderRow>& r) {
        r.Field("id", &TwoHeaderRow::id);
        r.Field("name", &TwoHeaderRow::name);
        r.HeaderLines(2);
    }
};

// One text column: a comment-looking line is a record here.
struct OneTextRow {
    std::string text;
    static void Describe(RecordLayout<OneTextRow>& r) { r.Field("text", &OneTextRow::text); }
};

// A table that indexes its rows by id and by name, and counts its completed loads.
template <class Row>
class CountingTable : public VorFramework::VorConfigDataTable<Row> {
public:
    CountingTable() : VorFramework::VorConfigDataTable<Row>("CountingTable") {}
    int loads = 0;

protected:
    void OnDataLoaded() override {
        ++loads;
        this->template RebuildIndexField<std::int32_t>("id");
    }
};

} // namespace config_test
