// Scene-tree searches, paths, parenting, colours and value parsing of the studio framework.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "foundation/VorFramework/Utils.h"
#include "support/EngineFixture.h"

namespace {

using VorFramework::SetParentOptions;
using VorFramework::StringMatchOptions;
using VorFramework::Utils;

// Checks the static helpers of Utils against small scene trees and plain values. The UtilsTest
// cases run inside the engine fixture, build their trees with Make and flatten result lists with
// Names, so a comparison covers order as well as content. Destruction is deferred, so those tests
// step the engine before they look at the outcome. The UtilsValueTest cases need no engine, but
// the country source they install is state held by Utils and is cleared again before the test
// ends.
struct Part : dg::Component {};

class UtilsTest : public testing_support::EngineTest {
protected:
    // Siblings are expected back in the order of the Make calls, so reordering these calls in a
    // test changes the lists it must expect.
    dg::GameObject* Make(const std::string& name, dg::GameObject* parent = nullptr) {
        auto* g = dg::GameObject::Create(name);
        if (parent) g->transform()->SetParent(parent->transform(), false);
        return g;
    }
    // Each entry is dereferenced, so the list must hold no null transforms.
    std::vector<std::string> Names(const std::vector<dg::Transform*>& list) {
        std::vector<std::string> out;
        for (auto* t : list) out.push_back(t->gameObject()->name());
        return out;
    }
};

// The tree tells depth-first from breadth-first: hand_left sits under Spine and Hand_Right
// directly under Body, so going level by level would report Hand_Right first.
TEST_F(UtilsTest, SearchesByNameDepthFirst) {
    auto* body = Make("Body");
    auto* spine = Make("Spine", body);
    auto* hand = Make("hand_left", spine);
    Make("Hand_Right", body);
    hand->SetActive(false); // inactive objects are searched too

    struct Case { const char* name; std::string wanted; StringMatchOptions options; std::vector<std::string> all; };
    const Case cases[] = {
        {"exact", "Spine", StringMatchOptions::Full, {"Spine"}},
        {"exact is case-sensitive", "spine", StringMatchOptions::Full, {}},
        {"capitalised prefix ignoring case", "Hand", StringMatchOptions::StartWith | StringMatchOptions::IgnoreCase,
         {"hand_left", "Hand_Right"}},
        {"prefix with case", "Hand", StringMatchOptions::StartWith, {"Hand_Right"}},
        {"suffix", "Right", StringMatchOptions::EndWith, {"Hand_Right"}},
        {"the parent itself is not tested", "Body", StringMatchOptions::Full, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Names(Utils::FindChildrenByName(body->transform(), c.wanted, c.options)), c.all) << c.name;
        dg::Transform* first = Utils::FindChildByName(body->transform(), c.wanted, c.options);
        // No match counts as an empty name on both sides. Otherwise the single search must return
        // the first entry of the full list, which ties the two searches to the same order.
        EXPECT_EQ(first ? first->gameObject()->name() : "", c.all.empty() ? "" : c.all.front()) << c.name;
    }
    EXPECT_EQ(Names(Utils::GetChildrenRecursive(body->transform())),
              (std::vector<std::string>{"Spine", "hand_left", "Hand_Right"}));

    // A match is returned without looking below it; FindChildren goes on below.
    auto* outer = Make("Bone", body);
    Make("Bone", outer);
    EXPECT_EQ(Utils::FindChildByName(body, "Bone"), outer);
    EXPECT_EQ(Utils::FindChildrenByName(body->transform(), "Bone").size(), 2u);
}

// A relative path has no leading slash and leaves out the reference object, while the fallback for
// an unrelated or null reference is the full path with its slash. An empty result is ambiguous: it
// stands for the object itself as well as for a null object.
TEST_F(UtilsTest, FullAndRelativeNames) {
    auto* body = Make("body");
    auto* spine = Make("spine", body);
    auto* hand = Make("hand", spine);
    auto* other = Make("other");
    struct Case { const char* name; const dg::GameObject* object; const dg::GameObject* relativeTo; std::string expected; };
    const Case cases[] = {
        {"below an ancestor", hand, body, "spine/hand"},
        {"a direct child", spine, body, "spine"},
        {"not an ancestor: the full path", hand, other, "/body/spine/hand"},
        {"no reference: the full path", hand, nullptr, "/body/spine/hand"},
        {"itself", hand, hand, ""},
        {"no object", nullptr, body, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Utils::GetGameObjectRelativeName(c.object, c.relativeTo), c.expected) << c.name;
    EXPECT_EQ(Utils::GetGameObjectFullName(hand), "/body/spine/hand");
    EXPECT_EQ(Utils::GetGameObjectFullName(nullptr), "");
    // A component's name is its object's path, a bar and the type name; a game object passed to
    // the same helper gets no suffix.
    EXPECT_EQ(Utils::GetObjectFullName(hand->transform()), "/body/spine/hand|Transform");
    EXPECT_EQ(Utils::GetObjectFullName(spine), "/body/spine");
    EXPECT_EQ(Utils::GetObjectFullName(nullptr), "");
}

TEST_F(UtilsTest, ParentingKeepsLocalValuesOrTheWorldPoseAndCanPassTheLayerDown) {
    auto* parent = Make("parent");
    parent->transform()->set_position({10, 0, 0});
    parent->set_layer(12);
    auto* child = Make("child");
    auto* grandchild = Make("grandchild", child);
    child->transform()->set_localPosition({1, 2, 3});

    // The parent comes first and the child second. Keeping the local (1, 2, 3) under a parent at
    // (10, 0, 0) moves the child to (11, 2, 3) in the world, and the layer reaches the grandchild
    // too.
    Utils::SetParent(parent->transform(), child->transform(),
                     SetParentOptions::PreserveLocalTransform | SetParentOptions::SetParentLayer);
    EXPECT_TRUE(child->transform()->localPosition() == dg::Vector3(1, 2, 3));
    EXPECT_TRUE(child->transform()->position() == dg::Vector3(11, 2, 3));
    EXPECT_EQ(child->layer(), 12);
    EXPECT_EQ(grandchild->layer(), 12);

    auto* loose = Make("loose");
    loose->transform()->set_position({1, 0, 0});
    Utils::SetParent(parent->transform(), loose->transform(), SetParentOptions::None);
    EXPECT_TRUE(loose->transform()->position() == dg::Vector3(1, 0, 0)) << "a plain re-parent keeps the world pose";
    EXPECT_EQ(loose->layer(), 0);
}

TEST_F(UtilsTest, DestroyingChildrenHappensAtTheEndOfTheFrame) {
    auto* root = Make("root");
    Make("a", root);
    Make("b", root);
    // A second "a" shows that the call removes all direct children of that name, not just the
    // first; "b" is the one left after the step.
    Make("a", root);
    Utils::DestroyAllChildrenByName(root, "a");
    EXPECT_EQ(root->transform()->childCount(), 3);
    dg::Engine::Step();
    EXPECT_EQ(root->transform()->childCount(), 1);
    Utils::DestroyAllChildren(root->transform());
    dg::Engine::Step();
    EXPECT_EQ(root->transform()->childCount(), 0);
}

TEST_F(UtilsTest, ComponentHelpers) {
    auto* root = Make("root");
    auto* child = Make("child", root);
    child->SetActive(false);
    root->AddComponent<Part>();
    child->AddComponent<Part>();
    // The count of 2 includes the root's own component and the one on the inactive child.
    EXPECT_EQ(Utils::GetComponentsInChildrenRecursive<Part>(root->transform()).size(), 2u);
    EXPECT_EQ(Utils::GetComponentInParent<Part>(child), child->GetComponent<Part>()) << "its own comes first";
    auto* bare = Make("bare", root);
    EXPECT_EQ(Utils::GetComponentInParent<Part>(bare), root->GetComponent<Part>());

    Part* added = Utils::FindOrAddComponent<Part>(bare);
    EXPECT_EQ(Utils::FindOrAddComponent<Part>(bare), added);
    Utils::DestroyComponent<Part>(bare);
    dg::Engine::Step();
    EXPECT_EQ(bare->GetComponent<Part>(), nullptr);

    root->set_tag("Player");
    EXPECT_EQ(Utils::GetComponent<Part>("Player"), root->GetComponent<Part>());
    EXPECT_EQ(Utils::GetComponent<Part>("Nobody"), nullptr);
}

TEST(UtilsValueTest, ColoursAndBits) {
    // The integer is read as alpha, red, green, blue from the top byte down: 0x80 is alpha 128 and
    // 0xFF is full red.
    const dg::Color c = Utils::ColorFromInt(0x80FF0000u);
    EXPECT_TRUE(Utils::ColorEqual(c, dg::Color(1, 0, 0, 128 / 255.f)));
    EXPECT_TRUE(Utils::ColorEqual(Utils::ColorFromBytes(0, 51, 255, 255), dg::Color(0, 0.2f, 1, 1)));
    EXPECT_FALSE(Utils::ColorEqual(dg::Color(0, 0, 0, 1), dg::Color(0, 0, 0, 0.999f)));
    // Bit 0 is printed first: 5 has bits 0 and 2 set, so the text starts with 101 and 29 zeros
    // follow.
    EXPECT_EQ(Utils::BitFieldDisplay(5), "10100000000000000000000000000000");
    EXPECT_EQ(Utils::BitFieldDisplay(-1, true), std::string(32, '1'));
}

TEST(UtilsValueTest, ParsingValues) {
    struct Case { const char* text; bool expected; };
    const Case bools[] = {{"", false}, {" 1 ", true}, {"true", true}, {"FALSE", false}, {"yes", false}, {"0", false}};
    for (const Case& c : bools) EXPECT_EQ(Utils::ParseAsBool(c.text), c.expected) << '"' << c.text << '"';

    EXPECT_FALSE(Utils::ParseStringToValue<float>(""));
    EXPECT_FLOAT_EQ(*Utils::ParseStringToValue<float>("1.5"), 1.5f);
    EXPECT_EQ(*Utils::ParseStringToValue<std::int32_t>("-12"), -12);
    // Trailing text makes the whole parse fail; the leading 1 is not returned on its own.
    EXPECT_FALSE(Utils::ParseStringToValue<std::int32_t>("1,2"));
    EXPECT_EQ(*Utils::ParseStringToValue<bool>("1"), true);
    EXPECT_EQ(*Utils::ParseStringToValue<std::string>(" as is "), " as is ");
    EXPECT_FALSE(Utils::ParseStringToValue<double>("2.5")) << "a type the parser does not know gives nothing";
}

TEST(UtilsValueTest, ArraysCountriesAndText) {
    // The comparison is one-sided. Both 1s of {1, 1} match the same 1 in {1, 2}, but the 2 of {1,
    // 2} finds nothing in {1, 1}. Lengths count as well, since {1, 2} differs from {1, 2, 3}
    // although both its elements occur there.
    const std::vector<int> one{1, 1}, two{1, 2}, three{1, 2, 3};
    auto eq = [](const int& a, const int& b) { return a == b; };
    EXPECT_TRUE(Utils::IsArrayTheSameIgnoreOrder<int>(&one, &two, eq)) << "every left element matches some right one";
    EXPECT_FALSE(Utils::IsArrayTheSameIgnoreOrder<int>(&two, &one, eq));
    EXPECT_FALSE(Utils::IsArrayTheSameIgnoreOrder<int>(&two, &three, eq));
    EXPECT_TRUE(Utils::IsArrayTheSameIgnoreOrder<int>(nullptr, nullptr, eq));
    EXPECT_FALSE(Utils::IsArrayTheSameIgnoreOrder<int>(&one, nullptr, eq));
    EXPECT_EQ(Utils::AppendArray<int>(nullptr, 4), (std::vector<int>{4}));
    EXPECT_EQ(Utils::AppendArray<int>(&two, 4), (std::vector<int>{1, 2, 4}));

    struct Case { const char* country; bool jpkr; bool thai; };
    const Case countries[] = {{"JP", true, false}, {"KR", true, false}, {"TH", false, true}, {"VN", false, false}};
    for (const Case& c : countries) {
        // The callback refers to an element of the local table, so it has to be removed before
        // this test returns.
        Utils::SetCountrySource([&c] { return std::string(c.country); });
        EXPECT_EQ(Utils::is_JP_KR(), c.jpkr) << c.country;
        EXPECT_EQ(Utils::isThailand(), c.thai) << c.country;
    }
    Utils::SetCountrySource(nullptr);
    EXPECT_FALSE(Utils::is_JP_KR());

    // The line break becomes a backslash and an n, and one more such pair is added at the end
    // although the input has no final line break.
    EXPECT_EQ(Utils::EscapeTextForJavascript("a\nb"), "a\\nb\\n");
}

} // namespace
