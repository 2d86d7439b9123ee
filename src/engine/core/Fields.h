#pragma once
// The authored fields of a component type (or of a plain record nested in one), declared once in the type's
// static Describe(Fields&): one line per field, in declaration order. Scene and template files set them, and
// Instantiate copies them (remapping references into the clone).
#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Message.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace dg {

class Component;
class GameObject;

// Enum names for scene files: specialise with DG_ENUM_NAMES(Type, {"Name", Type::Name}, ...). Without names an
// enum field reads numbers only.
template <class E>
struct EnumNames {
    static constexpr bool has = false;
};
#define DG_ENUM_NAMES(E, ...)                                                   \
    template <>                                                                 \
    struct dg::EnumNames<E> {                                                   \
        static constexpr bool has = true;                                       \
        static constexpr std::pair<const char*, E> values[] = {__VA_ARGS__};    \
    }

// Errors and deferred references of one file being read.
class FieldReader {
public:
    struct PendingRef {
        std::string path;          // object path inside the file
        std::string componentType; // empty: the object itself, or the first component of the Ref's type
        std::string where;         // object path and field, for errors
        std::function<bool(GameObject*, Component*)> assign; // false: wrong type
        bool wantsComponent = false;
    };
    std::string file;
    std::string objectPath;
    std::vector<std::string> fieldPath;
    std::vector<std::string> errors;
    std::vector<PendingRef> refs;

    void Error(const std::string& message);
    std::string Where() const;
};

// Maps objects of a source hierarchy to their clones, so that cloned references point into the clone.
class CloneMap {
public:
    std::map<const Object*, Object*> map;
    template <class T>
    Ref<T> Remap(const Ref<T>& r) const {
        T* p = r.get();
        if (!p) return {};
        const Object* key = dynamic_cast<const Object*>(p);
        auto it = map.find(key);
        if (it == map.end()) return r;
        if constexpr (std::is_base_of_v<Object, T>) return Ref<T>(static_cast<T*>(dynamic_cast<T*>(it->second)));
        else return Ref<T>(it->second, dynamic_cast<T*>(it->second));
    }
};

using MessageFn = std::function<void(Component*, const MessageArg&)>;

struct FieldInfo {
    std::string name;
    std::function<void(void* obj, const nlohmann::json& value, FieldReader& reader)> read;
    std::function<void(const void* src, void* dst, const CloneMap& map)> copy;
};

template <class T>
concept Described = requires(class Fields& f) { T::Describe(f); };

template <class M, class = void>
struct FieldCodec;

class Fields {
public:
    template <class C, class M>
    Fields& Field(const char* name, M C::*member) {
        FieldInfo info;
        info.name = name;
        info.read = [member](void* obj, const nlohmann::json& v, FieldReader& r) {
            FieldCodec<M>::Read(v, Self<C>(obj)->*member, r);
        };
        info.copy = [member](const void* src, void* dst, const CloneMap& m) {
            FieldCodec<M>::Copy(Self<C>(const_cast<void*>(src))->*member, Self<C>(dst)->*member, m);
        };
        fields_.push_back(std::move(info));
        return *this;
    }

    // A method that SendMessage and Invoke reach by name: no argument, or one bool, int, float or string.
    template <class C, class R, class... A>
    Fields& Message(const char* name, R (C::*method)(A...)) {
        messages_[name] = [method](Component* c, const MessageArg& arg) {
            C* self = static_cast<C*>(c);
            if constexpr (sizeof...(A) == 0) {
                (self->*method)();
            } else {
                using P = std::remove_cvref_t<std::tuple_element_t<0, std::tuple<A...>>>;
                if (auto* v = std::get_if<P>(&arg)) (self->*method)(*v);
                else if constexpr (std::is_same_v<P, float>) {
                    if (auto* i = std::get_if<int>(&arg)) (self->*method)(static_cast<float>(*i));
                    else throw std::invalid_argument(std::string("message argument of the wrong kind"));
                } else throw std::invalid_argument(std::string("message argument of the wrong kind"));
            }
        };
        return *this;
    }

    // The object pointer handed to Read and Copy: a Component* for component types (so that static_cast
    // adjusts for multiple inheritance), the record itself for plain records.
    template <class C>
    static C* Self(void* o) {
        if constexpr (std::is_base_of_v<Component, C>) return static_cast<C*>(static_cast<Component*>(o));
        else return static_cast<C*>(o);
    }

    const std::vector<FieldInfo>& list() const { return fields_; }
    const FieldInfo* find(std::string_view name) const;
    const std::map<std::string, MessageFn, std::less<>>& messages() const { return messages_; }
    // Fields of a base class come first; call Base::Describe(f) at the top of Describe.
    void Read(void* obj, const nlohmann::json& object, FieldReader& reader, bool reportUnknown = true) const;
    void Copy(const void* src, void* dst, const CloneMap& map) const;

private:
    std::vector<FieldInfo> fields_;
    std::map<std::string, MessageFn, std::less<>> messages_;
};

// ---- codecs ---------------------------------------------------------------------------------------------

void ReadBool(const nlohmann::json& v, bool& out, FieldReader& r);
void ReadInteger(const nlohmann::json& v, std::int64_t lo, std::uint64_t hi, bool isSigned, void* out, int bytes, FieldReader& r);
void ReadFloat(const nlohmann::json& v, double& out, FieldReader& r);
void ReadString(const nlohmann::json& v, std::string& out, FieldReader& r);
void ReadVector(const nlohmann::json& v, float* out, int n, FieldReader& r);
void ReadColor(const nlohmann::json& v, Color& out, FieldReader& r);
bool ReadRefSpec(const nlohmann::json& v, std::string& path, std::string& component, FieldReader& r);

template <>
struct FieldCodec<bool> {
    static void Read(const nlohmann::json& v, bool& o, FieldReader& r) { ReadBool(v, o, r); }
    static void Copy(const bool& s, bool& d, const CloneMap&) { d = s; }
};

template <class I>
struct FieldCodec<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
    static void Read(const nlohmann::json& v, I& o, FieldReader& r) {
        ReadInteger(v, static_cast<std::int64_t>(std::numeric_limits<I>::min()),
                    static_cast<std::uint64_t>(std::numeric_limits<I>::max()), std::is_signed_v<I>, &o, sizeof(I), r);
    }
    static void Copy(const I& s, I& d, const CloneMap&) { d = s; }
};

template <class F>
struct FieldCodec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static void Read(const nlohmann::json& v, F& o, FieldReader& r) {
        double d = o;
        ReadFloat(v, d, r);
        o = static_cast<F>(d);
    }
    static void Copy(const F& s, F& d, const CloneMap&) { d = s; }
};

template <>
struct FieldCodec<std::string> {
    static void Read(const nlohmann::json& v, std::string& o, FieldReader& r) { ReadString(v, o, r); }
    static void Copy(const std::string& s, std::string& d, const CloneMap&) { d = s; }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(const nlohmann::json& v, E& o, FieldReader& r) {
        using U = std::underlying_type_t<E>;
        if (v.is_string()) {
            if constexpr (EnumNames<E>::has) {
                for (auto& [name, value] : EnumNames<E>::values) {
                    if (v.get_ref<const std::string&>() == name) { o = value; return; }
                }
            }
            r.Error("unknown enum name \"" + v.get<std::string>() + "\"");
            return;
        }
        U u = static_cast<U>(o);
        FieldCodec<U>::Read(v, u, r);
        o = static_cast<E>(u);
    }
    static void Copy(const E& s, E& d, const CloneMap&) { d = s; }
};

template <>
struct FieldCodec<Vector2> {
    static void Read(const nlohmann::json& v, Vector2& o, FieldReader& r) { ReadVector(v, &o.x, 2, r); }
    static void Copy(const Vector2& s, Vector2& d, const CloneMap&) { d = s; }
};
template <>
struct FieldCodec<Vector3> {
    static void Read(const nlohmann::json& v, Vector3& o, FieldReader& r) { ReadVector(v, &o.x, 3, r); }
    static void Copy(const Vector3& s, Vector3& d, const CloneMap&) { d = s; }
};
template <>
struct FieldCodec<Vector4> {
    static void Read(const nlohmann::json& v, Vector4& o, FieldReader& r) { ReadVector(v, &o.x, 4, r); }
    static void Copy(const Vector4& s, Vector4& d, const CloneMap&) { d = s; }
};
// Quaternions are authored as Euler angles in degrees.
template <>
struct FieldCodec<Quaternion> {
    static void Read(const nlohmann::json& v, Quaternion& o, FieldReader& r) {
        Vector3 e = o.eulerAngles();
        ReadVector(v, &e.x, 3, r);
        o = Quaternion::Euler(e);
    }
    static void Copy(const Quaternion& s, Quaternion& d, const CloneMap&) { d = s; }
};
template <>
struct FieldCodec<Color> {
    static void Read(const nlohmann::json& v, Color& o, FieldReader& r) { ReadColor(v, o, r); }
    static void Copy(const Color& s, Color& d, const CloneMap&) { d = s; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(const nlohmann::json& v, std::vector<T>& o, FieldReader& r) {
        if (!v.is_array()) { r.Error("expected a list"); return; }
        o.clear();
        o.resize(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            // Built piecewise: GCC 12 warns falsely on "[" + to_string(i) + "]" in optimised builds.
            std::string index = std::to_string(i);
            index.insert(index.begin(), '[');
            index.push_back(']');
            r.fieldPath.push_back(std::move(index));
            FieldCodec<T>::Read(v[i], o[i], r);
            r.fieldPath.pop_back();
        }
    }
    static void Copy(const std::vector<T>& s, std::vector<T>& d, const CloneMap& m) {
        d.resize(s.size());
        for (std::size_t i = 0; i < s.size(); ++i) FieldCodec<T>::Copy(s[i], d[i], m);
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<Described<T> && !std::is_base_of_v<Object, T>>> {
    static const Fields& Get() {
        static const Fields f = [] { Fields x; T::Describe(x); return x; }();
        return f;
    }
    static void Read(const nlohmann::json& v, T& o, FieldReader& r) {
        if (!v.is_object()) { r.Error("expected an object"); return; }
        Get().Read(&o, v, r);
    }
    static void Copy(const T& s, T& d, const CloneMap& m) { Get().Copy(&s, &d, m); }
};

// Resolving a Ref needs the hierarchy; the codec only records the path (see FieldReader::PendingRef).
void AddPendingRef(FieldReader& r, std::string path, std::string component, bool wantsComponent,
                   std::function<bool(GameObject*, Component*)> assign);
template <class T>
bool AssignRefTarget(Ref<T>& out, GameObject* go, Component* c);

template <class T>
struct FieldCodec<Ref<T>> {
    static void Read(const nlohmann::json& v, Ref<T>& o, FieldReader& r) {
        if (v.is_null()) { o.reset(); return; }
        std::string path, component;
        if (!ReadRefSpec(v, path, component, r)) return;
        Ref<T>* target = &o;
        constexpr bool wantsComponent = !std::is_same_v<T, GameObject>;
        AddPendingRef(r, path, component, wantsComponent,
                      [target](GameObject* go, Component* c) { return AssignRefTarget(*target, go, c); });
    }
    static void Copy(const Ref<T>& s, Ref<T>& d, const CloneMap& m) { d = m.Remap(s); }
};

} // namespace dg

// AssignRefTarget is defined with the hierarchy; every user of a Ref field needs that definition.
#include "engine/core/GameObject.h"
