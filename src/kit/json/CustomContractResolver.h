#pragma once
// The kit's default member-selection policy. Per member, in order: a member marked for inclusion
// (include, JSON name, enumeration as text) is written and read even when not public, under its
// JSON name, with the enumeration written as its name; otherwise a member marked ignore, or any
// member of an opt-in type, is left out; otherwise public members count, and non-public ones
// only when the call includes private variables. Impossible markers throw
// Kestrova::InvalidOperationError.

#include "kit/json/IContractResolver.h"

#include <optional>

namespace KestrovaHelper {

class CustomContractResolver : public IContractResolver {
public:
    static constexpr std::string_view ENUMERATION_AS_STRING_ATTRIBUTE = "SerialiseEnumerationAsString";

    std::vector<JsonProperty> ResolveProperties(const JsonClassInfo& type, bool includePrivateVariables) const override;

    // The policy every call uses unless it is given another.
    static const CustomContractResolver& Default();

protected:
    // The decision for one member; empty when it is neither written nor read.
    virtual std::optional<JsonProperty> CreateProperty(const JsonClassInfo& type, const JsonMember& member,
                                                       bool includePrivateVariables) const;
};

} // namespace KestrovaHelper
