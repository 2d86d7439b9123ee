#pragma once
// The device profile, probed once: screen class, resolution class and whether the device is a slow one. Many
// subsystems ask isDeviceLowPerformance() and then use lighter effects and fewer loading steps.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/DeviceProbe.h"

namespace KelProject {

class DeviceInfo {
public:
    enum class FormFactor : std::int32_t { tablet = 0, small = 1, medium = 2, large = 3 };
    enum class PerformanceLevel : std::int32_t { Low = 0, Medium = 1, High = 2 };

    // The profile of this device, made on first use from the installed probes (the Linux probe and a fixed
    // desktop screen unless SetProbes installed others).
    static DeviceInfo& instance();
    // Installs the probes the next instance() is made from, and drops the current profile.
    static void SetProbes(std::shared_ptr<const DeviceProbe> device, std::shared_ptr<DisplayProbe> display);

    // Probes and classes the device at once (the creation steps of instance()).
    DeviceInfo(std::shared_ptr<const DeviceProbe> device, std::shared_ptr<DisplayProbe> display);

    // A screen diagonal of 6 inches or more, measured with the dpi the screen reports now (in pixels when that
    // is not positive).
    bool isTablet() const;
    // A listed slow model, or at most three cores with a processor revision, memory or graphics memory too low.
    bool isDeviceLowPerformance() const;

    std::string deviceModel;
    float dpi = 0.f; // the reported dpi, or 300 when the screen reports none
    FormFactor formFactor = FormFactor::large;
    bool isHighres = false;
    PerformanceLevel performanceLevel = PerformanceLevel::High;
    std::vector<std::string> lowDeviceList;

private:
    std::shared_ptr<const DeviceProbe> device_;
    std::shared_ptr<DisplayProbe> display_;
};

} // namespace KelProject
