#pragma once
// Where the device profile gets its facts. The hardware side reads the operating system (on Linux /proc); the
// display side will come from the renderer's Screen and quality settings, and until then a fixed desktop
// screen stands in. Tests inject their own.
#include <cstdint>
#include <filesystem>
#include <string>

namespace KelProject {

class DeviceProbe {
public:
    virtual ~DeviceProbe() = default;
    virtual std::string deviceModel() const = 0;     // maker and model, e.g. "asus ASUS_T00I"
    virtual std::string processorType() const = 0;   // the processor description, e.g. "ARMv7 Processor rev 10 (v7l)"
    virtual std::int32_t processorCount() const = 0; // logical processors
    virtual std::int32_t systemMemorySize() const = 0; // MB
};

class DisplayProbe {
public:
    virtual ~DisplayProbe() = default;
    virtual std::int32_t width() const = 0;  // pixels
    virtual std::int32_t height() const = 0; // pixels
    virtual float dpi() const = 0;           // as reported; 0 when unknown
    virtual std::int32_t refreshRate() const = 0; // Hz
    virtual std::int32_t graphicsMemorySize() const = 0; // MB
    virtual std::int32_t qualityLevel() const = 0;       // the engine's graphics quality level
    // The global texture mipmap limit: 0 full-size textures, 1 half size.
    virtual std::int32_t textureMipmapLimit() const = 0;
    virtual void set_textureMipmapLimit(std::int32_t limit) = 0;
};

// Reads <root>/proc/cpuinfo, <root>/proc/meminfo and the DMI names under <root>/sys; `root` is "/" on a real
// machine and a scratch folder in tests. Missing files give empty text and zero counts.
class LinuxDeviceProbe final : public DeviceProbe {
public:
    explicit LinuxDeviceProbe(std::filesystem::path root = "/");
    std::string deviceModel() const override { return model_; }
    std::string processorType() const override { return processor_; }
    std::int32_t processorCount() const override { return cores_; }
    std::int32_t systemMemorySize() const override { return memoryMb_; }

private:
    std::string model_;
    std::string processor_;
    std::int32_t cores_ = 0;
    std::int32_t memoryMb_ = 0;
};

// A fixed screen and quality, for headless runs until the renderer reports the real ones.
class FixedDisplayProbe final : public DisplayProbe {
public:
    FixedDisplayProbe() = default;
    FixedDisplayProbe(std::int32_t w, std::int32_t h, float dpi, std::int32_t hz = 60)
        : width_(w), height_(h), dpi_(dpi), refreshRate_(hz) {}
    std::int32_t width() const override { return width_; }
    std::int32_t height() const override { return height_; }
    float dpi() const override { return dpi_; }
    std::int32_t refreshRate() const override { return refreshRate_; }
    std::int32_t graphicsMemorySize() const override { return graphicsMemory_; }
    std::int32_t qualityLevel() const override { return quality_; }
    std::int32_t textureMipmapLimit() const override { return mipmapLimit_; }
    void set_textureMipmapLimit(std::int32_t limit) override { mipmapLimit_ = limit; }

    void set_graphicsMemorySize(std::int32_t mb) { graphicsMemory_ = mb; }
    void set_qualityLevel(std::int32_t level) { quality_ = level; }

private:
    std::int32_t width_ = 1280;
    std::int32_t height_ = 720;
    float dpi_ = 96.f;
    std::int32_t refreshRate_ = 60;
    std::int32_t graphicsMemory_ = 1024;
    std::int32_t quality_ = 0;
    std::int32_t mipmapLimit_ = 0;
};

} // namespace KelProject
