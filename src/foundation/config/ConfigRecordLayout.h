#pragma once
// How a record type maps onto the columns of its table file. Every record class describes itself once, in a
// static Describe(RecordLayout<Self>&) at the top of its source file: one line per field, in declaration order,
// giving the column name (the field's name), the member and, where the field has one, its null value (what an
// empty cell gives). Fields that a table fills after loading and indexes by name are listed as Ignored: they have
// no column but can still be found by name.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "foundation/config/TableText.h"

namespace VorFramework {

// The kinds of value a cell can hold; the order matches the member variant below. Text is a std::string of its own;
// TextView a TableText, which the reader points into the characters it keeps with the records.
enum class CellKind : std::uint8_t { UInt8, UInt16, Int16, Int32, Int64, Float, Bool, Text, TextView };

template <class K> struct CellKindOf;
template <> struct CellKindOf<std::uint8_t> { static constexpr CellKind value = CellKind::UInt8; };
template <> struct CellKindOf<std::uint16_t> { static constexpr CellKind value = CellKind::UInt16; };
template <> struct CellKindOf<std::int16_t> { static constexpr CellKind value = CellKind::Int16; };
template <> struct CellKindOf<std::int32_t> { static constexpr CellKind value = CellKind::Int32; };
template <> struct CellKindOf<std::int64_t> { static constexpr CellKind value = CellKind::Int64; };
template <> struct CellKindOf<float> { static constexpr CellKind value = CellKind::Float; };
template <> struct CellKindOf<bool> { static constexpr CellKind value = CellKind::Bool; };
template <> struct CellKindOf<std::string> { static constexpr CellKind value = CellKind::Text; };
template <> struct CellKindOf<TableText> { static constexpr CellKind value = CellKind::TextView; };

// Human words for a kind, used in error texts ("8-bit unsigned number").
std::string_view CellKindName(CellKind kind);

// The value an empty cell gives, for the field kinds that declare one.
struct NullValue {
    bool declared = false;
    std::int64_t integer = 0;
    float number = 0;
    bool boolean = false;
    std::string text;
};

// One column as the table reader sees it: its kind, where its value lies inside a record, what an empty cell gives.
struct ColumnSlot {
    CellKind kind = CellKind::Int32;
    std::size_t offset = 0;
    NullValue null;
    std::string name;
};

// Everything the table reader needs of a record type.
struct RecordShape {
    std::vector<ColumnSlot> columns;
    int headerLines = 1;
    bool comments = false;
    bool keepsText = false; // a TextView column: the reader keeps the cells' characters with the records
};

template <class T>
struct FieldInfo {
    using Member = std::variant<std::uint8_t T::*, std::uint16_t T::*, std::int16_t T::*, std::int32_t T::*,
                                std::int64_t T::*, float T::*, bool T::*, std::string T::*, TableText T::*>;
    std::string name;
    CellKind kind = CellKind::Int32;
    bool ignored = false; // no column in the file
    NullValue null;
    Member member;
};

template <class T>
class RecordLayout {
public:
    // A column whose empty cell fails the load (text columns give "" instead). The member may belong to a base
    // of the record (a record that extends another with the same columns).
    template <class M, class B>
        requires std::is_base_of_v<B, T>
    RecordLayout& Field(std::string_view name, M B::*member) {
        Add(name, static_cast<M T::*>(member), false);
        return *this;
    }
    // A column whose empty cell gives nullValue.
    template <class M, class B>
        requires std::is_base_of_v<B, T>
    RecordLayout& Field(std::string_view name, M B::*member, std::type_identity_t<M> nullValue) {
        FieldInfo<T>& f = Add(name, static_cast<M T::*>(member), false);
        f.null.declared = true;
        if constexpr (std::is_same_v<M, std::string>) f.null.text = std::move(nullValue);
        else if constexpr (std::is_same_v<M, TableText>) f.null.text = nullValue.str();
        else if constexpr (std::is_same_v<M, bool>) f.null.boolean = nullValue;
        else if constexpr (std::is_floating_point_v<M>) f.null.number = nullValue;
        else f.null.integer = static_cast<std::int64_t>(nullValue);
        return *this;
    }
    // A field without a column that indexes may still name (filled by the table after loading).
    template <class M, class B>
        requires std::is_base_of_v<B, T>
    RecordLayout& Ignored(std::string_view name, M B::*member) {
        Add(name, static_cast<M T::*>(member), true);
        return *this;
    }
    // Leading lines skipped whatever they hold (1 unless the record says otherwise).
    RecordLayout& HeaderLines(int count) {
        headerLines_ = count;
        return *this;
    }
    // Lines whose first non-blank characters are "//" are skipped (only for the record types that say so).
    RecordLayout& AllowComments() {
        comments_ = true;
        return *this;
    }

    int headerLines() const { return headerLines_; }
    bool comments() const { return comments_; }
    const std::vector<FieldInfo<T>>& fields() const { return fields_; }
    const std::vector<FieldInfo<T>>& columns() const { return columns_; } // the fields that have a column
    const RecordShape& shape() const { return shape_; }
    const FieldInfo<T>* Find(std::string_view name) const {
        for (const FieldInfo<T>& f : fields_)
            if (f.name == name) return &f;
        return nullptr;
    }

    // Builds the column list and the reader's view of it; called once the record has described itself.
    void Finish() {
        columns_.clear();
        shape_ = RecordShape();
        const T probe{};
        const char* base = reinterpret_cast<const char*>(&probe);
        for (const FieldInfo<T>& f : fields_) {
            if (f.ignored) continue;
            columns_.push_back(f);
            const std::size_t offset = std::visit(
                [&](auto member) { return static_cast<std::size_t>(reinterpret_cast<const char*>(&(probe.*member)) - base); },
                f.member);
            shape_.columns.push_back(ColumnSlot{f.kind, offset, f.null, f.name});
            shape_.keepsText = shape_.keepsText || f.kind == CellKind::TextView;
        }
        shape_.headerLines = headerLines_;
        shape_.comments = comments_;
    }

private:
    template <class M>
    FieldInfo<T>& Add(std::string_view name, M T::*member, bool ignored) {
        FieldInfo<T> f;
        f.name = std::string(name);
        f.kind = CellKindOf<M>::value;
        f.ignored = ignored;
        f.member = member;
        fields_.push_back(std::move(f));
        return fields_.back();
    }

    std::vector<FieldInfo<T>> fields_;
    std::vector<FieldInfo<T>> columns_;
    RecordShape shape_;
    int headerLines_ = 1;
    bool comments_ = false;
};

// A number in the shortest text that reads back to the same value ("1.5", "0.1").
std::string FormatFloat(float value);

// One "--- name:value" line per column of a record, in column order (the debug listings of several tables).
template <class T>
std::string FormatFields(const T& record);

// The layout of a record type, built on first use from T::Describe.
template <class T>
const RecordLayout<T>& LayoutOf() {
    static const RecordLayout<T> layout = [] {
        RecordLayout<T> l;
        T::Describe(l);
        l.Finish();
        return l;
    }();
    return layout;
}

template <class T>
std::string FormatFields(const T& record) {
    std::string text;
    for (const FieldInfo<T>& f : LayoutOf<T>().columns()) {
        text += "--- ";
        text += f.name;
        text += ':';
        switch (f.kind) {
        case CellKind::UInt8: text += std::to_string(record.*std::get<0>(f.member)); break;
        case CellKind::UInt16: text += std::to_string(record.*std::get<1>(f.member)); break;
        case CellKind::Int16: text += std::to_string(record.*std::get<2>(f.member)); break;
        case CellKind::Int32: text += std::to_string(record.*std::get<3>(f.member)); break;
        case CellKind::Int64: text += std::to_string(record.*std::get<4>(f.member)); break;
        case CellKind::Float: text += FormatFloat(record.*std::get<5>(f.member)); break;
        case CellKind::Bool: text += (record.*std::get<6>(f.member)) ? "True" : "False"; break;
        case CellKind::Text: text += record.*std::get<7>(f.member); break;
        case CellKind::TextView: text += (record.*std::get<8>(f.member)).view(); break;
        }
        text += '\n';
    }
    return text;
}

} // namespace VorFramework
