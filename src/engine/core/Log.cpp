/*
 * Every level method funnels into Write, which filters by the minimum type, prints to stderr and
 * the open file, then passes the message to the registered callbacks. The settings live in one
 * process-wide LogState, read and changed under its mutex.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

namespace dg {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, Debug::Callback>> callbacks;
    int nextToken = 1;
    FILE* file = nullptr;
    bool echo = true;
    LogType minimum = LogType::Log;
};

LogState& State() {
    static LogState* state = new LogState(); // never destroyed: logging may happen during exit
    return *state;
}

const char* Prefix(LogType type) {
    switch (type) {
    case LogType::Log: return "";
    case LogType::Warning: return "[warning] ";
    case LogType::Error: return "[error] ";
    case LogType::Exception: return "[exception] ";
    }
    return "";
}

} // namespace

void Debug::Log(std::string_view m) { Write(LogType::Log, m); }
void Debug::LogWarning(std::string_view m) { Write(LogType::Warning, m); }
void Debug::LogError(std::string_view m) { Write(LogType::Error, m); }
void Debug::LogException(std::string_view m) { Write(LogType::Exception, m); }

void Debug::Write(LogType type, std::string_view message) {
    LogState& s = State();
    std::vector<Callback> listeners;
    {
        // One lock covers the filter, both outputs and the listener copy, so lines from two
        // threads cannot mix and SetLogFile cannot close the file in mid-line.
        std::lock_guard lock(s.mutex);
        if (static_cast<int>(type) < static_cast<int>(s.minimum)) return;
        const char* prefix = Prefix(type);
        // A string_view need not end in a zero byte, so its length goes in as the precision.
        if (s.echo) std::fprintf(stderr, "%s%.*s\n", prefix, int(message.size()), message.data());
        if (s.file) {
            std::fprintf(s.file, "%s%.*s\n", prefix, int(message.size()), message.data());
            std::fflush(s.file);
        }
        listeners.reserve(s.callbacks.size());
        for (auto& [token, cb] : s.callbacks) listeners.push_back(cb);
    }
    // Called outside the lock so that a listener may log or unregister itself.
    for (auto& cb : listeners) cb(message, type);
}

int Debug::AddCallback(Callback callback) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Counting up from 1 means a removed token is not handed out again.
    int token = s.nextToken++;
    s.callbacks.emplace_back(token, std::move(callback));
    return token;
}

void Debug::RemoveCallback(int token) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.callbacks, [&](auto& e) { return e.first == token; });
}

bool Debug::SetLogFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // The old file is closed before the new one opens, so a failed open returns false and leaves
    // no log file; an empty path just closes it.
    if (s.file) std::fclose(s.file);
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
    return path.empty() || s.file != nullptr;
}

void Debug::SetEchoToStderr(bool on) {
    std::lock_guard lock(State().mutex);
    State().echo = on;
}

void Debug::SetMinimumType(LogType type) {
    std::lock_guard lock(State().mutex);
    State().minimum = type;
}

} // namespace dg
