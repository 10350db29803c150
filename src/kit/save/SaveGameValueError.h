#pragma once
// The error a typed read of the kit's save store raises to its caller when the stored value cannot
// be given as the requested kind: another kind is stored, a null is stored where the kind has no
// null, or an integer does not fit the requested width. Kit code that reads its own keys never
// sees one unless the saved text was edited by hand.

#include <stdexcept>
#include <string>

namespace KestrovaHelper {

enum class e_SaveGameValueError { e_TypeMismatch, e_NullValue, e_Overflow };

class SaveGameValueError : public std::runtime_error {
public:
    SaveGameValueError(e_SaveGameValueError reason, const std::string& message)
        : std::runtime_error(message), m_Reason(reason)
    {
    }
    e_SaveGameValueError Reason() const { return m_Reason; }

private:
    e_SaveGameValueError m_Reason;
};

} // namespace KestrovaHelper
