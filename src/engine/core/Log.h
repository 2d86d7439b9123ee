#pragma once
// The engine log: levels, an optional log file, and a thread-safe list of message callbacks
// (the on-screen console and tests listen here; messages may arrive from worker threads).
#include <functional>
#include <string>
#include <string_view>

namespace dg {

enum class LogType { Log, Warning, Error, Exception };

class Debug {
public:
    using Callback = std::function<void(std::string_view message, LogType type)>;

    static void Log(std::string_view message);         // an ordinary line
    static void LogWarning(std::string_view message);  // something odd that the game survives
    static void LogError(std::string_view message);    // a failure with a fallback
    static void LogException(std::string_view message); // an exception caught by the engine
    static void Write(LogType type, std::string_view message);

    static int AddCallback(Callback callback);  // returns a token for RemoveCallback
    static void RemoveCallback(int token);
    static bool SetLogFile(const std::string& path); // also keeps writing to stderr
    static void SetEchoToStderr(bool on);            // tests turn the echo off
    static void SetMinimumType(LogType type);        // lines below this level are dropped
};

} // namespace dg
