#pragma once
// Scene-tree utilities of the studio framework: search by name, parenting, layers and paths, colours, value
// parsing, components, and the country tests. Searches walk inactive objects too, children in sibling order.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/util/Numbers.h"
#include "foundation/CDebug.h"

namespace VorFramework {

enum class StringMatchOptions : int { Full = 0, StartWith = 1, EndWith = 2, IgnoreCase = 4 };
constexpr StringMatchOptions operator|(StringMatchOptions a, StringMatchOptions b) {
    return static_cast<StringMatchOptions>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(StringMatchOptions set, StringMatchOptions flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
}

enum class SetParentOptions : int { None = 0, PreserveLocalTransform = 1, SetParentLayer = 2 };
constexpr SetParentOptions operator|(SetParentOptions a, SetParentOptions b) {
    return static_cast<SetParentOptions>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(SetParentOptions set, SetParentOptions flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
}

class Utils {
public:
    // ---- parenting and layers ----
    // Re-parents the child and gives it back its previous local position, rotation and scale.
    static void SetParentPreserveLocal(dg::Transform* parent, dg::Transform* child);
    static void SetParent(dg::Transform* parent, dg::Transform* child, SetParentOptions options);
    static void SetLayerTree(dg::Transform* node, int layer);
    // Destroys every direct child (a snapshot of them) at the end of the frame.
    static void DestroyAllChildren(dg::Transform* node);
    static void DestroyAllChildrenByName(dg::GameObject* object, std::string_view childName);

    // ---- search ----
    // True when a name matches: StartWith a prefix test, else EndWith a suffix test, else equality;
    // IgnoreCase folds letter case.
    static bool NameMatches(std::string_view name, std::string_view wanted, StringMatchOptions options);
    // The first descendant (depth first, the parent itself not tested) whose name matches; a match is returned
    // without searching below it.
    static dg::Transform* FindChildByName(dg::Transform* parent, std::string_view name,
                                          StringMatchOptions options = StringMatchOptions::Full);
    static dg::GameObject* FindChildByName(dg::GameObject* parent, std::string_view name,
                                           StringMatchOptions options = StringMatchOptions::Full);
    // Every matching descendant in the same order; the search goes on below a match.
    static std::vector<dg::Transform*> FindChildrenByName(dg::Transform* parent, std::string_view name,
                                                          StringMatchOptions options = StringMatchOptions::Full);
    static std::vector<dg::Transform*> GetChildrenRecursive(dg::Transform* parent);
    // The components T of the node itself and of every descendant, depth first.
    template <class T>
    static std::vector<T*> GetComponentsInChildrenRecursive(dg::Transform* node) {
        std::vector<T*> out;
        if (!node) return out;
        for (T* c : node->gameObject()->GetComponents<T>()) out.push_back(c);
        for (dg::Transform* t : GetChildrenRecursive(node)) {
            for (T* c : t->gameObject()->GetComponents<T>()) out.push_back(c);
        }
        return out;
    }

    // ---- names and paths ----
    // "/" + root name + "/" + ... + "/" + own name; empty for no object.
    static std::string GetGameObjectFullName(const dg::GameObject* object);
    // The names from below relativeTo down to the object joined by "/"; the full name when relativeTo is not an
    // ancestor (or absent); empty when the object is relativeTo or absent.
    static std::string GetGameObjectRelativeName(const dg::GameObject* object, const dg::GameObject* relativeTo);
    // A component: its object's full name + "|" + its type name; an object: its full name; else empty.
    static std::string GetObjectFullName(const dg::Object* obj);

    // ---- colours and bits ----
    static dg::Color ColorFromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
    // 32-bit ARGB: alpha in bits 24-31, red 16-23, green 8-15, blue 0-7.
    static dg::Color ColorFromInt(std::uint32_t color);
    static bool ColorEqual(dg::Color a, dg::Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
    // One "1" or "0" per bit, bit 0 first (fullDisplay changes nothing).
    static std::string BitFieldDisplay(std::int32_t bits, bool fullDisplay = false);

    // ---- values ----
    // False for empty text; true for a trimmed "1"; otherwise "True"/"False" in any case, false when neither.
    static bool ParseAsBool(std::string_view value);
    // Empty text gives nothing; float and int read with invariant rules, bool by ParseAsBool, text unchanged,
    // an enumeration by member name (DG_ENUM_NAMES). Any other type: a warning and nothing.
    template <class T>
    static std::optional<T> ParseStringToValue(std::string_view val);

    template <class T>
    static std::vector<T> AppendArray(const std::vector<T>* array, T element) {
        std::vector<T> out = array ? *array : std::vector<T>{};
        out.push_back(std::move(element));
        return out;
    }
    // Both absent: true; one absent or different lengths: false; else every left element matches some right one.
    template <class T>
    static bool IsArrayTheSameIgnoreOrder(const std::vector<T>* left, const std::vector<T>* right,
                                          const std::function<bool(const T&, const T&)>& compare) {
        if (!left && !right) return true;
        if (!left || !right || left->size() != right->size()) return false;
        for (const T& l : *left) {
            bool found = false;
            for (const T& r : *right) {
                if (compare(l, r)) {
                    found = true;
                    break;
                }
            }
            if (!found) return false;
        }
        return true;
    }

    // ---- components ----
    template <class T>
    static std::vector<T*> FindObjectsOfType() { return dg::FindObjectsOfType<T>(); }
    template <class T>
    static T* FindOrAddComponent(dg::GameObject* object) {
        if (!object) {
            KelProject::CDebug::LogWarning("FindOrAddComponent: " + TypeName<T>() + " component is not found");
            return nullptr;
        }
        if (T* c = object->GetComponent<T>()) return c;
        return object->AddComponent<T>();
    }
    template <class T>
    static void DestroyComponent(dg::GameObject* object) {
        if (!object) return;
        if (T* c = object->GetComponent<T>()) dg::Destroy(c);
    }
    // The component T of the object carrying the tag; none: a log line naming the tag.
    template <class T>
    static T* GetComponent(std::string_view tag) {
        dg::GameObject* go = dg::GameObject::FindWithTag(tag);
        if (!go) {
            KelProject::CDebug::Log("Could not find any object with tag " + std::string(tag));
            return nullptr;
        }
        return go->GetComponent<T>();
    }
    // The first T on the object or, going up, on its ancestors (inactive ones included).
    template <class T>
    static T* GetComponentInParent(const dg::GameObject* object) {
        for (dg::Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        }
        return nullptr;
    }
    template <class T>
    static T* GetComponentInParent(const dg::Component* component) {
        return component ? GetComponentInParent<T>(component->gameObject()) : nullptr;
    }

    // ---- country and platform ----
    // The detected country code; the game shell installs its source (until then: none, so every test is false).
    static void SetCountrySource(std::function<std::string()> source);
    static bool is_JP_KR();
    static bool isThailand();
    static constexpr bool IsWebPlayer = false;
    // Each line of the text followed by the two characters '\' 'n', all on one line.
    static std::string EscapeTextForJavascript(std::string_view text);
    static void DownloadText(std::string_view) {}
    static void DownloadImagePNG(std::string_view) {}
    static void OpenBrowserPopup(std::string_view) {}

private:
    template <class T>
    static std::string TypeName() { return dg::ComponentRegistry::ShortTypeName(typeid(T)); }
    static std::string CountryCode();
};

template <class T>
std::optional<T> Utils::ParseStringToValue(std::string_view val) {
    if (val.empty()) return std::nullopt;
    if constexpr (std::is_same_v<T, bool>) {
        return ParseAsBool(val);
    } else if constexpr (std::is_same_v<T, float>) {
        return dg::ParseFloat(val);
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        return dg::ParseInt<std::int32_t>(val);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return std::string(val);
    } else if constexpr (std::is_enum_v<T> && dg::EnumNames<T>::has) {
        for (auto& [name, value] : dg::EnumNames<T>::values) {
            if (val == name) return value;
        }
        return std::nullopt;
    } else {
        KelProject::CDebug::LogWarning(TypeName<T>() + ": " + std::string(val));
        return std::nullopt;
    }
}

} // namespace VorFramework
