/*
 * Classifies the device from a device probe and a display probe and shares the result. instance()
 * builds the object on first use, with default probes where none are set; SetProbes swaps them and
 * drops the object, so the next instance() classifies again. The constructor does the work and, on
 * short screens, also changes the display's mipmap limit.
 */
#include "foundation/DeviceInfo.h"

#include <algorithm>
#include <cmath>

#include "engine/util/Numbers.h"
#include "engine/util/Text.h"
#include "foundation/CDebug.h"

namespace KelProject {

namespace {
struct Installed {
    std::shared_ptr<const DeviceProbe> device;
    std::shared_ptr<DisplayProbe> display;
    std::unique_ptr<DeviceInfo> info;
};
Installed& State() {
    static Installed s;
    return s;
}
} // namespace

DeviceInfo& DeviceInfo::instance() {
    Installed& s = State();
    if (!s.info) {
        if (!s.device) s.device = std::make_shared<LinuxDeviceProbe>();
        if (!s.display) s.display = std::make_shared<FixedDisplayProbe>();
        s.info = std::make_unique<DeviceInfo>(s.device, s.display);
    }
    return *s.info;
}

void DeviceInfo::SetProbes(std::shared_ptr<const DeviceProbe> device, std::shared_ptr<DisplayProbe> display) {
    Installed& s = State();
    s.device = std::move(device);
    s.display = std::move(display);
    // Destroys the current object, so a reference obtained earlier from instance() must not be
    // used after this.
    s.info.reset();
}

DeviceInfo::DeviceInfo(std::shared_ptr<const DeviceProbe> device, std::shared_ptr<DisplayProbe> display)
    : device_(std::move(device)), display_(std::move(display)) {
    if (!device_) device_ = std::make_shared<LinuxDeviceProbe>();
    if (!display_) display_ = std::make_shared<FixedDisplayProbe>();
    deviceModel = device_->deviceModel();
    performanceLevel = PerformanceLevel::High;
    // The list and deviceModel must be set before isDeviceLowPerformance() runs below, as it
    // compares the two.
    lowDeviceList = {"asus ASUS_T00I"};

    const std::int32_t width = display_->width();
    const std::int32_t height = display_->height();
    // Heights of 480, 720 and 900 give small, medium and large; a tablet-sized diagonal then
    // overrides any of them.
    formFactor = height < 500 ? FormFactor::small : (height < 900 ? FormFactor::medium : FormFactor::large);
    if (isTablet()) formFactor = FormFactor::tablet;
    isHighres = height >= 500 && width > 320;
    const float reported = display_->dpi();
    dpi = reported > 0.f ? reported : 300.f;

    if (isDeviceLowPerformance()) {
        performanceLevel = PerformanceLevel::Low;
        CDebug::Log("Using low profile");
    }
    CDebug::Log("Screen size: h = " + std::to_string(height) + " w = " + std::to_string(width));
    if (height <= 480) {
        CDebug::Log("Low resolution using half texture size");
        display_->set_textureMipmapLimit(1);
    }
    CDebug::Log("level " + std::to_string(display_->qualityLevel()));
    CDebug::Log("texture level " + std::to_string(display_->textureMipmapLimit()));
}

// Divides the pixel diagonal by the reported dpi: 2560 x 1600 at 320 is about 9.4 inches and a
// tablet, 1920 x 1080 at 400 about 5.5 and not.
bool DeviceInfo::isTablet() const {
    const double w = display_->width();
    const double h = display_->height();
    double diagonal = std::sqrt(w * w + h * h);
    const float reported = display_->dpi();
    if (reported > 0.f) diagonal /= reported;
    return diagonal >= 6.0;
}

bool DeviceInfo::isDeviceLowPerformance() const {
    // A listed model is low whatever its hardware; otherwise four or more cores settle it as not
    // low.
    if (std::find(lowDeviceList.begin(), lowDeviceList.end(), deviceModel) != lowDeviceList.end()) return true;
    const std::int32_t cores = device_->processorCount();
    if (cores > 3) return false;
    const std::string processor = device_->processorType();
    const std::size_t rev = processor.find("rev");
    if (rev == std::string::npos) return true;
    // "ARMv7 Processor rev 10 (v7l)": the revision is the word after "rev", and it must be followed by more text.
    const std::string rest = dg::Trim(std::string_view(processor).substr(rev + 3));
    const std::size_t blank = rest.find(' ');
    if (blank == std::string::npos) return true;
    const auto revision = dg::ParseInt<std::int32_t>(std::string_view(rest).substr(0, blank));
    // Two cores, revision 10, 512 system and 250 graphics memory just pass; revision 5 fails. An
    // unparsed revision stops the test before it is dereferenced.
    const bool fast = revision && cores > 1 && *revision > 5 && device_->systemMemorySize() >= 512 &&
                      display_->graphicsMemorySize() >= 250;
    return !fast;
}

} // namespace KelProject
