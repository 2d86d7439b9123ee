#pragma once
// A source of progress that a loading bar can follow.
#include <cstdint>

namespace KelProject {

enum class ProgressableStatus : std::int32_t { Pending = 0, Running = 1, Finished = 2 };

class IProgressable {
public:
    virtual ~IProgressable() = default;
    virtual float GetProgress() const = 0; // 0..1
    virtual ProgressableStatus GetProgressStatus() const = 0;
};

} // namespace KelProject
