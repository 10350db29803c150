/*
 * Turns a type's described members into the list of properties the serialiser walks.
 * ResolveProperties hands each member to CreateProperty in described order, drops those that come
 * back empty and refuses duplicate JSON names. The properties point into the JsonClassInfo passed
 * in, so that description must outlive them.
 */
#include "kit/json/CustomContractResolver.h"

#include "kit/InvalidOperationError.h"

#include <set>

namespace KestrovaHelper {

const CustomContractResolver& CustomContractResolver::Default()
{
    static const CustomContractResolver policy;
    return policy;
}

std::vector<JsonProperty> CustomContractResolver::ResolveProperties(const JsonClassInfo& type,
                                                                    bool includePrivateVariables) const
{
    std::vector<JsonProperty> properties;
    // Holds final JSON names, after renaming: m_Kind renamed to "kind" clashes with a member
    // already called "kind". Left-out members reserve no name.
    std::set<std::string, std::less<>> names;
    for (const JsonMember& member : type.Members) {
        std::optional<JsonProperty> property = CreateProperty(type, member, includePrivateVariables);
        if (!property)
            continue;
        // Two members under one name would make reading ambiguous.
        if (!names.insert(property->JsonName).second)
            throw Kestrova::InvalidOperationError("A member with the name '" + property->JsonName +
                                                  "' already exists on '" + type.TypeName + "'");
        properties.push_back(std::move(*property));
    }
    return properties;
}

std::optional<JsonProperty> CustomContractResolver::CreateProperty(const JsonClassInfo& type, const JsonMember& member,
                                                                   bool includePrivateVariables) const
{
    JsonProperty property;
    property.Member = &member;
    property.JsonName = member.Name;
    property.Converter = member.Converter ? &*member.Converter : nullptr;

    // Tested before Ignore, OptIn and Public, so an inclusion marker overrides all three.
    if (member.HasIncludeMarker()) {
        if (member.PropertyName)
            property.JsonName = *member.PropertyName;
        // The member's Write and Read try the converter first, so a converter would silently win
        // over the enumeration text; the pair is refused instead.
        if (member.EnumerationAsString) {
            if (member.Converter)
                throw Kestrova::InvalidOperationError("Would override custom propery converter: " +
                                                      member.Converter->Name + ": because of attribute: " +
                                                      std::string(ENUMERATION_AS_STRING_ATTRIBUTE));
            if (!member.IsEnumeration)
                throw Kestrova::InvalidOperationError("Cannot convert: " + member.Name + ": with StringEnumConverter");
            // Having a value at all selects text, even when it is false; the bool only picks lower
            // case.
            property.EnumerationAsTextLowerCase = member.EnumerationAsString->ForceLowerCase;
            // Overrides a name set through PropertyName; an empty one leaves the earlier choice
            // standing.
            if (!member.EnumerationAsString->PropertyName.empty())
                property.JsonName = member.EnumerationAsString->PropertyName;
        }
        return property;
    }
    if (member.Ignore || type.OptIn)
        return std::nullopt;
    if (!member.Public && !includePrivateVariables)
        return std::nullopt;
    return property;
}

} // namespace KestrovaHelper
