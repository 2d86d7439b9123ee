#include "foundation/BoxLogs.h"

#include "engine/core/Registry.h"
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

void BoxLogs::Console::Prepend(std::string line) {
    std::lock_guard guard(lock);
    text.insert(0, line);
    if (text.size() <= kMaxConsoleBytes) return;
    std::size_t cut = kMaxConsoleBytes;
    // Never split a character: step back over UTF-8 continuation bytes.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.resize(cut);
}

void BoxLogs::Awake() {
    if (!KeepInDevelopmentBuild(this)) return;
    std::weak_ptr<Console> console = console_;
    logToken_ = dg::Debug::AddCallback([console](std::string_view message, dg::LogType type) {
        if (type == dg::LogType::Warning) return;
        if (auto c = console.lock()) c->Prepend(ConsoleLine(message, ""));
    });
}

void BoxLogs::OnDestroy() {
    if (logToken_ != 0) dg::Debug::RemoveCallback(logToken_);
    logToken_ = 0;
}

void BoxLogs::OnGUI() {}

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
    std::lock_guard guard(console_->lock);
    return console_->text;
}

std::string BoxLogs::SystemTimeLabel() {
    return "SystemTime: " + dg::Clock::Current()->NowLocal().ToString("h:mm:ss tt");
}

} // namespace KelProject
