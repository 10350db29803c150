#pragma once
// Where the serialiser writes "$type" tags. Off: never. Auto: only where a value's actual type
// differs from the declared type of its slot (a pointer to a base holding a derived object).
// On: on every object and collection. With Auto and On a "$type" member is read wherever it
// stands in its object.

namespace KestrovaHelper {

enum class JsonTypeHandling { Off = 0, Auto = 1, On = 2 };

} // namespace KestrovaHelper
