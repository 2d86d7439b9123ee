#pragma once
// The text of a table cell that a record keeps without a heap block of its own. The table reader points it into one
// buffer of the cells' characters kept with the records (the records' shared block owns it), so a table of long
// texts costs one allocation a piece instead of one a cell. Any other TableText (a copy, one assigned from a string,
// a record copied out of its table) owns its characters, so it stays valid whatever becomes of the table.
// It reads as a std::string_view and converts to std::string, so code that copies the text keeps working.
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

namespace VorFramework {

class TableText;
namespace detail {
void PointTableText(TableText& text, std::string_view kept);
}

class TableText {
public:
    TableText() = default;
    TableText(std::string text) : owned_(std::move(text)), view_(owned_) {}
    TableText(std::string_view text) : owned_(text), view_(owned_) {}
    TableText(const char* text) : TableText(std::string_view(text)) {}
    // A copy owns its characters: a view into a table's buffer must not outlive the table's records.
    TableText(const TableText& other) : owned_(other.view_), view_(owned_) {}
    TableText(TableText&& other) noexcept : TableText() { *this = std::move(other); }
    ~TableText() = default;
    TableText& operator=(const TableText& other) {
        if (this != &other) Own(other.view_);
        return *this;
    }
    TableText& operator=(TableText&& other) noexcept {
        if (this == &other) return *this;
        if (other.view_.data() == other.owned_.data()) {
            owned_ = std::move(other.owned_);
            view_ = owned_; // a short text moved inside the string: its characters are in this object now
        } else {
            Own(other.view_); // a view stays with the records it came from
        }
        other.owned_.clear();
        other.view_ = other.owned_;
        return *this;
    }
    TableText& operator=(std::string_view text) {
        Own(text);
        return *this;
    }
    TableText& operator=(const std::string& text) { return *this = std::string_view(text); }
    TableText& operator=(const char* text) { return *this = std::string_view(text); }

    std::string_view view() const { return view_; }
    operator std::string_view() const { return view_; } // the text, no copy
    std::string str() const { return std::string(view_); }
    operator std::string() const { return str(); } // a copy, for code that keeps strings
    const char* data() const { return view_.data(); }
    std::size_t size() const { return view_.size(); }
    bool empty() const { return view_.empty(); }
    auto begin() const { return view_.begin(); }
    auto end() const { return view_.end(); }

    friend bool operator==(const TableText& a, const TableText& b) { return a.view_ == b.view_; }
    friend bool operator==(const TableText& a, std::string_view b) { return a.view_ == b; }
    friend bool operator==(const TableText& a, const char* b) { return a.view_ == std::string_view(b); }
    friend bool operator==(const TableText& a, const std::string& b) { return a.view_ == std::string_view(b); }
    friend std::ostream& operator<<(std::ostream& out, const TableText& text) { return out << text.view_; }

private:
    friend void detail::PointTableText(TableText& text, std::string_view kept);
    void Own(std::string_view text) {
        owned_.assign(text.data(), text.size());
        view_ = owned_;
    }

    std::string owned_;
    std::string_view view_{owned_};
};

namespace detail {
// The reader's way in: the cell's characters inside the buffer kept with the records (no allocation).
inline void PointTableText(TableText& text, std::string_view kept) {
    text.owned_.clear();
    text.view_ = kept;
}
} // namespace detail

} // namespace VorFramework
