/*
 * Keeps the frame clocks as one set of static values shared by the whole program. Readers use the
 * getters; outside the class only World, a friend, can write the fields directly, while other code
 * has just the two setters. Running totals are doubles, and per-frame steps are floats.
 */
#pragma once
// Frame time as game code reads it. Headless runs advance by the driver's fixed frame time.
#include <cstdint>

namespace dg {

class Time {
public:
    static float deltaTime() { return deltaTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    // Narrowed only on the way out. Around 100000 seconds neighbouring floats are 0.0078125 apart,
    // so code that subtracts two close times should use timeAsDouble().
    static float time() { return static_cast<float>(time_); }
    static double timeAsDouble() { return time_; }
    static float unscaledTime() { return static_cast<float>(unscaledTime_); }
    static float realtimeSinceStartup() { return static_cast<float>(realtime_); }
    static double realtimeSinceStartupAsDouble() { return realtime_; }
    static float timeScale() { return timeScale_; }
    static void set_timeScale(float s); // negative or non-finite values are refused (logged) and read as 0
    static float fixedDeltaTime() { return fixedDeltaTime_; }
    static void set_fixedDeltaTime(float s);
    static float fixedTime() { return static_cast<float>(fixedTime_); }
    static float maximumDeltaTime() { return maximumDeltaTime_; }
    static std::int64_t frameCount() { return frameCount_; }
    static bool inFixedTimeStep() { return inFixed_; }

private:
    friend class World;
    static void Reset();
    static inline float deltaTime_ = 0.f;
    static inline float unscaledDeltaTime_ = 0.f;
    static inline double time_ = 0.0;
    static inline double unscaledTime_ = 0.0;
    static inline double realtime_ = 0.0;
    static inline float timeScale_ = 1.f;
    static inline float fixedDeltaTime_ = 0.02f;
    static inline double fixedTime_ = 0.0;
    static inline float maximumDeltaTime_ = 0.3333333f;
    static inline std::int64_t frameCount_ = 0;
    static inline bool inFixed_ = false;
    // There is no getter for this one, so outside Time only World can reach it.
    static inline double fixedAccumulator_ = 0.0;
};

} // namespace dg
