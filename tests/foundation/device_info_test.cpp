// The device profile: screen classes, the mipmap limit for small screens, and the low-performance test.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/DeviceInfo.h"
#include "foundation/DeviceProbe.h"
#include "support/EngineFixture.h"

namespace {

using KelProject::DeviceInfo;
using KelProject::FixedDisplayProbe;

// Builds DeviceInfo from a fake device and a display of fixed size, then checks the screen class,
// the resolution flag, the stored dpi, the mipmap limit it sets on the display and the performance
// rating. The fake's default values describe a two-core phone that is not rated low, so a test
// changes only what it is about. The shared instance is checked with probes installed before it is
// first asked for. The Linux probe is tested apart, on a temporary folder that takes the place of
// the file system root.
struct FakeDevice : KelProject::DeviceProbe {
    std::string model = "test phone";
    std::string processor = "ARMv7 Processor rev 10 (v7l)";
    int cores = 2;
    int memory = 1024;
    std::string deviceModel() const override { return model; }
    std::string processorType() const override { return processor; }
    std::int32_t processorCount() const override { return cores; }
    std::int32_t systemMemorySize() const override { return memory; }
};

// The default of 512 MB graphics memory is enough to keep a two-core device from being rated low.
// The display is returned shared because the tests read the mipmap limit back from it.
std::shared_ptr<FixedDisplayProbe> Screen(int w, int h, float dpi, int graphicsMb = 512) {
    auto s = std::make_shared<FixedDisplayProbe>(w, h, dpi);
    s->set_graphicsMemorySize(graphicsMb);
    return s;
}

TEST(DeviceInfoTest, ScreenClasses) {
    struct Case {
        const char* name;
        int width, height;
        float dpi;
        DeviceInfo::FormFactor formFactor;
        bool highres;
        // This differs from the given dpi only for dpi 0, where 300 is stored. The size must be
        // judged before that replacement: 320x240 has a diagonal of 400 pixels, which at 300 dpi
        // would be about 1.3 inches and no tablet.
        float storedDpi;
        // The limit is 1 for the heights 480 and 240 and 0 from height 500 up, whatever the form
        // factor: the two tablets differ.
        int mipmapLimit;
    };
    const Case cases[] = {
        {"720x1280 phone at 320 dpi", 720, 1280, 320.f, DeviceInfo::FormFactor::large, true, 320.f, 0},
        {"480x800 at 240 dpi, landscape height 480", 800, 480, 240.f, DeviceInfo::FormFactor::small, false, 240.f, 1},
        {"height 500 is medium", 900, 500, 400.f, DeviceInfo::FormFactor::medium, true, 400.f, 0},
        {"narrow 320 is not high resolution", 320, 600, 300.f, DeviceInfo::FormFactor::medium, false, 300.f, 0},
        {"dpi 0 measures in pixels: a tablet", 320, 240, 0.f, DeviceInfo::FormFactor::tablet, false, 300.f, 1},
        {"a 10-inch screen is a tablet", 1920, 1200, 224.f, DeviceInfo::FormFactor::tablet, true, 224.f, 0},
    };
    for (const Case& c : cases) {
        // Each case needs its own display, because building DeviceInfo writes the limit into it.
        auto screen = Screen(c.width, c.height, c.dpi);
        DeviceInfo info(std::make_shared<FakeDevice>(), screen);
        EXPECT_EQ(info.formFactor, c.formFactor) << c.name;
        EXPECT_EQ(info.isHighres, c.highres) << c.name;
        EXPECT_FLOAT_EQ(info.dpi, c.storedDpi) << c.name;
        EXPECT_EQ(screen->textureMipmapLimit(), c.mipmapLimit) << c.name;
    }
}

TEST(DeviceInfoTest, LowPerformance) {
    struct Case {
        const char* name;
        std::string model;
        std::string processor;
        int cores;
        int memory;
        int graphics;
        bool low;
    };
    // The model list comes before the core count, as the second row is low with eight cores, while
    // four cores pass with little memory and no revision. The third row is a two-core device that
    // passes, and each row after it breaks one requirement. "rev 10" at the very end of the text
    // fails too: the number has to be followed by something.
    const Case cases[] = {
        {"four cores are never low", "phone", "no revision here", 4, 256, 64, false},
        {"a listed model is low even with many cores", "asus ASUS_T00I", "x", 8, 4096, 2048, true},
        {"two cores at rev 10 with enough memory", "phone", "ARMv7 Processor rev 10 (v7l)", 2, 1024, 512, false},
        {"rev 4 is too old", "phone", "ARMv7 Processor rev 4 (v7l)", 2, 1024, 512, true},
        {"nothing after the number", "phone", "ARMv7 Processor rev 10", 2, 1024, 512, true},
        {"no revision at all", "phone", "Intel(R) Core(TM) i5", 2, 8192, 2048, true},
        {"one core", "phone", "ARMv7 Processor rev 10 (v7l)", 1, 1024, 512, true},
        {"too little memory", "phone", "ARMv7 Processor rev 10 (v7l)", 2, 511, 512, true},
        {"too little graphics memory", "phone", "ARMv7 Processor rev 10 (v7l)", 3, 1024, 249, true},
        {"revision that is not a number", "phone", "ARMv7 Processor rev x1 (v7l)", 2, 1024, 512, true},
    };
    for (const Case& c : cases) {
        auto device = std::make_shared<FakeDevice>();
        device->model = c.model;
        device->processor = c.processor;
        device->cores = c.cores;
        device->memory = c.memory;
        DeviceInfo info(device, Screen(720, 1280, 320.f, c.graphics));
        EXPECT_EQ(info.isDeviceLowPerformance(), c.low) << c.name;
        EXPECT_EQ(info.performanceLevel,
                  c.low ? DeviceInfo::PerformanceLevel::Low : DeviceInfo::PerformanceLevel::High) << c.name;
    }
}

TEST(DeviceInfoTest, TheInstanceIsMadeOnceFromTheInstalledProbes) {
    auto device = std::make_shared<FakeDevice>();
    device->model = "installed";
    // The probes must be installed before instance() is called, since the instance is built from
    // them.
    DeviceInfo::SetProbes(device, Screen(720, 1280, 320.f));
    DeviceInfo& first = DeviceInfo::instance();
    EXPECT_EQ(first.deviceModel, "installed");
    EXPECT_EQ(&DeviceInfo::instance(), &first);
    // Takes the fakes out again so that they do not reach later tests. The model then depends on
    // the machine running this, so only its presence can be checked.
    DeviceInfo::SetProbes(nullptr, nullptr);
    EXPECT_FALSE(DeviceInfo::instance().deviceModel.empty()) << "the real probes answer something";
}

TEST(LinuxDeviceProbeTest, ReadsProcFilesAndDmiNames) {
    testing_support::TempDir root;
    // Each lower-case "processor" line counts as one core, which gives 2. The name comes from
    // "model name", and the other lines have to be skipped.
    root.Write("proc/cpuinfo",
               "processor\t: 0\nmodel name\t: ARMv7 Processor rev 10 (v7l)\nBogoMIPS\t: 38.40\n\n"
               "processor\t: 1\nmodel name\t: ARMv7 Processor rev 10 (v7l)\n\nHardware\t: BCM2835\n");
    root.Write("proc/meminfo", "MemTotal:        1000448 kB\nMemFree:          500000 kB\n");
    root.Write("sys/class/dmi/id/sys_vendor", "asus\n");
    root.Write("sys/class/dmi/id/product_name", "ASUS_T00I\n");
    KelProject::LinuxDeviceProbe probe(root.path());
    EXPECT_EQ(probe.processorCount(), 2);
    EXPECT_EQ(probe.processorType(), "ARMv7 Processor rev 10 (v7l)");
    // 1000448 kB divided by 1024 is exactly 977 MB.
    EXPECT_EQ(probe.systemMemorySize(), 977);
    // Vendor and product are joined by one space, with the line breaks at the end of both files
    // removed. The model list is compared with this form.
    EXPECT_EQ(probe.deviceModel(), "asus ASUS_T00I");

    DeviceInfo info(std::make_shared<KelProject::LinuxDeviceProbe>(root.path()), Screen(720, 1280, 320.f));
    // Two cores, rev 10, 977 MB and 512 MB of graphics memory would pass, so the low rating comes
    // from the model name alone.
    EXPECT_TRUE(info.isDeviceLowPerformance()) << "the listed model";

    // With none of the files present the probe gives zeros and a fixed name and does not fail.
    testing_support::TempDir empty;
    KelProject::LinuxDeviceProbe none(empty.path());
    EXPECT_EQ(none.processorCount(), 0);
    EXPECT_EQ(none.systemMemorySize(), 0);
    EXPECT_EQ(none.deviceModel(), "Linux PC");
}

TEST(LinuxDeviceProbeTest, OlderArmKernelsNameTheProcessorDifferently) {
    testing_support::TempDir root;
    // The keys differ only in case: "Processor" holds the name and "processor" numbers a core.
    // Ignoring case would count three cores here.
    root.Write("proc/cpuinfo", "Processor\t: ARMv7 Processor rev 4 (v7l)\nprocessor\t: 0\nprocessor\t: 1\n");
    KelProject::LinuxDeviceProbe probe(root.path());
    EXPECT_EQ(probe.processorType(), "ARMv7 Processor rev 4 (v7l)");
    EXPECT_EQ(probe.processorCount(), 2);
}

} // namespace
