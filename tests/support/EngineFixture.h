#pragma once
// A fresh engine world per test, a scratch asset folder, and the log lines the test produced.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace testing_support {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    const std::vector<std::string>& lines() const { return lines_; }
    bool Contains(const std::string& fragment) const;
    void Clear() { lines_.clear(); }

private:
    int token_;
    std::vector<std::string> lines_;
};

// Writes files under a temporary folder that is removed afterwards.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    void Write(const std::string& relative, const std::string& text) const;

private:
    std::filesystem::path path_;
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    LogCapture log;
};

} // namespace testing_support
