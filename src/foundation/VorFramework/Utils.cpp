/*
 * Tree work rests on three recursive helpers that visit children in sibling order, each child
 * before its own descendants, and never report the starting node itself. The public methods check
 * for null before handing a node to them, as the helpers dereference it at once. Layer changes
 * reuse the same walk through GetChildrenRecursive. Path building goes the other way, climbing
 * from the object to its root. The country tests share one piece of state, a replaceable callback
 * that is asked anew on each test.
 */
#include "foundation/VorFramework/Utils.h"

#include "engine/util/Text.h"

namespace VorFramework {

namespace {

// A function-local static is built on first use, so a source can be installed even during static
// initialisation.
std::function<std::string()>& CountrySource() {
    static std::function<std::string()> source;
    return source;
}

void CollectDepthFirst(dg::Transform* node, std::vector<dg::Transform*>& out) {
    for (int i = 0; i < node->childCount(); ++i) {
        dg::Transform* child = node->GetChild(i);
        out.push_back(child);
        CollectDepthFirst(child, out);
    }
}

// A child's whole subtree is searched before its next sibling: with children A and B, a match deep
// under A wins over B itself.
dg::Transform* FindFirst(dg::Transform* node, std::string_view name, StringMatchOptions options) {
    for (int i = 0; i < node->childCount(); ++i) {
        dg::Transform* child = node->GetChild(i);
        if (Utils::NameMatches(child->gameObject()->name(), name, options)) return child;
        if (dg::Transform* found = FindFirst(child, name, options)) return found;
    }
    return nullptr;
}

void FindAll(dg::Transform* node, std::string_view name, StringMatchOptions options, std::vector<dg::Transform*>& out) {
    for (int i = 0; i < node->childCount(); ++i) {
        dg::Transform* child = node->GetChild(i);
        if (Utils::NameMatches(child->gameObject()->name(), name, options)) out.push_back(child);
        FindAll(child, name, options, out);
    }
}

} // namespace

// The local values must be read before the re-parenting, as reading them afterwards would give
// whatever SetParent left. A child at local (1, 0, 0) is again at (1, 0, 0), now measured from the
// new parent.
void Utils::SetParentPreserveLocal(dg::Transform* parent, dg::Transform* child) {
    if (!child) return;
    const dg::Vector3 position = child->localPosition();
    const dg::Vector3 scale = child->localScale();
    const dg::Quaternion rotation = child->localRotation();
    child->SetParent(parent, true);
    child->set_localPosition(position);
    child->set_localScale(scale);
    child->set_localRotation(rotation);
}

void Utils::SetParent(dg::Transform* parent, dg::Transform* child, SetParentOptions options) {
    if (!child) return;
    if (HasFlag(options, SetParentOptions::PreserveLocalTransform)) SetParentPreserveLocal(parent, child);
    else child->SetParent(parent, true);
    // The whole subtree takes the parent's layer. With a null parent there is none to copy, so the
    // layers stay as they are.
    if (HasFlag(options, SetParentOptions::SetParentLayer) && parent) SetLayerTree(child, parent->gameObject()->layer());
}

void Utils::SetLayerTree(dg::Transform* node, int layer) {
    if (!node) return;
    node->gameObject()->set_layer(layer);
    for (dg::Transform* t : GetChildrenRecursive(node)) t->gameObject()->set_layer(layer);
}

void Utils::DestroyAllChildren(dg::Transform* node) {
    if (!node) return;
    std::vector<dg::GameObject*> children;
    for (int i = 0; i < node->childCount(); ++i) children.push_back(node->GetChild(i)->gameObject());
    for (dg::GameObject* g : children) dg::Destroy(g);
}

void Utils::DestroyAllChildrenByName(dg::GameObject* object, std::string_view childName) {
    if (!object) return;
    dg::Transform* node = object->transform();
    // Direct children only, compared exactly and with case, unlike the searches that go through
    // NameMatches.
    std::vector<dg::GameObject*> children;
    for (int i = 0; i < node->childCount(); ++i) {
        dg::GameObject* g = node->GetChild(i)->gameObject();
        if (g->name() == childName) children.push_back(g);
    }
    for (dg::GameObject* g : children) dg::Destroy(g);
}

bool Utils::NameMatches(std::string_view name, std::string_view wanted, StringMatchOptions options) {
    std::string a(name), b(wanted);
    if (HasFlag(options, StringMatchOptions::IgnoreCase)) {
        a = dg::ToLowerAscii(a);
        b = dg::ToLowerAscii(b);
    }
    if (HasFlag(options, StringMatchOptions::StartWith)) return dg::StartsWith(a, b);
    if (HasFlag(options, StringMatchOptions::EndWith)) return dg::EndsWith(a, b);
    // Full is 0, so HasFlag can't detect it; equality is what remains when neither StartWith nor
    // EndWith is set. IgnoreCase alone also ends here, on the folded copies.
    return a == b;
}

dg::Transform* Utils::FindChildByName(dg::Transform* parent, std::string_view name, StringMatchOptions options) {
    return parent ? FindFirst(parent, name, options) : nullptr;
}

dg::GameObject* Utils::FindChildByName(dg::GameObject* parent, std::string_view name, StringMatchOptions options) {
    dg::Transform* t = parent ? FindFirst(parent->transform(), name, options) : nullptr;
    return t ? t->gameObject() : nullptr;
}

std::vector<dg::Transform*> Utils::FindChildrenByName(dg::Transform* parent, std::string_view name,
                                                      StringMatchOptions options) {
    std::vector<dg::Transform*> out;
    if (parent) FindAll(parent, name, options, out);
    return out;
}

std::vector<dg::Transform*> Utils::GetChildrenRecursive(dg::Transform* parent) {
    std::vector<dg::Transform*> out;
    if (parent) CollectDepthFirst(parent, out);
    return out;
}

std::string Utils::GetGameObjectFullName(const dg::GameObject* object) {
    if (!object) return "";
    std::string path;
    // Each step prepends, so the text grows from the leaf: "/Arm", "/Body/Arm", "/Root/Body/Arm".
    for (const dg::Transform* t = object->transform(); t; t = t->parent()) path.insert(0, "/" + t->gameObject()->name());
    return path;
}

std::string Utils::GetGameObjectRelativeName(const dg::GameObject* object, const dg::GameObject* relativeTo) {
    if (!object || object == relativeTo) return "";
    std::string path = object->name();
    // For Arm under Body under Root, relative to Root, this gives "Body/Arm". A leading "/"
    // appears only when the climb passes the root without meeting relativeTo.
    for (const dg::Transform* t = object->transform()->parent(); t; t = t->parent()) {
        if (relativeTo && t == relativeTo->transform()) return path;
        path.insert(0, t->gameObject()->name() + "/");
    }
    return "/" + path;
}

std::string Utils::GetObjectFullName(const dg::Object* obj) {
    if (auto* c = dynamic_cast<const dg::Component*>(obj)) return GetGameObjectFullName(c->gameObject()) + "|" + c->type().name;
    if (auto* g = dynamic_cast<const dg::GameObject*>(obj)) return GetGameObjectFullName(g);
    return "";
}

dg::Color Utils::ColorFromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
}

// Each cast keeps the low 8 bits of the shifted value: 0x80FF4000 gives alpha 128, red 255, green
// 64, blue 0.
dg::Color Utils::ColorFromInt(std::uint32_t color) {
    return ColorFromBytes(static_cast<std::uint8_t>(color >> 16), static_cast<std::uint8_t>(color >> 8),
                          static_cast<std::uint8_t>(color), static_cast<std::uint8_t>(color >> 24));
}

std::string Utils::BitFieldDisplay(std::int32_t bits, bool) {
    // Unsigned, so the shifts work on the plain bit pattern of a negative value: -1 gives 32 ones,
    // and 6 gives "011" followed by 29 zeros.
    const auto u = static_cast<std::uint32_t>(bits);
    std::string out;
    out.reserve(32);
    for (int i = 0; i < 32; ++i) out.push_back((u >> i) & 1u ? '1' : '0');
    return out;
}

bool Utils::ParseAsBool(std::string_view value) {
    if (value.empty()) return false;
    if (dg::Trim(value) == "1") return true;
    // Unreadable text also ends as false, so a caller can't tell it from a written "False".
    return dg::ParseBool(value).value_or(false);
}

void Utils::SetCountrySource(std::function<std::string()> source) { CountrySource() = std::move(source); }

// The source is tested first because calling an empty std::function throws.
std::string Utils::CountryCode() { return CountrySource() ? CountrySource()() : std::string(); }

bool Utils::is_JP_KR() {
    // Fetched once, so both comparisons judge the same answer.
    const std::string c = CountryCode();
    return c == "JP" || c == "KR";
}

bool Utils::isThailand() { return CountryCode() == "TH"; }

std::string Utils::EscapeTextForJavascript(std::string_view text) {
    std::string out;
    for (const std::string& line : dg::Split(text, '\n')) out += line + "\\n";
    return out;
}

} // namespace VorFramework
