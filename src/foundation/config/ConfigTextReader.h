#pragma once
// Reads a whole table text into records of one type, by the record's layout (ConfigRecordLayout.h):
// LF or CR LF line ends, the layout's header lines skipped, "//" comment lines only where the layout allows them,
// TAB-separated cells in column order with the last column taking the rest of the line, no quoting, no trimming.
// An empty line, a line with too few cells, an empty cell without a null value or a cell that does not convert
// fails the whole text: the records are handed over only when every line was read.
//
// The reading itself is compiled once for every record type (ConfigTextReader.cpp): it sees a record as storage
// with its columns at known offsets. A structural pass finds every TAB and LF of a few kilobytes at a time (byte
// compares gathered into bit masks), so each row's cells are read at known extents: numbers converted in place from
// the bytes that end them, texts copied once (into a TableText field's buffer kept with the records, or a string).
// A line that reading does not take (a short row, TABs in the last column, an unusual or faulty cell) is read
// again by the cell readers, which take every form the format allows and raise the error with its line and column.
// A text of a megabyte or more is cut at line starts into pieces that the calling thread and a few helper threads
// take in turn; the call returns when every piece is read (the game's own tables are far smaller and are read on the calling thread alone).
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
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

// Where the records of a text go. The reader cuts a text into pieces at line starts and reads each piece into
// storage of its own (on several threads for a large text); only when every piece has been read without a fault
// are the records handed to the list, so a fault leaves the list as it was.
class RecordSink {
public:
    virtual ~RecordSink() = default;
    // Called once, on the calling thread, before any piece is read.
    virtual void Prepare(std::size_t pieces) = 0;
    // Room for up to `capacity` records of one piece (again after a fault, to read the piece a second time).
    // Called from the thread that reads the piece.
    virtual void Reserve(std::size_t piece, std::size_t capacity) = 0;
    // Storage of the piece's next record, default-constructed (after the record before it, never beyond capacity).
    virtual char* NewRecord(std::size_t piece) = 0;
    // Room for `bytes` characters that live as long as the piece's records: where the reader copies the cells of
    // TableText fields (only for a record type that has one; once per reading of the piece, after Reserve).
    virtual char* KeepText(std::size_t piece, std::size_t bytes) = 0;
    // The piece was read and holds `count` records (the thread that read it).
    virtual void Seal(std::size_t piece, std::size_t count) = 0;
    // Every piece sealed: their records go onto the end of the list, piece after piece (calling thread; the list
    // is unchanged if this throws).
    virtual void Commit() = 0;
};

// A row reader built for one record type's columns (ConfigRowReader.h): the row's cells lie between the row start s
// and the separators at base + sep[0 .. columns-1]; false when the row needs the cell readers. A record type offers
// one by a static `RowReader TableRowReader()`, defined where its columns are listed (the type's source file).
using RowReader = bool (*)(char* record, const ColumnSlot* columns, const char* s, const char* base,
                           const std::uint32_t* sep, const char* limit, char*& kept);

// Reads every record of a text into the sink; throws ConfigFormatException on the first fault in file order. A
// row reader, when given, reads the rows whose extents are known in place of the reader driven by the shape.
void ReadTable(std::string_view text, std::string_view source, const RecordShape& shape, RecordSink& sink,
               RowReader rows = nullptr);

// Each piece's records lie in one array, and every record shares that array's ownership: a caller that keeps one
// record keeps its piece alive, and a table of a handful of rows costs one allocation for its records. A record is
// constructed just before its line is read, while its memory is about to be written anyway.
template <class T>
class ListSink final : public RecordSink {
public:
    using RecordList = std::vector<std::shared_ptr<T>>;
    explicit ListSink(RecordList& list) : list_(list) {}

    void Prepare(std::size_t pieces) override {
        pieces_.clear();
        pieces_.resize(pieces);
    }
    void Reserve(std::size_t piece, std::size_t capacity) override {
        pieces_[piece].block = std::make_shared<Block>(capacity);
    }
    char* NewRecord(std::size_t piece) override {
        Block& block = *pieces_[piece].block;
        T* record = ::new (static_cast<void*>(block.storage + block.constructed)) T();
        ++block.constructed;
        return reinterpret_cast<char*>(record);
    }
    char* KeepText(std::size_t piece, std::size_t bytes) override {
        Block& block = *pieces_[piece].block;
        block.text = std::make_unique_for_overwrite<char[]>(bytes);
        return block.text.get();
    }
    void Seal(std::size_t piece, std::size_t count) override {
        Piece& p = pieces_[piece];
        p.records.reserve(count);
        for (std::size_t i = 0; i < count; ++i) p.records.emplace_back(p.block, p.block->storage + i);
    }
    void Commit() override {
        if (list_.empty() && pieces_.size() == 1) {
            list_.swap(pieces_[0].records);
            return;
        }
        std::size_t total = list_.size();
        for (const Piece& p : pieces_) total += p.records.size();
        list_.reserve(total);
        for (Piece& p : pieces_) std::move(p.records.begin(), p.records.end(), std::back_inserter(list_));
    }

private:
    // Storage for a piece's records, of which the first `constructed` are alive.
    struct Block {
        explicit Block(std::size_t capacity) : storage(std::allocator<T>().allocate(capacity)), capacity(capacity) {}
        ~Block() {
            std::destroy_n(storage, constructed);
            std::allocator<T>().deallocate(storage, capacity);
        }
        Block(const Block&) = delete;
        Block& operator=(const Block&) = delete;
        T* const storage;
        const std::size_t capacity;
        std::size_t constructed = 0;
        std::unique_ptr<char[]> text; // the characters of the records' TableText fields
    };
    struct Piece {
        std::shared_ptr<Block> block;
        RecordList records;
    };
    RecordList& list_;
    std::vector<Piece> pieces_;
};

// Parses every record of a table text onto the end of a list; throws ConfigFormatException before adding anything
// on the first fault.
template <class T>
void ReadRecords(std::string_view text, std::string_view source, std::vector<std::shared_ptr<T>>& list) {
    ListSink<T> sink(list);
    RowReader rows = nullptr;
    if constexpr (requires { { T::TableRowReader() } -> std::same_as<RowReader>; }) rows = T::TableRowReader();
    ReadTable(text, source, LayoutOf<T>().shape(), sink, rows);
}

} // namespace VorFramework::detail
