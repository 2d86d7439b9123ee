/*
 * Collects log lines in one size-capped string and draws it in a scroll view behind a toggle
 * button. Awake registers a callback that feeds Console::Prepend; HandleLog and ManualPushLog
 * write to the same block, and OnGUI draws a copy of it.
 */
#include "foundation/BoxLogs.h"

#include "engine/core/Registry.h"
#include "engine/devgui/DevGui.h"
#include "engine/render/Screen.h"
#include "engine/time/Clock.h"
#include "foundation/dev/DevelopmentOnly.h"

namespace KelProject {

void BoxLogs::Describe(dg::Fields& f) {
    f.Field("isShowLogBoard", &BoxLogs::isShowLogBoard)
     .Field("scrollPosition", &BoxLogs::scrollPosition);
}
DG_REGISTER_COMPONENT(BoxLogs);

namespace {
std::string ConsoleLine(std::string_view logString, std::string_view stackTrace) {
    std::string line = "--> ";
    line.append(logString).append("( ").append(stackTrace).append(" )\n");
    return line;
}
} // namespace

// Insert and cut happen under one lock, so a reader does not see text above the cap. The newest
// line sits in front, so cutting the tail drops the oldest.
void BoxLogs::Console::Prepend(std::string line) {
    std::lock_guard guard(lock);
    text.insert(0, line);
    if (text.size() <= kMaxConsoleBytes) return;
    std::size_t cut = kMaxConsoleBytes;
    // Never split a character: step back over UTF-8 continuation bytes.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    // If the byte at 65536 is the second of a two-byte character, cut is 65535 and the whole
    // character goes.
    text.resize(cut);
}

void BoxLogs::Awake() {
    if (!KeepInDevelopmentBuild(this)) return;
    // The callback holds neither `this` nor a strong reference, so it cannot prolong the console's
    // life; once the console is gone, lines are dropped.
    std::weak_ptr<Console> console = console_;
    logToken_ = dg::Debug::AddCallback([console](std::string_view message, dg::LogType type) {
        if (type == dg::LogType::Warning) return;
        if (auto c = console.lock()) c->Prepend(ConsoleLine(message, ""));
    });
}

void BoxLogs::OnDestroy() {
    // Token 0 means Awake registered nothing.
    if (logToken_ != 0) dg::Debug::RemoveCallback(logToken_);
    logToken_ = 0;
}

void BoxLogs::OnGUI() {
    if (!dg::DevGui::active()) return; // headless or a release build: nothing to lay out
    const auto width = static_cast<float>(dg::Screen::width());
    const auto height = static_cast<float>(dg::Screen::height());
    if (dg::DevGui::Button(dg::Rect(width - 250.f, 5.f, 250.f, 100.f), ButtonLabel())) ToggleLogBoard();
    dg::DevGui::Label(dg::Rect(10.f, 5.f, 300.f, 20.f), SystemTimeLabel());
    if (!isShowLogBoard) return;
    // The console under the time label; its content is as tall as the text.
    scrollPosition = dg::DevGui::BeginScrollView(dg::Rect(0.f, 30.f, width / 2.f, height - 30.f), scrollPosition, dg::Rect());
    dg::DevGui::Label(dg::Rect(4.f, 0.f, width / 2.f - 24.f, 0.f), strConsoleLogs());
    dg::DevGui::EndScrollView();
}

void BoxLogs::HandleLog(std::string_view logString, std::string_view stackTrace, dg::LogType type) {
    if (type == dg::LogType::Warning) return;
    console_->Prepend(ConsoleLine(logString, stackTrace));
}

void BoxLogs::ManualPushLog(std::string_view text) {
    std::string line(text);
    line.push_back('\n');
    console_->Prepend(std::move(line));
}

std::string BoxLogs::strConsoleLogs() const {
    // The copy is made under the lock, so the caller can use it after the lock is released.
    std::lock_guard guard(console_->lock);
    return console_->text;
}

std::string BoxLogs::SystemTimeLabel() {
    return "SystemTime: " + dg::Clock::Current()->NowLocal().ToString("h:mm:ss tt");
}

} // namespace KelProject
