// Links that may reach the desktop: web and mail links only, and only when the window lets them.
#include <gtest/gtest.h>

#include "engine/platform/OSBridge.h"
#include "support/EngineFixture.h"

namespace {

class OSBridgeTest : public testing_support::EngineTest {
protected:
    void TearDown() override {
        // The open flag and the recorded links belong to dg::OSBridge, not to this object, so they
        // would carry over into the next test.
        dg::OSBridge::Reset();
        EngineTest::TearDown();
    }
};

TEST_F(OSBridgeTest, OnlyWebAndMailLinksReachTheDesktop) {
    dg::OSBridge::SetOpenLinks(true);
    struct Case { const char* link; bool refused; };
    // Every row must be refused: opening is on, so an accepted link would go out to the real
    // desktop.
    const Case cases[] = {
        {"--help", true}, {"file:///etc/passwd", true}, {"/usr/bin/xterm", true}, {"javascript:alert(1)", true},
    };
    for (const Case& c : cases) {
        // Cleared for each link, or an earlier refusal would satisfy the check below.
        log.Clear();
        dg::OSBridge::OpenURL(c.link);
        EXPECT_EQ(log.Contains("was not opened"), c.refused) << c.link;
    }
    EXPECT_EQ(dg::OSBridge::OpenedUrls().size(), 4u) << "every link is recorded";
    dg::OSBridge::SetOpenLinks(false);
    log.Clear();
    dg::OSBridge::OpenURL("--help");
    EXPECT_FALSE(log.Contains("was not opened")) << "headless: nothing is opened, so nothing is refused";
}

} // namespace
