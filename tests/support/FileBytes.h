#pragma once
// A file's whole content as bytes (empty when it cannot be read): the generator tests compare committed files
// with a fresh run byte for byte.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace testing_support {

inline std::string ReadFileBytes(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

} // namespace testing_support
