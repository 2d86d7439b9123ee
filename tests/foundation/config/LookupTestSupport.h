#pragma once
// Tables built from a few lines of text, a stand-in for the catalogue fields the lookups read, and the log lines
// a test produced.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/core/Log.h"
#include "foundation/config/ConfigGiftPosition.h"
#include "foundation/config/ConfigManager.h"
#include "foundation/config/ConfigStepDistance.h"

namespace lookup_test {

// A table of type T loaded from the text (header line(s) included).
template <class T>
std::shared_ptr<T> Table(std::string_view text) {
    auto table = std::make_shared<T>();
    table->LoadFromString(text);
    return table;
}

// Every log line of its lifetime, split by kind.
class Logs {
public:
    Logs() {
        dg::Debug::SetEchoToStderr(false);
        token_ = dg::Debug::AddCallback([this](std::string_view m, dg::LogType t) {
            (t == dg::LogType::Error ? errors : lines).push_back(std::string(m));
        });
    }
    ~Logs() {
        dg::Debug::RemoveCallback(token_);
        dg::Debug::SetEchoToStderr(true);
    }
    Logs(const Logs&) = delete;
    Logs& operator=(const Logs&) = delete;
    std::vector<std::string> errors;
    std::vector<std::string> lines;

private:
    int token_;
};

// The catalogue fields that the lookups read, put back as they were when the test ends.
class CatalogueFields : public ::testing::Test {
protected:
    void SetUp() override { saved_ = Fields(); }
    void TearDown() override { Fields() = saved_; }
    static KelProject::ConfigManager& config() { return KelProject::ConfigManager::instance(); }

private:
    using Saved = std::tuple<std::shared_ptr<KelProject::ConfigWeapon>, std::shared_ptr<KelProject::ConfigWeaponSkin>,
                             std::shared_ptr<KelProject::ConfigUpgradeArmor>,
                             std::shared_ptr<KelProject::ConfigEnvironmentPosition>>;
    using Slots = std::tuple<std::shared_ptr<KelProject::ConfigWeapon>&, std::shared_ptr<KelProject::ConfigWeaponSkin>&,
                             std::shared_ptr<KelProject::ConfigUpgradeArmor>&,
                             std::shared_ptr<KelProject::ConfigEnvironmentPosition>&>;
    static Slots Fields() {
        auto& c = config();
        return Slots(c.configItem, c.configItemSkin, c.configUpgradeArmor, c.configEnvironmentPosition);
    }
    Saved saved_;
};

} // namespace lookup_test
