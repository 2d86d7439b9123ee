/*
 * Converts JSON values into typed fields and copies fields between objects, driven by a table of
 * FieldInfo entries. Fields::Read looks up each key and calls its entry's read function, which
 * reaches the converters below through FieldCodec. A value of the wrong kind is recorded in the
 * shared FieldReader with its location, and reading goes on with the next key. References are only
 * queued there, to be resolved once the hierarchy is known.
 */
#include "engine/core/Fields.h"

#include <cmath>
#include <cstring>

namespace dg {

// The location comes from fieldPath at this moment, so an error has to be reported while its field
// is still pushed.
void FieldReader::Error(const std::string& message) { errors.push_back(Where() + ": " + message); }

std::string FieldReader::Where() const {
    std::string w = file + ": object \"" + objectPath + "\"";
    if (!fieldPath.empty()) {
        w += ", field \"";
        for (std::size_t i = 0; i < fieldPath.size(); ++i) {
            // Index parts attach without a dot: the parts items, [2] and x give items[2].x.
            if (i && fieldPath[i][0] != '[') w += ".";
            w += fieldPath[i];
        }
        w += "\"";
    }
    return w;
}

const FieldInfo* Fields::find(std::string_view name) const {
    for (auto& f : fields_) if (f.name == name) return &f;
    return nullptr;
}

// Walks the keys of the JSON, not the table, so a field left out of the file keeps the value it
// had. obj must have the form Fields::Self expects: a Component* for component types, the record
// itself otherwise.
void Fields::Read(void* obj, const nlohmann::json& object, FieldReader& r, bool reportUnknown) const {
    for (auto it = object.begin(); it != object.end(); ++it) {
        const FieldInfo* f = find(it.key());
        // Pushed even for an unknown key, so that its error names it; the pop below must stay
        // paired with this.
        r.fieldPath.push_back(it.key());
        if (!f) {
            if (reportUnknown) r.Error("unknown field");
        } else {
            f->read(obj, it.value(), r);
        }
        r.fieldPath.pop_back();
    }
}

void Fields::Copy(const void* src, void* dst, const CloneMap& map) const {
    for (auto& f : fields_) f.copy(src, dst, map);
}

// Besides true and false only the integers 0 and 1 pass; 2 or 1.0 is an error and leaves out as it
// was.
void ReadBool(const nlohmann::json& v, bool& out, FieldReader& r) {
    if (v.is_boolean()) out = v.get<bool>();
    else if (v.is_number_integer() && (v.get<std::int64_t>() == 0 || v.get<std::int64_t>() == 1)) out = v.get<std::int64_t>() == 1;
    else r.Error("expected a bool");
}

// Serves every integer width through the caller's limits. For a signed byte lo is -128 and hi is
// 127, so 200 is refused and out stays untouched.
void ReadInteger(const nlohmann::json& v, std::int64_t lo, std::uint64_t hi, bool isSigned, void* out, int bytes,
                 FieldReader& r) {
    if (!v.is_number_integer()) {
        r.Error("expected an integer");
        return;
    }
    bool ok;
    std::int64_t sv = 0;
    std::uint64_t uv = 0;
    if (v.is_number_unsigned()) {
        uv = v.get<std::uint64_t>();
        ok = uv <= hi;
        sv = static_cast<std::int64_t>(uv);
    } else {
        sv = v.get<std::int64_t>();
        // The sign is settled before the cast to unsigned; cast first, -1 would become the largest
        // 64-bit value and fail against hi.
        ok = isSigned ? sv >= lo && (sv < 0 || static_cast<std::uint64_t>(sv) <= hi) : sv >= 0 && static_cast<std::uint64_t>(sv) <= hi;
        uv = static_cast<std::uint64_t>(sv);
    }
    if (!ok) {
        r.Error("integer out of range");
        return;
    }
    // Little-endian machines only (x86-64): copy the low bytes.
    if (isSigned) std::memcpy(out, &sv, static_cast<std::size_t>(bytes));
    else std::memcpy(out, &uv, static_cast<std::size_t>(bytes));
}

void ReadFloat(const nlohmann::json& v, double& out, FieldReader& r) {
    if (v.is_number()) out = v.get<double>();
    else r.Error("expected a number");
}

void ReadString(const nlohmann::json& v, std::string& out, FieldReader& r) {
    if (v.is_string()) out = v.get<std::string>();
    else r.Error("expected a string");
}

// out must point at n consecutive floats. An array needs exactly n numbers, while an object may
// name only some components and leaves the others as they were.
void ReadVector(const nlohmann::json& v, float* out, int n, FieldReader& r) {
    static const char* names[] = {"x", "y", "z", "w"};
    if (v.is_array()) {
        if (static_cast<int>(v.size()) != n) { r.Error("expected " + std::to_string(n) + " numbers"); return; }
        // All elements are checked before the first write, so a bad array changes nothing.
        for (int i = 0; i < n; ++i) {
            if (!v[static_cast<std::size_t>(i)].is_number()) { r.Error("expected numbers"); return; }
        }
        for (int i = 0; i < n; ++i) out[i] = v[static_cast<std::size_t>(i)].get<float>();
        return;
    }
    if (v.is_object()) {
        for (auto it = v.begin(); it != v.end(); ++it) {
            int idx = -1;
            // Only the first n names count, so "z" is refused for a two-component vector.
            for (int i = 0; i < n; ++i) if (it.key() == names[i]) idx = i;
            if (idx < 0 || !it.value().is_number()) { r.Error("bad vector component \"" + it.key() + "\""); return; }
            out[idx] = it.value().get<float>();
        }
        return;
    }
    r.Error("expected a vector");
}

void ReadColor(const nlohmann::json& v, Color& out, FieldReader& r) {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if (!s.empty() && s[0] == '#') s.erase(0, 1);
        if (s.size() != 6 && s.size() != 8) { r.Error("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\""); return; }
        // Alpha starts opaque for the six-digit form: "#FF8000" gives 255, 128, 0, 255, which
        // becomes about (1, 0.5, 0, 1).
        unsigned vals[4] = {0, 0, 0, 255};
        for (std::size_t i = 0; i < s.size() / 2; ++i) {
            char* end = nullptr;
            std::string byte = s.substr(i * 2, 2);
            unsigned long x = std::strtoul(byte.c_str(), &end, 16);
            if (!end || *end) { r.Error("bad hex colour"); return; }
            vals[i] = static_cast<unsigned>(x);
        }
        out = Color(vals[0] / 255.f, vals[1] / 255.f, vals[2] / 255.f, vals[3] / 255.f);
        return;
    }
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        // Array components are taken as they stand, without the division by 255 used for hex.
        float c[4] = {0, 0, 0, 1};
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) { r.Error("expected numbers"); return; }
            c[i] = v[i].get<float>();
        }
        out = Color(c[0], c[1], c[2], c[3]);
        return;
    }
    r.Error("expected a colour");
}

// A plain string is short for {"ref": path} and leaves component empty. False means the error is
// already recorded and the caller must not queue a reference.
bool ReadRefSpec(const nlohmann::json& v, std::string& path, std::string& component, FieldReader& r) {
    if (v.is_string()) { path = v.get<std::string>(); return true; }
    if (v.is_object() && v.contains("ref") && v["ref"].is_string()) {
        path = v["ref"].get<std::string>();
        if (v.contains("component")) {
            if (!v["component"].is_string()) { r.Error("\"component\" must be a type name"); return false; }
            component = v["component"].get<std::string>();
        }
        return true;
    }
    r.Error("expected a reference {\"ref\": path}");
    return false;
}

void AddPendingRef(FieldReader& r, std::string path, std::string component, bool wantsComponent,
                   std::function<bool(GameObject*, Component*)> assign) {
    FieldReader::PendingRef p;
    p.path = std::move(path);
    p.componentType = std::move(component);
    // Taken now because fieldPath will have moved on by the time the reference is resolved. The
    // assign callback made by FieldCodec<Ref<T>> holds the field's address, so the field must not
    // move before then.
    p.where = r.Where();
    p.assign = std::move(assign);
    p.wantsComponent = wantsComponent;
    r.refs.push_back(std::move(p));
}

} // namespace dg
