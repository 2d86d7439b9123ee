#pragma once
// Reads a whole table text into records of one type, by the record's layout (ConfigRecordLayout.h):
// LF or CR LF line ends, the layout's header lines skipped, "//" comment lines only where the layout allows them,
// TAB-separated cells in column order with the last column taking the rest of the line, no quoting, no trimming.
// An empty line, a line with too few cells, an empty cell without a null value or a cell that does not convert
// fails the whole text: the records are handed over only when every line was read.
//
// The reading itself is compiled once for every record type (ConfigTextReader.cpp): it sees a record as storage
// with its columns at known offsets. The text is read in one pass, number cells converted while they are scanned.
// A text of a megabyte or more is cut at line starts and read on a few threads that are joined before the call
// returns (the game's own tables are far smaller and are read on the calling thread alone).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/config/ConfigRecordLayout.h"

namespace VorFramework::detail {

enum class CellError : std::uint8_t { None, Invalid, OutOfRange };

// A whole decimal cell: without locale, "." as the point, no exponent, no blanks; nan and infinity refused.
CellError ParseFloatCell(std::string_view cell, float& out);
// "True" or "False" in any letter case.
CellError ParseBoolCell(std::string_view cell, bool& out);

// Where the records of a text go: one series of fresh records per piece of the text, pieces in file order.
class RecordSink {
public:
    virtual ~RecordSink() = default;
    virtual void Prepare(std::size_t pieces) = 0;
    // Storage of a new, default-constructed record of the given piece.
    virtual char* NewRecord(std::size_t piece) = 0;
};

// Reads every record of a text into the sink; throws ConfigFormatException on the first fault in file order.
void ReadTable(std::string_view text, std::string_view source, const RecordShape& shape, RecordSink& sink);

// The records of one text, in chunks so that a record never moves once read (the table hands out pointers).
template <class T>
class RecordBlock {
public:
    T& Add() {
        if (chunks_.empty() || chunks_.back().size() == kChunk) {
            chunks_.emplace_back();
            chunks_.back().reserve(kChunk); // never grows past this, so its records never move
        }
        ++size_;
        return chunks_.back().emplace_back();
    }
    std::size_t size() const { return size_; }
private:
    static constexpr std::size_t kChunk = 256;
    std::vector<std::vector<T>> chunks_;
    std::size_t size_ = 0;
};

// Collects the records of each piece in their own block, each record shared with its block as it is made (pieces
// are read on their own threads, so no two threads ever touch one block's count).
template <class T>
class BlockSink : public RecordSink {
public:
    using RecordList = std::vector<std::shared_ptr<T>>;
    void Prepare(std::size_t pieces) override {
        pieces_.clear();
        pieces_.resize(pieces);
        for (Piece& piece : pieces_) piece.block = std::make_shared<RecordBlock<T>>();
    }
    char* NewRecord(std::size_t index) override {
        Piece& piece = pieces_[index];
        T& record = piece.block->Add(); // never moves again
        piece.records.push_back(std::shared_ptr<T>(piece.block, &record));
        return reinterpret_cast<char*>(&record);
    }
    // Moves every record, piece after piece, onto the end of a list.
    void MoveInto(RecordList& list) {
        std::size_t total = list.size();
        for (const Piece& piece : pieces_) total += piece.records.size();
        list.reserve(total);
        for (Piece& piece : pieces_)
            for (auto& record : piece.records) list.push_back(std::move(record));
        pieces_.clear();
    }

private:
    struct Piece {
        std::shared_ptr<RecordBlock<T>> block;
        RecordList records;
    };
    std::vector<Piece> pieces_;
};

// Parses every record of a table text onto the end of a list; throws ConfigFormatException before adding anything
// on the first fault.
template <class T>
void ReadRecords(std::string_view text, std::string_view source, std::vector<std::shared_ptr<T>>& list) {
    BlockSink<T> sink;
    ReadTable(text, source, LayoutOf<T>().shape(), sink);
    sink.MoveInto(list);
}

} // namespace VorFramework::detail
