/*
 * Stores the component types that TypeOf builds: Add owns each one for the whole run, and
 * MakeKnown then indexes it by the name scene files use. Find and All see just the indexed ones.
 */
#include "engine/core/Registry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <mutex>

#include "engine/core/Log.h"

namespace dg {
namespace {
struct RegistryData {
    std::vector<std::unique_ptr<ComponentType>> owned;
    std::map<std::string, ComponentType*, std::less<>> byName;
};
// Created on first use, since DG_REGISTER_COMPONENT runs during static initialisation, whose order
// across files is not fixed.
RegistryData& Data() {
    static RegistryData* d = new RegistryData();
    return *d;
}
} // namespace

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    auto& m = Data().byName;
    auto it = m.find(name);
    return it == m.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentRegistry::All() {
    std::vector<const ComponentType*> out;
    for (auto& [n, t] : Data().byName) out.push_back(t);
    return out;
}

ComponentType* ComponentRegistry::Add(std::unique_ptr<ComponentType> type) {
    ComponentType* t = type.get();
    Data().owned.push_back(std::move(type));
    return t;
}

void ComponentRegistry::MakeKnown(ComponentType* type, std::string name) {
    auto& m = Data().byName;
    // The first type keeps a contested name; repeating the same type and name changes nothing.
    auto it = m.find(name);
    if (it != m.end() && it->second != type) {
        Debug::LogError("Two component types register the name \"" + name + "\"");
        return;
    }
    type->name = name;
    type->registered = true;
    m[name] = type;
}

std::string ComponentRegistry::ShortTypeName(const std::type_info& ti) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(ti.name(), nullptr, nullptr, &status);
    std::string full = status == 0 && demangled ? demangled : ti.name();
    std::free(demangled);
    // Drop namespaces (but not template arguments' ones).
    std::size_t angle = full.find('<');
    // Searching backwards from the '<' leaves the arguments alone: "dg::Foo<dg::Bar>" becomes
    // "Foo<dg::Bar>".
    std::size_t cut = full.rfind("::", angle == std::string::npos ? std::string::npos : angle);
    return cut == std::string::npos ? full : full.substr(cut + 2);
}

// The transform is part of every object; scene files name it "Transform".
DG_REGISTER_COMPONENT(Transform);

} // namespace dg
