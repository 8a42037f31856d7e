#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/EnumName.h"
#include "engine/core/TypeIdentity.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

// Every type the content can name. Namespaced classes are registered as "BombArena.Bomb".
class TypeRegistry {
public:
    template <class T> static const TypeInfo& Register(std::string_view name);

    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index type);
    static std::vector<const TypeInfo*> All();

    // Enumerations may be written by name in content as well as by number.
    template <class E> static void RegisterEnum(std::vector<std::pair<std::string, int>> names) {
        EnumNames()[typeid(E)] = std::move(names);
    }
    template <NamedEnum E> static void RegisterEnum() {
        std::vector<std::pair<std::string, int>> names;
        for (const EnumName& n : NamesOf(E{})) names.emplace_back(n.name, n.value);
        RegisterEnum<E>(std::move(names));
    }
    static const std::vector<std::pair<std::string, int>>* FindEnum(std::type_index type);

    // Built on first use: TypeOf<T>() works for every component, registered by name or not.
    static TypeInfo& Storage(std::type_index type, bool& created);
    static void SetName(TypeInfo& info, std::string_view name);

private:
    static std::unordered_map<std::type_index, std::vector<std::pair<std::string, int>>>& EnumNames();
};

std::string DemangledName(const std::type_info& type);

template <class T> const TypeInfo& TypeRegistry::Register(std::string_view name) {
    TypeInfo& info = const_cast<TypeInfo&>(TypeOf<T>());
    SetName(info, name);
    return info;
}

} // namespace engine
