#include "foundation/DeviceProbe.h"

#include <fstream>
#include <sstream>

#include "engine/util/Numbers.h"
#include "engine/util/Text.h"

namespace KelProject {

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// "key<TAB>: value" lines of /proc files, keys compared without their padding.
bool SplitKeyValue(const std::string& line, std::string& key, std::string& value) {
    std::size_t colon = line.find(':');
    if (colon == std::string::npos) return false;
    key = dg::Trim(std::string_view(line).substr(0, colon));
    value = dg::Trim(std::string_view(line).substr(colon + 1));
    return true;
}

} // namespace

LinuxDeviceProbe::LinuxDeviceProbe(std::filesystem::path root) {
    // The processor description: x86 names it "model name"; ARM kernels name it "Processor" (older) or
    // "model name" per core; the first one found is the device's description.
    std::string modelName, armProcessor, hardware;
    int processors = 0;
    std::istringstream cpu(ReadFile(root / "proc/cpuinfo"));
    for (std::string line; std::getline(cpu, line);) {
        std::string key, value;
        if (!SplitKeyValue(line, key, value)) continue;
        if (key == "processor") {
            ++processors; // one block per logical processor
        } else if (key == "Processor" && armProcessor.empty()) {
            armProcessor = value;
        } else if (key == "model name" && modelName.empty()) {
            modelName = value;
        } else if (key == "Hardware" && hardware.empty()) {
            hardware = value;
        }
    }
    processor_ = !modelName.empty() ? modelName : (!armProcessor.empty() ? armProcessor : hardware);
    cores_ = processors;

    std::istringstream mem(ReadFile(root / "proc/meminfo"));
    for (std::string line; std::getline(mem, line);) {
        std::string key, value;
        if (!SplitKeyValue(line, key, value) || key != "MemTotal") continue;
        std::string digits = value.substr(0, value.find(' ')); // "2048000 kB"
        if (auto kb = dg::ParseInt<std::int64_t>(digits); kb && *kb > 0) memoryMb_ = dg::ClampToInt32(*kb / 1024);
        break;
    }

    const std::string vendor = dg::Trim(ReadFile(root / "sys/class/dmi/id/sys_vendor"));
    const std::string product = dg::Trim(ReadFile(root / "sys/class/dmi/id/product_name"));
    if (!vendor.empty() && !product.empty()) model_ = vendor + " " + product;
    else model_ = !product.empty() ? product : (!vendor.empty() ? vendor : "Linux PC");
}

} // namespace KelProject
