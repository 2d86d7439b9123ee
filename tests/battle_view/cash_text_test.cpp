// Floating cash texts: their words, colours by combo, flight time and size by amount, fade and end.
#include <gtest/gtest.h>

#include "battle_view/Effect3DManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/TextMesh.h"
#include "support/EngineFixture.h"

namespace {

using KelProject::Effect3DManager;

// Fixture with a single Effect3DManager on a bare object. Tests spawn texts through it and read
// its list of running effects, stepping the engine only where time matters.
class CashTextTest : public testing_support::EngineTest {
protected:
    Effect3DManager* texts = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        texts = dg::GameObject::Create("Effects")->AddComponent<Effect3DManager>();
    }
};

TEST_F(CashTextTest, BigAmountsFlyLongerAndLarger) {
    struct Case { std::int32_t value, times; float duration, scale; const char* words; };
    // With k = (value x times - 100) / 3000, held to 0..1, duration is 1 + 4k and scale 1 + 0.5k.
    // For 200 x4, k = 700 / 3000, giving 1.93333 and 1.11667. The words keep the two factors apart
    // instead of showing the product.
    const Case cases[] = {
        {100, 1, 1.f, 1.f, "$100"},         // at the floor
        {400, 1, 1.4f, 1.05f, "$400"},      // k = 300 / 3000
        {200, 4, 1.93333f, 1.11667f, "$200 x4"},
        {5000, 3, 5.f, 1.5f, "$5,000 x3"},  // capped
    };
    for (const Case& c : cases) {
        texts->spawnIngameCash({0, 0, 0}, c.value, c.times, 0, true, false);
        // New texts are appended, and no frame passes in this loop, so the last entry is the one
        // just spawned.
        const auto& e = texts->cashEffList.back();
        EXPECT_NEAR(e.duration, c.duration, 1e-4f) << c.words;
        EXPECT_NEAR(e.eff->transform()->localScale().x, c.scale, 1e-4f) << c.words; // no camera: no distance factor
        EXPECT_EQ(e.eff->text, c.words);
    }
}

TEST_F(CashTextTest, ColoursFollowTheComboAndTheTextRisesFadesAndGoes) {
    texts->spawnIngameCash({0, 1, 0}, 50, 1, 0, true, false);
    texts->spawnIngameCash({0, 1, 0}, 50, 1, 2, false, true);
    texts->spawnIngameCash({0, 1, 0}, 50, 1, 3, true, false);
    EXPECT_EQ(texts->cashEffList[0].c, texts->color1);
    EXPECT_EQ(texts->cashEffList[1].c, texts->color2);
    EXPECT_EQ(texts->cashEffList[2].c, texts->color3);
    // Copies, because the list is empty by the end while these are still read.
    const auto rising = texts->cashEffList[0];
    const auto sinking = texts->cashEffList[1];
    // The text starts half a unit above the given point and rises another half; the sinking one
    // heads half a unit below it.
    EXPECT_FLOAT_EQ(rising.orginPos.y, 1.5f);
    EXPECT_FLOAT_EQ(rising.targetPos.y, 2.f);
    EXPECT_FLOAT_EQ(sinking.targetPos.y, 0.5f);
    dg::Engine::Step(25); // half a second
    EXPECT_GT(rising.eff->transform()->position().y, 1.5f);
    EXPECT_LT(sinking.eff->transform()->position().y, 1.f);
    EXPECT_NEAR(rising.eff->color.a, 0.5f, 0.03f);
    // 55 frames in total make 1.1 s, just past the one-second life of a small amount.
    dg::Engine::Step(30);
    EXPECT_TRUE(texts->cashEffList.empty());
    EXPECT_FALSE(rising.eff); // the text is gone with its object
}

} // namespace
