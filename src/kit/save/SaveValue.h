#pragma once
// One value of the kit's save store, keeping the kind it was set with: null, boolean, 32/64-bit
// integer, 32/64-bit real, string, a typed dictionary or a typed set. Collections keep their
// element type names (the same names the JSON type tags use), so a collection read back from
// text is restored with the types it was written with. SaveGameHelper owns the values.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace KestrovaHelper {

using SaveScalar = std::variant<bool, int32_t, int64_t, float, double, std::string>;

struct SaveDictionary {
    std::string KeyType;
    std::string ValueType;
    std::vector<std::pair<SaveScalar, SaveScalar>> Entries;
    bool operator==(const SaveDictionary&) const = default;
};

struct SaveHashSet {
    std::string ElementType;
    std::vector<SaveScalar> Elements;
    bool operator==(const SaveHashSet&) const = default;
};

using SaveValue = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string,
                               SaveDictionary, SaveHashSet>;

// The type name of a value, as warnings and type tags spell it ("Int64", "Double", "String"...).
std::string SaveValueTypeName(const SaveValue& value);
std::string SaveScalarTypeName(const SaveScalar& value);

// The element kinds a stored collection may hold. Dictionary keys are strings or integers, since
// they become JSON member names.
template <class T>
struct SaveElement;

#define KESTROVA_SAVE_ELEMENT(TYPE, NAME)                                                          \
    template <>                                                                                    \
    struct SaveElement<TYPE> {                                                                     \
        static constexpr std::string_view TYPE_NAME = NAME;                                        \
    };
KESTROVA_SAVE_ELEMENT(bool, "Boolean")
KESTROVA_SAVE_ELEMENT(int32_t, "Int32")
KESTROVA_SAVE_ELEMENT(int64_t, "Int64")
KESTROVA_SAVE_ELEMENT(float, "Single")
KESTROVA_SAVE_ELEMENT(double, "Double")
KESTROVA_SAVE_ELEMENT(std::string, "String")
#undef KESTROVA_SAVE_ELEMENT

template <class T>
concept SaveElementType = requires { SaveElement<T>::TYPE_NAME; };
template <class T>
concept SaveKeyType = std::is_same_v<T, std::string> || std::is_same_v<T, int32_t> ||
                      std::is_same_v<T, int64_t>;

template <SaveKeyType K, SaveElementType V>
SaveDictionary ToSaveDictionary(const std::map<K, V>& dictionary)
{
    SaveDictionary result{std::string(SaveElement<K>::TYPE_NAME), std::string(SaveElement<V>::TYPE_NAME), {}};
    result.Entries.reserve(dictionary.size());
    for (const auto& [key, value] : dictionary) {
        auto& entry = result.Entries.emplace_back();
        entry.first.template emplace<K>(key);
        entry.second.template emplace<V>(value);
    }
    return result;
}

// Only called once the element types have been checked against the requested ones.
template <SaveKeyType K, SaveElementType V>
std::map<K, V> FromSaveDictionary(const SaveDictionary& dictionary)
{
    std::map<K, V> result;
    for (const auto& [key, value] : dictionary.Entries)
        result.insert_or_assign(std::get<K>(key), std::get<V>(value));
    return result;
}

template <SaveElementType T>
SaveHashSet ToSaveHashSet(const std::set<T>& elements)
{
    SaveHashSet result{std::string(SaveElement<T>::TYPE_NAME), {}};
    result.Elements.reserve(elements.size());
    for (const auto& element : elements)
        result.Elements.emplace_back(std::in_place_type<T>, element);
    return result;
}

template <SaveElementType T>
std::set<T> FromSaveHashSet(const SaveHashSet& elements)
{
    std::set<T> result;
    for (const auto& element : elements.Elements)
        result.insert(std::get<T>(element));
    return result;
}

} // namespace KestrovaHelper
