#pragma once
// The persistent key-value store the game keeps its progress, settings and flags in.
//
// Every key lives in memory once the store is open, so reads never touch the disk. Each key holds one kind of
// value (int, float or string); reading a key that is absent or holds another kind gives the caller's default,
// and setting a key with another kind replaces its kind. Save() writes every change since the last save in one
// SQLite transaction, so a save either lands whole or not at all, and a committed save survives a killed
// process or a power cut (WAL, synchronous=FULL). A file that is not a usable store is moved aside as
// "<name>.corrupt-<UTC time>" with an error line and the store goes on with a new file: empty, or, when the file
// failed its integrity check but its table still reads, holding every key that still reads (one line says how
// many were kept and how many lost; a list of the key names, kept on pages of its own, finds keys past the damage).
//
// The store's folder is locked while it is open (DataFolderLock): a second process opening a store in the same
// folder is refused, so two copies of the game never save over each other.
//
// Never opened (headless tests, tools), the store works in memory only and Save() does nothing.
// Call from the main thread; the calls are serialised, so a stray call from another thread is still safe.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace dg {

class PlayerPrefs {
public:
    // Closes any open store (saving it), then loads every key of `file` into memory in place of what the store
    // held; creates the file and its folder when missing. A damaged file is moved aside and the store opens
    // empty (true). False when no file can be used at all (say, no permission): the store then runs in memory.
    // False too when another process holds the folder's lock: FolderInUse() tells that case apart.
    static bool Open(const std::filesystem::path& file);
    static bool FolderInUse(); // the last Open was refused because another process has the store's folder open
    static void Close();    // saves, closes the file and empties the store (back to the never-opened state)
    static bool IsOpen();   // true while a file backs the store
    static std::filesystem::path Path(); // the open file, empty when none

    enum class Kind { None, Int, Float, String };

    static bool HasKey(std::string_view key);                                    // any kind
    static Kind KindOf(std::string_view key);                                    // None when absent
    // The value as text whatever its kind: an int in decimal, a float in its shortest round-trip form, a string
    // as it is; empty when absent. For keeping a value that a reader of another kind could not take.
    static std::string ValueText(std::string_view key);
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    static void SetInt(std::string_view key, std::int32_t value);
    static float GetFloat(std::string_view key, float defaultValue = 0.f);       // bit-exact, NaN and -0 included
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes every change since the last save in one transaction. On failure it logs an error and keeps the
    // changes for the next Save(). True when nothing was pending or no file is open.
    static bool Save();

    static std::size_t KeyCount();          // keys in memory, for tests and the developer panel
    static std::size_t PendingChangeCount(); // keys changed since the last save (a DeleteAll counts as one)
};

} // namespace dg
