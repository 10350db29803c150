/*
 * Reads the program's arguments against a list of defined options and hands the values out as
 * text, whole numbers or reals. Parse runs first and fills m_Values; Value, Number and Real then
 * look options up there. A failure returns false and leaves one line in m_Error. The developer
 * switches are defined here too and are applied to the game's global flags.
 */
#include "app/host/CommandLine.h"

#include "metagame/state/PersistantData.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace Kav::App {

std::vector<OptionDefinition> DeveloperOptions()
{
    return {{UNLOCK_PERKS_OPTION, "",
             "developer switch: offer the perk choice after every boss (off in the shipped game)"},
            {UNLOCK_EQUIPMENT_OPTION, "",
             "developer switch: the equipment tab and the inventory file of the data directory (off in the "
             "shipped game)"}};
}

// Only ever sets a flag to true; without its option a flag keeps the value it had.
void ApplyDeveloperOptions(const CommandLine& options)
{
    if (options.Has(UNLOCK_PERKS_OPTION))
        Metagame::PersistantData::PerksUnlocked = true;
    if (options.Has(UNLOCK_EQUIPMENT_OPTION))
        Metagame::PersistantData::EquipmentUnlocked = true;
}

// The pointer leads into m_Options, so it holds only while that list is unchanged.
const OptionDefinition* CommandLine::Find(std::string_view name) const
{
    for (const auto& option : m_Options)
        if (option.Name == name)
            return &option;
    return nullptr;
}

// Stops at the first bad word, and the values read before it stay stored. When an option is given
// twice, the last one wins.
bool CommandLine::Parse(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (word.substr(0, 2) != "--") {
            m_Error = "unexpected argument '" + std::string(word) + "'";
            return false;
        }
        std::string_view name = word.substr(2);
        std::optional<std::string> inlineValue;
        // Only the first '=' splits the word, so "--name=a=b" gives the value "a=b".
        if (const auto equals = name.find('='); equals != std::string_view::npos) {
            inlineValue = std::string(name.substr(equals + 1));
            name = name.substr(0, equals);
        }
        const OptionDefinition* option = Find(name);
        if (!option) {
            m_Error = "unknown option '--" + std::string(name) + "'";
            return false;
        }
        // An empty Argument marks a switch. It is stored with an empty text, so Value can tell a
        // given switch from an absent one.
        if (option->Argument.empty()) {
            if (inlineValue) {
                m_Error = "option '--" + option->Name + "' takes no value";
                return false;
            }
            m_Values[option->Name] = "";
            continue;
        }
        if (inlineValue) {
            m_Values[option->Name] = *inlineValue;
        } else if (i + 1 < argc) {
            // The next word is taken whatever it looks like, even with leading dashes, and the ++i
            // keeps the loop from reading it again as an option.
            m_Values[option->Name] = argv[++i];
        } else {
            m_Error = "option '--" + option->Name + "' needs " + option->Argument;
            return false;
        }
    }
    return true;
}

std::optional<std::string> CommandLine::Value(std::string_view name) const
{
    auto found = m_Values.find(std::string(name));
    if (found == m_Values.end())
        return std::nullopt;
    return found->second;
}

// out is written only on success. The fallback is handed back as it is, without a check against
// min and max.
bool CommandLine::Number(std::string_view name, int64_t min, int64_t max, int64_t fallback, int64_t& out)
{
    const auto text = Value(name);
    if (!text) {
        out = fallback;
        return true;
    }
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    // from_chars stops at the first character it cannot use, so the end check turns away "12x".
    // Empty text and numbers too large for 64 bits come back as errors.
    if (error != std::errc() || end != text->data() + text->size() || value < min || value > max) {
        m_Error = "option '--" + std::string(name) + "' expects a whole number from " + std::to_string(min) + " to " +
                  std::to_string(max) + ", got '" + *text + "'";
        return false;
    }
    out = value;
    return true;
}

bool CommandLine::Real(std::string_view name, double min, double max, double fallback, double& out)
{
    const auto text = Value(name);
    if (!text) {
        out = fallback;
        return true;
    }
    char* end = nullptr;
    const double value = std::strtod(text->c_str(), &end);
    // Empty text needs its own test, since end then already points at the terminator. Text that is
    // no number leaves end at its start and fails the second test. strtod also accepts "inf" and
    // "nan", and turns an overflow into infinity, which isfinite rejects.
    if (text->empty() || *end != '\0' || !std::isfinite(value) || value < min || value > max) {
        std::ostringstream message;
        message << "option '--" << name << "' expects a number from " << min << " to " << max << ", got '" << *text
                << "'";
        m_Error = message.str();
        return false;
    }
    out = value;
    return true;
}

std::string CommandLine::Usage(std::string_view program, std::string_view summary) const
{
    std::ostringstream text;
    text << "usage: " << program << " [options]\n" << summary << "\n\noptions:\n";
    for (const auto& option : m_Options) {
        std::string left = "  --" + option.Name + (option.Argument.empty() ? "" : " " + option.Argument);
        // Help texts line up at column 24: "  --cloud URL" has 13 characters and gets 11 spaces. A
        // left part of 24 or more gets two spaces instead, so it never runs into its help.
        if (left.size() < 24)
            left.resize(24, ' ');
        else
            left += "  ";
        text << left << option.Help << "\n";
    }
    return text.str();
}

} // namespace Kav::App
