#pragma once
// The hosts' command-line options: "--name value" pairs and "--flag" switches, checked against the
// options a host declares, with the usage text made from the same declarations.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kav::App {

struct OptionDefinition {
    std::string Name;     // without the leading "--"
    std::string Argument; // empty for a switch
    std::string Help;
};

// Developer switches that both hosts take (the options' declarations and what they turn on).
inline constexpr const char* UNLOCK_PERKS_OPTION = "unlock-perks";
inline constexpr const char* UNLOCK_EQUIPMENT_OPTION = "unlock-equipment";
std::vector<OptionDefinition> DeveloperOptions();
// Turns the given switches on for this process: --unlock-perks sets PersistantData::PerksUnlocked,
// so that every boss offers the perk choice; --unlock-equipment sets
// PersistantData::EquipmentUnlocked, so that the menu loads the inventory and opens the equipment
// tab. Call after Parse and before the engine starts.
void ApplyDeveloperOptions(const class CommandLine& options);

class CommandLine {
public:
    explicit CommandLine(std::vector<OptionDefinition> definitions) : m_Options(std::move(definitions)) {}

    // False with Error() set on an unknown option, a missing argument or a stray word.
    bool Parse(int argc, const char* const* argv);
    const std::string& Error() const { return m_Error; }

    bool Has(std::string_view name) const { return m_Values.contains(std::string(name)); }
    std::optional<std::string> Value(std::string_view name) const;
    // The option as a number within [min, max]; the fallback when absent. False with Error() set
    // when present but not such a number.
    bool Number(std::string_view name, int64_t min, int64_t max, int64_t fallback, int64_t& out);
    bool Real(std::string_view name, double min, double max, double fallback, double& out);

    std::string Usage(std::string_view program, std::string_view summary) const;

private:
    const OptionDefinition* Find(std::string_view name) const;

    std::vector<OptionDefinition> m_Options;
    std::map<std::string, std::string> m_Values;
    std::string m_Error;
};

} // namespace Kav::App
