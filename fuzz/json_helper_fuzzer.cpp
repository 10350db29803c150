// Feeds arbitrary text to the serialiser's reader for a type that uses every kind it handles
// (enumerations as numbers and as text, optionals, lists, maps, polymorphic pointers, recursion).
// The first byte picks the tag handling. What it reads must write and read again unchanged.

#include "kit/json/JsonDotNetHelper.h"

#include "engine/Log.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace FuzzSample {

using KestrovaHelper::JsonClass;

enum class e_Colour : uint8_t { Red, Green };

constexpr std::array<KestrovaHelper::JsonEnumName<e_Colour>, 2> JsonEnumNames(e_Colour)
{
    return {{{e_Colour::Red, "Red"}, {e_Colour::Green, "Green"}}};
}

struct Shape {
    virtual ~Shape() = default;
    std::string Label;
    static void Describe(JsonClass<Shape>& type);
};

struct Circle : Shape {
    float Radius = 0.0f;
    static void Describe(JsonClass<Circle>& type)
    {
        type.TypeName("Circle").Base<Shape>();
        type.Field("Radius", &Circle::Radius);
    }
};

void Shape::Describe(JsonClass<Shape>& type)
{
    type.TypeName("Shape").Derived<Circle>();
    type.Field("Label", &Shape::Label);
}

struct Record {
    bool Flag = false;
    int32_t Small = 0;
    uint64_t Big = 0;
    double Real = 0.0;
    e_Colour Number = e_Colour::Red;
    e_Colour Text = e_Colour::Red;
    std::optional<int16_t> Maybe;
    std::vector<std::string> Names;
    std::map<std::string, float> Weights;
    std::unique_ptr<Shape> Drawn;
    std::vector<std::shared_ptr<Shape>> Shapes;
    std::vector<Record> Children;

    static void Describe(JsonClass<Record>& type)
    {
        type.TypeName("Record");
        type.Field("Flag", &Record::Flag);
        type.Field("Small", &Record::Small).Name("small");
        type.Field("Big", &Record::Big);
        type.Field("Real", &Record::Real);
        type.Field("Number", &Record::Number);
        type.Field("Text", &Record::Text).EnumerationAsString("text", true);
        type.Field("Maybe", &Record::Maybe);
        type.Field("Names", &Record::Names);
        type.Field("Weights", &Record::Weights);
        type.Field("Drawn", &Record::Drawn);
        type.Field("Shapes", &Record::Shapes);
        type.Field("Children", &Record::Children);
    }
};

class QuietSink final : public Eng::ILogSink {
public:
    void Write(Eng::e_LogLevel, std::string_view) override {}
};

} // namespace FuzzSample

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using KestrovaHelper::JsonDotNetHelper;
    using KestrovaHelper::JsonTypeHandling;

    static FuzzSample::QuietSink sink;
    static Eng::ScopedLogSink scope(sink);
    if (size == 0)
        return 0;
    const auto handling = static_cast<JsonTypeHandling>(data[0] % 3);
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    const auto read = JsonDotNetHelper::DeserialiseObject<FuzzSample::Record>(text, false, handling);
    if (!read)
        return 0;
    const std::string written = JsonDotNetHelper::SerialiseObject(*read, false, handling);
    const auto again = JsonDotNetHelper::DeserialiseObject<FuzzSample::Record>(written, false, handling);
    if (!again)
        std::abort(); // the serialiser could not read what it wrote
    if (JsonDotNetHelper::SerialiseObject(*again, false, handling) != written)
        std::abort(); // a value changed on its way through text
    return 0;
}
