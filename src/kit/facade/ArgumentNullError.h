#pragma once
// A kit operation was handed none where it needs a value: the error names the parameter. Thrown
// on the caller's thread by the operation it called; the caller's code is wrong, not the player's
// input.

#include <stdexcept>
#include <string>

namespace Kestrova {

class ArgumentNullError : public std::invalid_argument {
public:
    explicit ArgumentNullError(const std::string& parameterName)
        : std::invalid_argument("Value cannot be null. Parameter: " + parameterName), m_ParameterName(parameterName)
    {
    }

    const std::string& ParameterName() const { return m_ParameterName; }

private:
    std::string m_ParameterName;
};

} // namespace Kestrova
