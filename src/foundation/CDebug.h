#pragma once
// The game's logging entry points. Only the plain text form writes, and only in a development build; the
// coloured, warning and error forms and the logging of arbitrary objects write nothing, as in the shipped game.
#include <concepts>
#include <string>
#include <string_view>

namespace KelProject {

class CDebug {
public:
    // Writes the text to the engine log in a development build.
    static void Log(std::string_view text);
    static void Log(const std::string& text) { Log(std::string_view(text)); }
    static void Log(const char* text) { Log(std::string_view(text ? text : "")); }
    // Any other value: nothing.
    template <class T>
        requires(!std::convertible_to<const T&, std::string_view>)
    static void Log(const T&) {}

    template <class T>
    static void LogWarning(const T&) {}
    static void LogError(std::string_view) {}
    static void LogR(std::string_view) {} // a red line, silent here
    static void LogG(std::string_view) {} // a green line, silent here
    static void LogY(std::string_view) {} // a yellow line, silent here

    // False: the game's developer-only output and panels that ask here stay off in every build.
    static bool IsDevelopmentBuild() { return false; }
};

} // namespace KelProject
