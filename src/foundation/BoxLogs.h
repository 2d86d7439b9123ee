#pragma once
// The on-screen console for testers: the engine's log lines, newest first, over the game. Development builds
// only. Log lines may arrive from worker threads, so the text lives behind a lock in a state block that the log
// callback shares; a line that arrives while the component is being destroyed never touches freed memory.
// Drawn through the engine's developer panels (DevGui); the button and labels are also plain functions so their
// behaviour can be tested without a display.
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/math/Vector.h"

namespace KelProject {

class BoxLogs : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    // The console keeps the newest text up to this many bytes; older lines fall off the end.
    static constexpr std::size_t kMaxConsoleBytes = 64 * 1024;

    void Awake() override;
    void OnDestroy() override;
    void OnGUI() override;

    // A log line: warnings are left out; anything else goes in front as "--> text( trace )".
    void HandleLog(std::string_view logString, std::string_view stackTrace, dg::LogType type);
    // Puts a line of the developer's own in front.
    void ManualPushLog(std::string_view text);
    // The console text, newest first.
    std::string strConsoleLogs() const;

    // What the top-right button does and says.
    void ToggleLogBoard() { isShowLogBoard = !isShowLogBoard; }
    std::string ButtonLabel() const { return std::string(isShowLogBoard ? "Disable" : "Enable") + " logs"; }
    // "SystemTime: " and the local time in the long time format ("3:07:09 PM").
    static std::string SystemTimeLabel();

    bool isShowLogBoard = false;
    dg::Vector2 scrollPosition; // the console's scroll offset

private:
    struct Console {
        std::mutex lock;
        std::string text;
        void Prepend(std::string line);
    };
    std::shared_ptr<Console> console_ = std::make_shared<Console>();
    int logToken_ = 0;
};

} // namespace KelProject
