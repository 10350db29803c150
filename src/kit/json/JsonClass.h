#pragma once
// How a type makes itself serialisable: a static Describe(JsonClass<T>&) that lists its members
// and their markers, read once per process. For example:
//
//     static void Describe(KestrovaHelper::JsonClass<Reward>& type)
//     {
//         type.TypeName("Reward").OptIn();
//         type.Field("Amount", &Reward::Amount).Include();
//         type.Field("m_Kind", &Reward::m_Kind).NonPublic().EnumerationAsString("kind", true);
//         type.Field("m_Cache", &Reward::m_Cache).NonPublic().Ignore();
//     }
//
// Markers: OptIn on the type (only included members count); on a member Include, Name (include
// under another JSON name), EnumerationAsString (include, write the enumeration's name) and
// Ignore. Base<B>() takes over B's members; Derived<D>() lets a pointer-to-T slot hold a D,
// tagged with D's "$type" name. Enumerations name their values through a function found by
// argument-dependent lookup: `constexpr auto JsonEnumNames(e_Kind)` returning a range of
// JsonEnumName<e_Kind>.

#include "kit/json/JsonClassInfo.h"
#include "kit/json/JsonMember.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace KestrovaHelper {

template <class T>
struct JsonValue;

template <class E>
struct JsonEnumName {
    E Value;
    std::string_view Name;
};

template <class E>
concept JsonNamedEnumeration = std::is_enum_v<E> && requires(E value) { JsonEnumNames(value); };

template <class T>
class JsonClass;

template <class T>
concept JsonDescribed = std::is_class_v<T> && requires(JsonClass<T>& type) { T::Describe(type); };

// The name a type is tagged with when it does not give one.
std::string JsonDefaultTypeName(const std::type_info& type);

// Writes an enumeration as its name (lower case if asked) and reads it back by name, ignoring
// case, or by number. A value without a name is written as its number.
template <class E>
struct JsonEnumText {
    static void Write(JsonNode& out, E value, bool lowerCase);
    static void Read(const JsonNode& in, E& value);
};

template <class T, class M>
class JsonMemberBuilder {
public:
    JsonMemberBuilder(JsonMember& member) : m_Member(member) {}

    JsonMemberBuilder& NonPublic()
    {
        m_Member.Public = false;
        return *this;
    }
    JsonMemberBuilder& Include()
    {
        m_Member.Include = true;
        return *this;
    }
    JsonMemberBuilder& Name(std::string propertyName)
    {
        m_Member.PropertyName = std::move(propertyName);
        return *this;
    }
    JsonMemberBuilder& EnumerationAsString(std::string propertyName = {}, bool forceLowerCase = false)
    {
        m_Member.EnumerationAsString = JsonEnumerationAsString{std::move(propertyName), forceLowerCase};
        return *this;
    }
    JsonMemberBuilder& Ignore()
    {
        m_Member.Ignore = true;
        return *this;
    }
    // The member's own conversion; `name` identifies it in the policy's messages.
    JsonMemberBuilder& Converter(std::string name, std::function<JsonNode(const M&)> write,
                                 std::function<M(const JsonNode&)> read)
    {
        m_Member.Converter = JsonConverter{
            std::move(name),
            [write = std::move(write)](const void* member) { return write(*static_cast<const M*>(member)); },
            [read = std::move(read)](const JsonNode& json, void* member) { *static_cast<M*>(member) = read(json); }};
        return *this;
    }

private:
    JsonMember& m_Member;
};

template <class T>
class JsonClass {
public:
    // A slot of type pointer-to-T may hold one of these.
    struct Subtype {
        std::type_index Type;
        const JsonClassInfo& (*Info)();
        std::function<std::unique_ptr<T>()> Create;
        std::function<const void*(const T*)> Downcast;
        std::function<void*(T*)> DowncastMutable;
    };

    JsonClass& TypeName(std::string name)
    {
        m_Info.TypeName = std::move(name);
        return *this;
    }
    JsonClass& OptIn()
    {
        m_Info.OptIn = true;
        return *this;
    }

    template <class M>
    JsonMemberBuilder<T, M> Field(std::string name, M T::*field);

    template <class B>
    JsonClass& Base();

    template <class D>
    JsonClass& Derived();

    static const JsonClassInfo& Info() { return Described().m_Info; }
    static const std::vector<Subtype>& Subtypes() { return Described().m_Subtypes; }

private:
    static const JsonClass& Described()
    {
        static const JsonClass described = [] {
            JsonClass type;
            type.m_Info.TypeName = JsonDefaultTypeName(typeid(T));
            T::Describe(type);
            return type;
        }();
        return described;
    }

    JsonClassInfo m_Info;
    std::vector<Subtype> m_Subtypes;
};

template <class T>
template <class M>
JsonMemberBuilder<T, M> JsonClass<T>::Field(std::string name, M T::*field)
{
    JsonMember member;
    member.Name = std::move(name);
    member.IsEnumeration = std::is_enum_v<M>;
    member.Write = [field](JsonNode& out, const void* object, const JsonProperty& property, JsonContext& context) {
        const M& value = static_cast<const T*>(object)->*field;
        if (property.Converter) {
            out = property.Converter->Write(&value);
            return;
        }
        if constexpr (std::is_enum_v<M>) {
            if (property.EnumerationAsTextLowerCase) {
                JsonEnumText<M>::Write(out, value, *property.EnumerationAsTextLowerCase);
                return;
            }
        }
        JsonValue<M>::Write(out, value, context);
    };
    member.Read = [field](const JsonNode& in, void* object, const JsonProperty& property, JsonContext& context) {
        M& value = static_cast<T*>(object)->*field;
        if (property.Converter) {
            property.Converter->Read(in, &value);
            return;
        }
        if constexpr (std::is_enum_v<M>) {
            if (property.EnumerationAsTextLowerCase) {
                JsonEnumText<M>::Read(in, value);
                return;
            }
        }
        JsonValue<M>::Read(in, value, context);
    };
    m_Info.Members.push_back(std::move(member));
    return JsonMemberBuilder<T, M>(m_Info.Members.back());
}

template <class T>
template <class B>
JsonClass<T>& JsonClass<T>::Base()
{
    static_assert(std::is_base_of_v<B, T>, "Base<B>() needs a base class of the described type");
    for (JsonMember member : JsonClass<B>::Info().Members) {
        member.Write = [write = member.Write](JsonNode& out, const void* object, const JsonProperty& property,
                                              JsonContext& context) {
            write(out, static_cast<const B*>(static_cast<const T*>(object)), property, context);
        };
        member.Read = [read = member.Read](const JsonNode& in, void* object, const JsonProperty& property,
                                           JsonContext& context) {
            read(in, static_cast<B*>(static_cast<T*>(object)), property, context);
        };
        m_Info.Members.push_back(std::move(member));
    }
    return *this;
}

template <class T>
template <class D>
JsonClass<T>& JsonClass<T>::Derived()
{
    static_assert(std::is_base_of_v<T, D> && std::is_polymorphic_v<T>,
                  "Derived<D>() needs a class derived from a polymorphic described type");
    // D's description is read when first needed: it may itself name T as its base.
    m_Subtypes.push_back(Subtype{
        std::type_index(typeid(D)), &JsonClass<D>::Info,
        []() -> std::unique_ptr<T> {
            if constexpr (std::is_default_constructible_v<D> && !std::is_abstract_v<D>)
                return std::make_unique<D>();
            else
                return nullptr;
        },
        [](const T* object) -> const void* { return static_cast<const D*>(object); },
        [](T* object) -> void* { return static_cast<D*>(object); }});
    return *this;
}

} // namespace KestrovaHelper

#include "kit/json/JsonValue.h"
