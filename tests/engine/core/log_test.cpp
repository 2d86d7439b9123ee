/*
 * Checks that a log callback receives each line with its type until its token is removed, with the
 * stderr echo switched off meanwhile. The callback writes to a local vector, so it must be removed
 * before that vector dies.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

TEST(Log, CallbacksReceiveEveryLineUntilRemoved) {
    dg::Debug::SetEchoToStderr(false);
    std::vector<std::string> seen;
    int token = dg::Debug::AddCallback([&](std::string_view m, dg::LogType t) {
        seen.push_back(std::string(m) + (t == dg::LogType::Error ? "!" : ""));
    });
    dg::Debug::Log("a");
    dg::Debug::LogError("b");
    dg::Debug::RemoveCallback(token);
    dg::Debug::Log("c");
    dg::Debug::SetEchoToStderr(true);
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b!"}));
}
