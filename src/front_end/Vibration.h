#pragma once
// The phone vibration used as hit and shot feedback, only while the player's vibrate option is on. The desktop
// has no vibrator: the calls that reach the platform are recorded, as every platform service records its calls.
#include <cstdint>
#include <vector>

namespace KelProject {

class Vibration {
public:
    static void Vibrate(std::int64_t milliseconds);
    // The durations that reached the platform vibrator, in order.
    static const std::vector<std::int64_t>& Calls() { return calls(); }
    static void ClearCalls() { calls().clear(); }

private:
    static std::vector<std::int64_t>& calls();
};

} // namespace KelProject
