/*
 * Holds the one TypeInfo of each C++ type and finds it by type or by content name. BuildType()
 * creates and fills the entry the first time a type is asked for, and SetName() later makes it
 * reachable by name. Types that never got a name are therefore found by type_index but are absent
 * from All(). Enumeration names live in a separate table.
 */
#include "engine/reflect/TypeRegistry.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

namespace engine {

namespace {
struct RegistryState {
    std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> byType;
    std::unordered_map<std::string, TypeInfo*> byName;
};
// A local static is built on first use, so types can be registered from static initialisers in
// whatever order those run.
RegistryState& State() {
    static RegistryState s;
    return s;
}
} // namespace

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : type.name();
    // __cxa_demangle allocates the name with malloc, so it is freed here after the copy; free
    // accepts the null of a failed call.
    std::free(name);
    return out;
}

// The caller must fill the entry when created comes back true. References stay valid as the map
// grows, because each TypeInfo is held through a unique_ptr.
TypeInfo& TypeRegistry::Storage(std::type_index type, bool& created) {
    auto& s = State();
    auto it = s.byType.find(type);
    created = it == s.byType.end();
    if (created) {
        auto info = std::make_unique<TypeInfo>();
        // The size before insertion is the next free index: 0 for the first type, 1 for the
        // second.
        info->index = static_cast<int32_t>(s.byType.size());
        it = s.byType.emplace(type, std::move(info)).first;
    }
    return *it->second;
}

TypeInfo& BuildType(const TypeFacts& f) {
    bool created = false;
    TypeInfo& info = TypeRegistry::Storage(*f.type, created);
    // The entry is stored before reflect runs, so a request for the same type made meanwhile ends
    // here with the entry as far as it is filled.
    if (!created) return info;
    info.cppType = *f.type;
    // Gives messages a readable name even if SetName() is never called.
    info.name = DemangledName(*f.type);
    info.isComponent = f.isComponent;
    info.isAsset = f.isAsset;
    info.hooks = f.hooks;
    std::copy(std::begin(f.walks), std::end(f.walks), std::begin(info.walks));
    info.fromComponent = f.fromComponent;
    if (f.createComponent)
        info.createComponent = [make = f.createComponent] { return std::unique_ptr<Component>(make()); };
    if (f.createShared) info.createShared = f.createShared;
    if (f.createAsset) info.createAsset = f.createAsset;
    info.fromAsset = f.fromAsset;
    if (f.reflect) f.reflect(info);
    return info;
}

void TypeRegistry::SetName(TypeInfo& info, std::string_view name) {
    auto& s = State();
    if (!info.name.empty()) {
        auto it = s.byName.find(info.name);
        // The old name is released only if it still leads to this type, as another type may have
        // taken it over since.
        if (it != s.byName.end() && it->second == &info) s.byName.erase(it);
    }
    info.name = std::string(name);
    s.byName[info.name] = &info;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto& s = State();
    auto it = s.byName.find(std::string(name));
    return it == s.byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    auto& s = State();
    auto it = s.byType.find(type);
    return it == s.byType.end() ? nullptr : it->second.get();
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (auto& [name, info] : State().byName) out.push_back(info);
    // The map has no fixed order; sorting makes the list the same on every run.
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->name < b->name; });
    return out;
}

std::unordered_map<std::type_index, std::vector<std::pair<std::string, int>>>& TypeRegistry::EnumNames() {
    static std::unordered_map<std::type_index, std::vector<std::pair<std::string, int>>> names;
    return names;
}

const std::vector<std::pair<std::string, int>>* TypeRegistry::FindEnum(std::type_index type) {
    auto& n = EnumNames();
    auto it = n.find(type);
    return it == n.end() ? nullptr : &it->second;
}

} // namespace engine
