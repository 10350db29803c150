#pragma once
// A marker for classes that log through DebugLogging's typed overloads: the object stands in for
// a category and is not logged.

namespace KestrovaHelper {

class IDebugLogType {
public:
    virtual ~IDebugLogType() = default;
};

} // namespace KestrovaHelper
