#include "engine/prefs/PlayerPrefs.h"

#include <sqlite3.h>

#include <bit>
#include <climits>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <system_error>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/prefs/DataFolderLock.h"
#include "engine/util/Numbers.h"

namespace dg {
namespace {

namespace fs = std::filesystem;

// The file layout. A float is kept as its IEEE-754 bit pattern in ivalue because SQLite turns NaN into NULL and
// stores integral REAL values as integers (so -0.0 would come back as +0.0); fvalue holds the same number only
// for people reading the file with the sqlite3 shell.
constexpr int kSchemaVersion = 1;
constexpr const char* kCreateSchema =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ivalue INTEGER, fvalue REAL,"
    " svalue TEXT) WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT key, kind, ivalue, svalue FROM prefs";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, kind, ivalue, fvalue, svalue) VALUES(?1, ?2, ?3, ?4, ?5) ON CONFLICT(key) DO UPDATE"
    " SET kind = excluded.kind, ivalue = excluded.ivalue, fvalue = excluded.fvalue, svalue = excluded.svalue";
constexpr const char* kDeleteOne = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";
// The names of the keys again, in a table of their own and so on other pages than the values. When a damaged page
// stops a scan of the values, every named key can still be looked up one by one, and the names tell how many keys
// were lost. Files written before the table existed get it when they next open.
constexpr const char* kCreateNames = "CREATE TABLE prefs_keys(key TEXT PRIMARY KEY NOT NULL) WITHOUT ROWID";
constexpr const char* kAddName = "INSERT OR IGNORE INTO prefs_keys(key) VALUES(?1)";
constexpr const char* kDropName = "DELETE FROM prefs_keys WHERE key = ?1";
constexpr const char* kDropAllNames = "DELETE FROM prefs_keys";

// Stored kind numbers; the variant index plus one, so that 0 (a NULL read as an integer) is never a valid kind.
using Value = std::variant<std::int32_t, float, std::string>;
constexpr std::int64_t kKindInt = 1, kKindFloat = 2, kKindString = 3;

// A second connection holding the write lock (another copy of the game) is waited for this long.
constexpr int kBusyTimeoutMs = 1000;

struct StmtDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

struct Connection {
    sqlite3* db = nullptr;
    Stmt begin, commit, rollback, upsert, deleteOne, deleteAll, addName, dropName, dropAllNames;

    ~Connection() { Close(); }
    void Close() {
        begin.reset(), commit.reset(), rollback.reset(), upsert.reset(), deleteOne.reset(), deleteAll.reset();
        addName.reset(), dropName.reset(), dropAllNames.reset();
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }
};

// Unusable: the file is not a store we can read (garbage, damaged, another program's database) and goes aside.
// Unavailable: the file may be fine but cannot be used now (permissions, a folder in its place, locked, disk
// errors); it is left alone and the store runs in memory.
enum class Outcome { Ok, Unusable, Unavailable };

struct Failure {
    Outcome outcome = Outcome::Ok;
    std::string reason;
    bool damaged = false; // a store of ours whose pages went bad (not garbage, not another program's file)
    explicit operator bool() const { return outcome != Outcome::Ok; }
};

Outcome Classify(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? Outcome::Unusable : Outcome::Unavailable;
}

Failure SqlFailure(sqlite3* db, int rc, std::string_view doing) {
    return {Classify(rc), fmt::format("{}: {} (code {})", doing, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc), rc),
            (rc & 0xff) == SQLITE_CORRUPT};
}

Failure Prepare(sqlite3* db, const char* sql, Stmt& out, Outcome onError = Outcome::Unavailable) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    out.reset(raw);
    if (rc == SQLITE_OK) return {};
    Failure f = SqlFailure(db, rc, "preparing a statement");
    // A plain SQLITE_ERROR while preparing means a table or column we rely on is missing or shaped otherwise.
    if ((rc & 0xff) == SQLITE_ERROR) f.outcome = onError;
    return f;
}

// Runs a statement that returns no rows, then makes it ready for the next use.
int Run(sqlite3_stmt* s) {
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
}

Failure RunSql(sqlite3* db, const char* sql, std::string_view doing) {
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? Failure{} : SqlFailure(db, rc, doing);
}

// Reads the single text or integer value of a pragma.
Failure ReadPragma(sqlite3* db, const char* sql, std::string& text) {
    Stmt s;
    if (Failure f = Prepare(db, sql, s)) return f;
    int rc = sqlite3_step(s.get());
    if (rc == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(s.get(), 0);
        text = t ? reinterpret_cast<const char*>(t) : "";
        return {};
    }
    return SqlFailure(db, rc == SQLITE_DONE ? SQLITE_CORRUPT : rc, sql);
}

// Makes a row into a value; false (with the reason) for a row this version cannot read.
bool DecodeRow(sqlite3_stmt* s, Value& value, std::string& why) {
    if (sqlite3_column_type(s, 1) != SQLITE_INTEGER) return why = "kind is not a number", false;
    const std::int64_t kind = sqlite3_column_int64(s, 1);
    const bool intColumn = sqlite3_column_type(s, 2) == SQLITE_INTEGER;
    const std::int64_t i = sqlite3_column_int64(s, 2);
    if (kind == kKindInt) {
        if (!intColumn || i < INT32_MIN || i > INT32_MAX) return why = "int value missing or out of range", false;
        value = static_cast<std::int32_t>(i);
    } else if (kind == kKindFloat) {
        if (!intColumn || i < 0 || i > UINT32_MAX) return why = "float bits missing or out of range", false;
        value = std::bit_cast<float>(static_cast<std::uint32_t>(i));
    } else if (kind == kKindString) {
        if (sqlite3_column_type(s, 3) == SQLITE_NULL) return why = "string value missing", false;
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 3));
        value = std::string(t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 3)));
    } else {
        return why = fmt::format("unknown kind {}", kind), false;
    }
    return true;
}

using Entries = std::map<std::string, Value, std::less<>>;
using KeySet = std::set<std::string, std::less<>>;

// Stops SQLite from checkpointing into the file or deleting its -wal when the connection closes. On while we
// judge a file, so that a file we then move aside goes with its log exactly as we found them.
void HandsOff(sqlite3* db, bool on) {
    int flag = on ? 1 : 0;
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, flag, nullptr);
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &flag);
}

// WAL commits with one sync of the log; synchronous=FULL makes that sync happen at every commit, so a save that
// returned true survives a power cut and not only a killed process.
Failure MakeDurable(sqlite3* db, const fs::path& path) {
    std::string mode;
    if (Failure f = ReadPragma(db, "PRAGMA journal_mode=WAL", mode)) return f;
    if (mode != "wal")
        Debug::LogWarning(fmt::format("PlayerPrefs: {} stays in journal mode '{}' (no WAL here)", path.string(), mode));
    return RunSql(db, "PRAGMA synchronous=FULL", "setting synchronous");
}

// Opens `path` (creating it when missing), checks that it is a store of ours and loads it. Rows this version
// cannot read are left out of `entries` and named in `dropped`, so the next save deletes them. Nothing is written
// to a file before it has passed every check.
Failure OpenFile(const fs::path& path, Connection& c, Entries& entries, KeySet& dropped, std::string& droppedWhy) {
    int rc = sqlite3_open_v2(path.c_str(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return SqlFailure(c.db, rc, "opening");
    sqlite3_extended_result_codes(c.db, 1);
    sqlite3_busy_timeout(c.db, kBusyTimeoutMs);
    HandsOff(c.db, true);

    std::string text;
    if (Failure f = ReadPragma(c.db, "PRAGMA quick_check", text)) return f;
    if (text != "ok") return {Outcome::Unusable, "integrity check: " + text, true};
    if (Failure f = ReadPragma(c.db, "PRAGMA user_version", text)) return f;
    const std::string version = text;
    if (Failure f = ReadPragma(c.db, "SELECT count(*) FROM sqlite_schema", text)) return f;
    const bool fresh = text == "0" && version == "0";
    if (!fresh && version != std::to_string(kSchemaVersion))
        return {Outcome::Unusable, fmt::format("schema version {} where {} was expected", version, kSchemaVersion)};
    if (fresh) {
        if (Failure f = MakeDurable(c.db, path)) return f;
        const std::string create = fmt::format("BEGIN IMMEDIATE; {}; {}; PRAGMA user_version={}; COMMIT",
                                               kCreateSchema, kCreateNames, kSchemaVersion);
        if (Failure f = RunSql(c.db, create.c_str(), "creating the table")) return f;
    }

    // Preparing every statement checks the table's shape: a missing column or key constraint fails here.
    Stmt select;
    const std::pair<const char*, Stmt*> statements[] = {
        {kSelectAll, &select}, {"BEGIN IMMEDIATE", &c.begin}, {"COMMIT", &c.commit},        {"ROLLBACK", &c.rollback},
        {kUpsert, &c.upsert},  {kDeleteOne, &c.deleteOne},    {kDeleteAll, &c.deleteAll}};
    for (auto [sql, stmt] : statements)
        if (Failure f = Prepare(c.db, sql, *stmt, Outcome::Unusable)) return f;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
        std::string key(k ? k : "", static_cast<std::size_t>(sqlite3_column_bytes(select.get(), 0)));
        Value value;
        std::string why;
        if (DecodeRow(select.get(), value, why)) {
            entries.insert_or_assign(std::move(key), std::move(value));
        } else {
            if (droppedWhy.empty()) droppedWhy = fmt::format("'{}': {}", key, why);
            dropped.insert(std::move(key));
        }
    }
    if (rc != SQLITE_DONE) return SqlFailure(c.db, rc, "reading the keys");
    select.reset();

    if (!fresh)
        if (Failure f = MakeDurable(c.db, path)) return f;
    HandsOff(c.db, false);
    if (Failure f = ReadPragma(c.db, "SELECT count(*) FROM sqlite_schema WHERE name = 'prefs_keys'", text)) return f;
    if (text == "0") {
        const std::string add =
            fmt::format("BEGIN IMMEDIATE; {}; INSERT INTO prefs_keys SELECT key FROM prefs; COMMIT", kCreateNames);
        if (Failure f = RunSql(c.db, add.c_str(), "adding the key names")) return f;
    }
    const std::pair<const char*, Stmt*> names[] = {
        {kAddName, &c.addName}, {kDropName, &c.dropName}, {kDropAllNames, &c.dropAllNames}};
    for (auto [sql, stmt] : names)
        if (Failure f = Prepare(c.db, sql, *stmt, Outcome::Unusable)) return f;
    return {};
}

int BindValue(sqlite3_stmt* s, const std::string& key, const Value& value) {
    int rc = sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (rc != SQLITE_OK) return rc;
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        rc = sqlite3_bind_int64(s, 2, kKindInt);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int64(s, 3, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        rc = sqlite3_bind_int64(s, 2, kKindFloat);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int64(s, 3, std::bit_cast<std::uint32_t>(*f));
        if (rc == SQLITE_OK) rc = sqlite3_bind_double(s, 4, *f);
    } else {
        const std::string& text = std::get<std::string>(value);
        rc = sqlite3_bind_int64(s, 2, kKindString);
        if (rc == SQLITE_OK) rc = sqlite3_bind_text64(s, 5, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    return rc;
}

// Writes the pending changes in one transaction; on any failure the transaction is rolled back whole.
Failure WriteChanges(Connection& c, const Entries& entries, const KeySet& dirty, bool clearAll) {
    auto fail = [&](int rc, std::string_view doing) {
        Failure f = SqlFailure(c.db, rc, doing);
        if (!sqlite3_get_autocommit(c.db)) Run(c.rollback.get());
        return f;
    };
    if (int rc = Run(c.begin.get())) return fail(rc, "starting the transaction");
    if (clearAll) {
        if (int rc = Run(c.deleteAll.get())) return fail(rc, "deleting all keys");
        if (int rc = Run(c.dropAllNames.get())) return fail(rc, "deleting all key names");
    }
    auto bindKey = [](sqlite3_stmt* s, const std::string& key) {
        return sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    };
    for (const std::string& key : dirty) {
        auto it = entries.find(key);
        int rc;
        if (it != entries.end()) {
            rc = BindValue(c.upsert.get(), key, it->second);
            rc = rc ? rc : Run(c.upsert.get());
            rc = rc ? rc : bindKey(c.addName.get(), key);
            rc = rc ? rc : Run(c.addName.get());
        } else {
            rc = bindKey(c.deleteOne.get(), key);
            rc = rc ? rc : Run(c.deleteOne.get());
            rc = rc ? rc : bindKey(c.dropName.get(), key);
            rc = rc ? rc : Run(c.dropName.get());
        }
        if (rc) {
            for (sqlite3_stmt* s : {c.upsert.get(), c.deleteOne.get(), c.addName.get(), c.dropName.get()})
                sqlite3_reset(s), sqlite3_clear_bindings(s);
            return fail(rc, fmt::format("writing key '{}'", key));
        }
    }
    if (int rc = Run(c.commit.get())) return fail(rc, "committing");
    return {};
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// SQLite keeps a store's recent commits in -wal (and the undo log in -journal); they belong with the main file.
constexpr const char* kCompanions[] = {"-wal", "-journal", "-shm"};

// Moves the file and its companions to "<file>.corrupt-<UTC time>[-n]"; returns the new main name, empty on failure.
fs::path MoveAside(const fs::path& path, std::string& error) {
    const std::string base = path.native() + ".corrupt-" + UtcStamp();
    auto taken = [](const std::string& name) {
        std::error_code ec;
        if (fs::exists(fs::symlink_status(name, ec))) return true;
        for (const char* suffix : kCompanions)
            if (fs::exists(fs::symlink_status(name + suffix, ec))) return true;
        return false;
    };
    std::string target = base;
    for (int n = 2; taken(target); ++n) {
        if (n > 1000) return error = "no free name beside it", fs::path();
        target = fmt::format("{}-{}", base, n);
    }
    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) return error = fmt::format("renaming it failed: {}", ec.message()), fs::path();
    for (const char* suffix : kCompanions) {
        const fs::path from = path.native() + suffix;
        if (!fs::exists(fs::symlink_status(from, ec))) continue;
        fs::rename(from, target + suffix, ec);
        if (ec) return error = fmt::format("renaming its {} file failed: {}", suffix, ec.message()), fs::path();
    }
    return target;
}

// What still reads in a damaged store of ours. A damaged page stops a scan of the table where it lies, so the
// values are read from both ends up to the damage, and every key named in the list of names (which lies on pages
// of its own) is then looked up by itself: only keys on pages that do not read are lost.
class Salvage {
public:
    Entries entries;
    std::size_t lost = 0;  // keys known to have been saved that do not read
    bool allKnown = false; // the list of names read whole, so `lost` is every key lost

    // False when the table cannot be read at all (nothing to keep).
    bool Collect(sqlite3* db) {
        std::string version;
        Stmt up, down, one, before, namesUp, namesDown;
        if (ReadPragma(db, "PRAGMA user_version", version) || version != std::to_string(kSchemaVersion) ||
            Prepare(db, "SELECT key, kind, ivalue, svalue FROM prefs ORDER BY key", up) ||
            Prepare(db, "SELECT key, kind, ivalue, svalue FROM prefs ORDER BY key DESC", down) ||
            Prepare(db, "SELECT key, kind, ivalue, svalue FROM prefs WHERE key = ?1", one) ||
            Prepare(db, "SELECT key, kind, ivalue, svalue FROM prefs WHERE key < ?1 ORDER BY key DESC", before))
            return false;
        if (Read(up.get(), true)) Read(down.get(), true);
        // The names read like the values: from both ends up to any damage of their own.
        KeySet names;
        bool namesDamaged = true;
        if (!Prepare(db, "SELECT key FROM prefs_keys ORDER BY key", namesUp) &&
            !Prepare(db, "SELECT key FROM prefs_keys ORDER BY key DESC", namesDown)) {
            namesDamaged = ReadNames(namesUp.get(), names) && ReadNames(namesDown.get(), names);
        }
        for (const std::string& key : names) {
            if (entries.count(key) || unreadable_.count(key)) continue;
            sqlite3_bind_text64(one.get(), 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
            Read(one.get(), false);
        }
        // A key that the tree keeps between a damaged page and the next one is not found by its own lookup, which
        // goes down into the damaged page first; a step back from the key after it reaches it.
        for (const std::string& key : names) {
            if (entries.count(key) || unreadable_.count(key)) continue;
            auto next = entries.upper_bound(key);
            if (next == entries.end()) continue;
            const std::string from = next->first;
            sqlite3_bind_text64(before.get(), 1, from.data(), from.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            Read(before.get(), true);
        }
        for (const std::string& key : names)
            if (!entries.count(key)) unreadable_.insert(key);
        lost = unreadable_.size();
        allKnown = !namesDamaged;
        return true;
    }

private:
    // Reads the rows of `s` into the entries; true when it stopped on damage. A row whose value does not decode is
    // a key lost.
    bool Read(sqlite3_stmt* s, bool scan) {
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            std::string key(k ? k : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
            // The second scan runs into the first one's keys once it passes the damage from the other side.
            if (scan && entries.count(key)) break;
            Value value;
            std::string why;
            if (DecodeRow(s, value, why)) entries.insert_or_assign(std::move(key), std::move(value));
            else unreadable_.insert(std::move(key));
        }
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return rc != SQLITE_ROW && rc != SQLITE_DONE;
    }

    static bool ReadNames(sqlite3_stmt* s, KeySet& names) {
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            std::string key(k ? k : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
            if (!names.insert(std::move(key)).second) break;
        }
        sqlite3_reset(s);
        return rc != SQLITE_ROW && rc != SQLITE_DONE;
    }

    KeySet unreadable_;
};

struct Store {
    std::recursive_mutex mutex; // recursive: a log listener may read the store while we report an error
    Entries entries;
    KeySet dirty;          // keys changed or deleted since the last save
    bool clearAll = false; // a DeleteAll happened since the last save
    fs::path path;
    Connection connection;
    DataFolderLock lock;      // held while a file backs the store
    bool folderInUse = false; // the last Open found another process holding the lock

    bool open() const { return connection.db != nullptr; }
    void Touch(std::string_view key) {
        if (open() && dirty.find(key) == dirty.end()) dirty.emplace(key);
    }
    void Forget() {
        connection.Close();
        entries.clear();
        dirty.clear();
        clearAll = false;
        path.clear();
    }
};

Store& S() {
    static Store* store = new Store(); // never destroyed: a quit path may still save after statics are gone
    return *store;
}

bool SameValue(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    // Floats compare by bits: -0 must replace +0, and a NaN equals the same NaN.
    if (const auto* f = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

void Set(std::string_view key, Value value) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    auto it = s.entries.find(key);
    if (it != s.entries.end()) {
        if (SameValue(it->second, value)) return;
        it->second = std::move(value);
    } else {
        s.entries.emplace(std::string(key), std::move(value));
    }
    s.Touch(key);
}

template <class T>
const T* Find(const Store& s, std::string_view key) {
    auto it = s.entries.find(key);
    return it == s.entries.end() ? nullptr : std::get_if<T>(&it->second);
}

// Opens the file into the store; on a damaged file moves it aside and starts a new one, holding what still reads.
bool OpenInto(Store& s, const fs::path& file) {
    std::string droppedWhy;
    Failure f = OpenFile(file, s.connection, s.entries, s.dirty, droppedWhy);
    if (f.outcome == Outcome::Unusable) {
        // Read what still reads before the file goes aside: the move must not cost the player a key we could read.
        Salvage salvage;
        const bool salvaged = f.damaged && s.connection.db && salvage.Collect(s.connection.db);
        s.connection.Close();
        s.entries.clear();
        s.dirty.clear();
        std::string error;
        const fs::path aside = MoveAside(file, error);
        std::string kept;
        if (salvaged) {
            const std::size_t n = salvage.entries.size();
            if (salvage.allKnown) kept = fmt::format("kept {} keys and lost {}", n, salvage.lost);
            else if (salvage.lost) kept = fmt::format("kept {} keys and lost at least {} (the damage hides how many "
                                                      "more)", n, salvage.lost);
            else kept = fmt::format("kept {} keys and lost an unknown number (the damage hides how many)", n);
        }
        if (aside.empty()) {
            Debug::LogError(fmt::format("PlayerPrefs: {} is not a usable store ({}) and could not be moved aside ({}); "
                                        "keeping preferences in memory only this run{}",
                                        file.string(), f.reason, error, salvaged ? ", " + kept : std::string()));
            if (salvaged) s.entries = std::move(salvage.entries);
            return false;
        }
        if (salvaged)
            Debug::LogError(fmt::format("PlayerPrefs: {} failed its integrity check ({}); {} in a new store and kept "
                                        "the damaged file as {}",
                                        file.string(), f.reason, kept, aside.filename().string()));
        else
            Debug::LogError(fmt::format("PlayerPrefs: {} is not a usable store ({}); moved it aside as {} and starting "
                                        "with an empty store",
                                        file.string(), f.reason, aside.filename().string()));
        droppedWhy.clear();
        f = OpenFile(file, s.connection, s.entries, s.dirty, droppedWhy);
        if (!f && salvaged) {
            s.entries = std::move(salvage.entries);
            for (const auto& [key, value] : s.entries) s.dirty.insert(key);
            if (Failure w = WriteChanges(s.connection, s.entries, s.dirty, false))
                Debug::LogError(fmt::format("PlayerPrefs: writing the kept keys to {} failed ({}); they stay pending "
                                            "for the next save",
                                            file.string(), w.reason));
            else s.dirty.clear();
            s.path = file;
            return true;
        }
    }
    if (f) {
        s.Forget();
        Debug::LogError(fmt::format("PlayerPrefs: cannot use {} ({}); keeping preferences in memory only this run",
                                    file.string(), f.reason));
        return false;
    }
    s.path = file;
    if (!s.dirty.empty())
        Debug::LogError(fmt::format("PlayerPrefs: {}: dropped {} unreadable entries (first {}); the next save removes "
                                    "them",
                                    file.string(), s.dirty.size(), droppedWhy));
    return true;
}

} // namespace

bool PlayerPrefs::Open(const fs::path& file) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    Close();
    s.folderInUse = false;
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (ec) {
        Debug::LogError(fmt::format("PlayerPrefs: cannot create the folder of {} ({}); keeping preferences in memory "
                                    "only this run",
                                    file.string(), ec.message()));
        return false;
    }
    // Another process with the store open keeps it in memory and writes it back at its saves: whichever saves last
    // would silently undo the other's changes. So a second one is refused before it reads anything.
    std::string why;
    switch (s.lock.Acquire(file.has_parent_path() ? file.parent_path() : fs::path("."), why)) {
    case DataFolderLock::Result::Taken: break;
    case DataFolderLock::Result::HeldElsewhere:
        s.folderInUse = true;
        Debug::LogError(fmt::format("PlayerPrefs: {}; not opening {}, so that neither copy overwrites the other's "
                                    "saves",
                                    why, file.string()));
        return false;
    case DataFolderLock::Result::Failed:
        Debug::LogWarning(fmt::format("PlayerPrefs: {}; opening {} without the lock", why, file.string()));
        break;
    }
    if (OpenInto(s, file)) return true;
    s.lock.Release();
    return false;
}

bool PlayerPrefs::FolderInUse() {
    std::lock_guard lock(S().mutex);
    return S().folderInUse;
}

void PlayerPrefs::Close() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    if (s.open() && !Save())
        Debug::LogError(fmt::format("PlayerPrefs: closing {} lost {} unsaved changes", s.path.string(),
                                    PendingChangeCount()));
    s.Forget();
    s.lock.Release();
}

bool PlayerPrefs::IsOpen() {
    std::lock_guard lock(S().mutex);
    return S().open();
}

fs::path PlayerPrefs::Path() {
    std::lock_guard lock(S().mutex);
    return S().path;
}

bool PlayerPrefs::HasKey(std::string_view key) {
    std::lock_guard lock(S().mutex);
    return S().entries.find(key) != S().entries.end();
}

PlayerPrefs::Kind PlayerPrefs::KindOf(std::string_view key) {
    std::lock_guard lock(S().mutex);
    auto it = S().entries.find(key);
    if (it == S().entries.end()) return Kind::None;
    return static_cast<Kind>(it->second.index() + 1);
}

std::string PlayerPrefs::ValueText(std::string_view key) {
    std::lock_guard lock(S().mutex);
    auto it = S().entries.find(key);
    if (it == S().entries.end()) return {};
    if (const auto* i = std::get_if<std::int32_t>(&it->second)) return std::to_string(*i);
    if (const auto* f = std::get_if<float>(&it->second)) return FormatFloat(*f);
    return std::get<std::string>(it->second);
}

std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue) {
    std::lock_guard lock(S().mutex);
    const auto* v = Find<std::int32_t>(S(), key);
    return v ? *v : defaultValue;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    std::lock_guard lock(S().mutex);
    const auto* v = Find<float>(S(), key);
    return v ? *v : defaultValue;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    std::lock_guard lock(S().mutex);
    const auto* v = Find<std::string>(S(), key);
    return v ? *v : std::string(defaultValue);
}

void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) { Set(key, value); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { Set(key, value); }
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

void PlayerPrefs::DeleteKey(std::string_view key) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    auto it = s.entries.find(key);
    if (it == s.entries.end()) return;
    s.entries.erase(it);
    s.Touch(key);
}

void PlayerPrefs::DeleteAll() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    s.entries.clear();
    s.dirty.clear(); // the table-wide delete covers them
    s.clearAll = s.open();
}

bool PlayerPrefs::Save() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    if (!s.open() || (s.dirty.empty() && !s.clearAll)) return true;
    Failure f = WriteChanges(s.connection, s.entries, s.dirty, s.clearAll);
    if (f.outcome == Outcome::Unusable) {
        // The file went bad under us: move it aside like a damaged file at start, and write the whole store anew.
        const fs::path file = s.path;
        Debug::LogError(fmt::format("PlayerPrefs: saving {} failed ({}); the file is damaged, writing the whole "
                                    "store to a new one",
                                    file.string(), f.reason));
        HandsOff(s.connection.db, true); // closing must not drop the damaged log we keep with the file
        Entries entries = std::move(s.entries);
        s.Forget();
        const bool reopened = OpenInto(s, file);
        s.entries = std::move(entries); // the file's rows (if it could be read after all) are older than these
        if (!reopened) return false;     // memory only from here on; Save() has no file left to write to
        s.dirty.clear();
        for (const auto& [key, value] : s.entries) s.dirty.insert(key);
        s.clearAll = true;
        f = WriteChanges(s.connection, s.entries, s.dirty, s.clearAll);
    }
    if (f) {
        Debug::LogError(fmt::format("PlayerPrefs: saving {} failed ({}); {} changes stay pending for the next save",
                                    s.path.string(), f.reason, PendingChangeCount()));
        return false;
    }
    s.dirty.clear();
    s.clearAll = false;
    return true;
}

std::size_t PlayerPrefs::KeyCount() {
    std::lock_guard lock(S().mutex);
    return S().entries.size();
}

std::size_t PlayerPrefs::PendingChangeCount() {
    std::lock_guard lock(S().mutex);
    return S().dirty.size() + (S().clearAll ? 1 : 0);
}

} // namespace dg
