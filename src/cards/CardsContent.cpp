/*
 * Reads the card file into plain records and refuses content that breaks its rules, naming the
 * field at fault. The Read overload for the whole content reads both record lists, then the curve
 * and the prices; the overload for one record reads the common fields, then those of its kind,
 * then a child record by the same route. The kind has to be known early, because it decides which
 * fields are read and which are refused. One set of ids runs through both lists and their
 * children. KindHasField and ReadKindFields hold the same knowledge in two forms and must change
 * together.
 */
#include "cards/CardsContent.h"

#include "core/stats/AdvancedStatContent.h"
#include "engine/Content.h"
#include "engine/ContentReader.h"
#include "gameplay/towers/TowerStatNames.h"

#include <array>
#include <set>

namespace Kav::Metagame::Cards {

namespace {

using Towers::e_TowerStats;
using Core::Stats::Effects::e_CalculationMethod;
using Towers::CALCULATION_METHOD_NAMES;
using Towers::TOWER_STAT_NAMES;
using Gameplay::Towers::e_VFXBuffType;

// Used in both directions: to read Kind from content and to name a kind in error messages. A new
// kind needs a row here, or content cannot select it and CardKindName returns an empty name.
constexpr Eng::ContentEnumName<e_CardKind> KIND_NAMES[] = {
    {"CardCritExplosion", e_CardKind::CardCritExplosion},
    {"CardFrozenArrow", e_CardKind::CardFrozenArrow},
    {"CardLifeSteal", e_CardKind::CardLifeSteal},
    {"CardRotatingWeapons", e_CardKind::CardRotatingWeapons},
    {"CardStatBuff", e_CardKind::CardStatBuff},
    {"ActiveCardBomb", e_CardKind::ActiveCardBomb},
    {"ActiveCardPushBack", e_CardKind::ActiveCardPushBack},
    {"ActiveCardReflectAbsorb", e_CardKind::ActiveCardReflectAbsorb},
    {"ActiveCardTemporaryStatBuff", e_CardKind::ActiveCardTemporaryStatBuff},
    {"ActiveCardVolley", e_CardKind::ActiveCardVolley},
};

// Also used both ways, by the record reader and by CardRarityName.
constexpr Eng::ContentEnumName<e_CardRarity> RARITY_NAMES[] = {
    {"Uncommon", e_CardRarity::Uncommon},
    {"Rare", e_CardRarity::Rare},
    {"Epic", e_CardRarity::Epic},
    {"Legendary", e_CardRarity::Legendary},
};



constexpr Eng::ContentEnumName<e_VFXBuffType> VFX_NAMES[] = {
    {"None", e_VFXBuffType::None},
    {"AttackSpeed", e_VFXBuffType::AttackSpeed},
    {"CriticalChance", e_VFXBuffType::CriticalChance},
    {"Ricochet", e_VFXBuffType::Ricochet},
};

// Every field that belongs to some kind; a record may carry only its own kind's.
constexpr std::array<std::string_view, 22> KIND_FIELDS = {
    "PercentageDamage", "ExplosionRange", "ArrowCount", "Chance",     "HealthPercent", "WeaponCount",
    "WeaponSpeed",      "AffectedStat",   "Amount",     "CalculationMethod", "Unit",   "Multiply",
    "ManaCost",         "Duration",       "Cooldown",   "BombCount",  "Range",         "Distance",
    "ReflectAbsorb",    "PercentageRange", "VFXType",   "Child"};

// Tells whether a kind may carry a field, required or optional. It must accept each field that
// ReadKindFields reads for that kind; one missing here would make Read refuse a correctly
// configured card.
bool KindHasField(e_CardKind kind, std::string_view field)
{
    static constexpr std::string_view BUFF[] = {"AffectedStat", "Amount", "CalculationMethod", "Unit"};
    static constexpr std::string_view ACTIVE[] = {"ManaCost", "Cooldown"};
    const auto in = [field](std::initializer_list<std::string_view> fields) {
        for (std::string_view name : fields)
            if (name == field)
                return true;
        return false;
    };
    // Both shared groups are tested up front so that the cases can combine them: the temporary
    // stat buff accepts the active group, the buff group and two fields of its own.
    const bool buff = in({BUFF[0], BUFF[1], BUFF[2], BUFF[3]});
    const bool active = in({ACTIVE[0], ACTIVE[1]});
    switch (kind) {
    case e_CardKind::CardCritExplosion: return in({"PercentageDamage", "ExplosionRange"});
    case e_CardKind::CardFrozenArrow: return in({"PercentageDamage", "ArrowCount"});
    case e_CardKind::CardLifeSteal: return in({"Chance", "HealthPercent"});
    case e_CardKind::CardRotatingWeapons: return in({"PercentageDamage", "WeaponCount", "WeaponSpeed"});
    case e_CardKind::CardStatBuff: return buff || field == "Multiply";
    case e_CardKind::ActiveCardBomb: return active || in({"BombCount", "PercentageDamage", "Range"});
    case e_CardKind::ActiveCardPushBack: return active || in({"Distance", "PercentageDamage"});
    case e_CardKind::ActiveCardReflectAbsorb: return active || in({"ReflectAbsorb", "Duration"});
    case e_CardKind::ActiveCardTemporaryStatBuff: return active || buff || in({"Duration", "VFXType"});
    case e_CardKind::ActiveCardVolley: return active || in({"PercentageDamage", "PercentageRange"});
    }
    // Each named kind returns above, so this is reached only by a value outside the enum, which
    // then has no fields at all.
    return false;
}

// Fills only the fields of record.Kind, which must already be read; fields of other kinds keep the
// defaults of CardRecord.
void ReadKindFields(Eng::ContentReader& reader, CardRecord& record)
{
    // Required stats of the kind, then its optional ones.
    const auto stat = [&](std::string_view field, Core::Stats::AdvancedStat& out) { reader.Required(field, out); };
    // Shared by the passive and the temporary stat buff. Unit is the one field of the group that
    // may be left out.
    const auto buff = [&] {
        reader.Required("AffectedStat", record.AffectedStat, TOWER_STAT_NAMES);
        stat("Amount", record.Amount);
        reader.Required("CalculationMethod", record.CalculationMethod, CALCULATION_METHOD_NAMES);
        reader.Optional("Unit", record.Unit);
    };
    // Shared by the active kinds. A missing Cooldown is accepted, a negative one is not.
    const auto active = [&] {
        stat("ManaCost", record.ManaCost);
        reader.Optional("Cooldown", record.Cooldown, Eng::AtLeast(0.0));
    };
    switch (record.Kind) {
    case e_CardKind::CardCritExplosion:
        stat("PercentageDamage", record.PercentageDamage);
        stat("ExplosionRange", record.ExplosionRange);
        break;
    case e_CardKind::CardFrozenArrow:
        stat("PercentageDamage", record.PercentageDamage);
        stat("ArrowCount", record.ArrowCount);
        break;
    case e_CardKind::CardLifeSteal:
        stat("Chance", record.Chance);
        stat("HealthPercent", record.HealthPercent);
        break;
    case e_CardKind::CardRotatingWeapons:
        stat("PercentageDamage", record.PercentageDamage);
        stat("WeaponCount", record.WeaponCount);
        stat("WeaponSpeed", record.WeaponSpeed);
        break;
    case e_CardKind::CardStatBuff:
        buff();
        // Kept out of the shared group because the temporary stat buff does not accept this field.
        reader.Optional("Multiply", record.Multiply);
        break;
    case e_CardKind::ActiveCardBomb:
        active();
        stat("BombCount", record.BombCount);
        stat("PercentageDamage", record.PercentageDamage);
        stat("Range", record.Range);
        break;
    case e_CardKind::ActiveCardPushBack:
        active();
        stat("Distance", record.Distance);
        stat("PercentageDamage", record.PercentageDamage);
        break;
    case e_CardKind::ActiveCardReflectAbsorb:
        active();
        stat("ReflectAbsorb", record.ReflectAbsorb);
        // Duration is not part of the active group, since only this kind and the temporary stat
        // buff have one.
        stat("Duration", record.Duration);
        break;
    case e_CardKind::ActiveCardTemporaryStatBuff:
        active();
        buff();
        stat("Duration", record.Duration);
        reader.Optional("VFXType", record.VFXType, VFX_NAMES);
        break;
    case e_CardKind::ActiveCardVolley:
        active();
        stat("PercentageDamage", record.PercentageDamage);
        stat("PercentageRange", record.PercentageRange);
        break;
    }
}

// Ids of every card, child and perk seen so far; a second use is refused where it appears.
void CheckUniqueIds(Eng::ContentReader& reader, const CardRecord& record, std::set<std::string>& seen)
{
    // The insert both tests and registers the id, so the first use passes and the second one
    // fails.
    if (!seen.insert(record.ID).second)
        reader.Field("ID").Fail("an id not used by another card or perk (" + record.ID + " is used twice)");
}

// The caller passes the same set for each list, which is what stops a perk from reusing the id of
// a card or of a card's child.
void ReadRecordList(Eng::ContentReader& reader, std::string_view field, std::vector<CardRecord>& out,
                    std::set<std::string>& seen)
{
    Eng::ContentReader list = reader.Field(field);
    // Drops earlier contents, so reading into the same object again replaces the records instead
    // of doubling them.
    out.clear();
    const std::size_t size = list.ArraySize();
    for (std::size_t i = 0; i < size; ++i) {
        Eng::ContentReader element = list.Element(i);
        CardRecord record;
        element.Get(record);
        // Walk the record and its children for the ids.
        Eng::ContentReader at = element;
        for (const CardRecord* card = &record; card; card = card->ChildCard.get()) {
            CheckUniqueIds(at, *card, seen);
            // The reader steps down together with the record, so a repeated id is reported at the
            // child that carries it. For a card with a child and a grandchild it stands on the
            // element, then on Child, then on the Child inside that.
            if (card->ChildCard)
                at = at.Field("Child");
        }
        out.push_back(std::move(record));
    }
}

} // namespace

// A value without a row in the table reads as "Uncommon", so the result is never empty.
std::string_view CardRarityName(e_CardRarity rarity)
{
    for (const auto& name : RARITY_NAMES)
        if (name.Value == rarity)
            return name.Name;
    return "Uncommon";
}

std::string_view CardKindName(e_CardKind kind)
{
    for (const auto& name : KIND_NAMES)
        if (name.Value == kind)
            return name.Name;
    return {};
}

// Relies on the order of the enum: CardStatBuff is 4 and passive, ActiveCardBomb is 5 and the
// first active kind. A passive kind added at the end would count as active.
bool IsActiveKind(e_CardKind kind) { return static_cast<int32_t>(kind) >= static_cast<int32_t>(e_CardKind::ActiveCardBomb); }

void Read(Eng::ContentReader& reader, CardRecord& record)
{
    reader.Required("ID", record.ID);
    // An ID that is present but empty is refused as well, because it serves as the card's key in
    // the save.
    if (record.ID.empty())
        reader.Field("ID").Fail("a card id that is not empty");
    reader.Required("Kind", record.Kind, KIND_NAMES);
    reader.Required("Name", record.Name);
    reader.Required("Description", record.Description);
    reader.Required("Rarity", record.Rarity, RARITY_NAMES);
    reader.Required("Icon", record.Icon);
    ReadKindFields(reader, record);
    if (reader.Has("Child")) {
        // A child is a complete record under the same rules, so it can have a child of its own.
        CardRecord child;
        reader.Required("Child", child);
        // Held as a shared constant: copies of the parent record point to this one child and
        // cannot change it.
        record.ChildCard = std::make_shared<const CardRecord>(std::move(child));
    }
    // A field of another kind would otherwise only warn and be ignored: a card misconfigured as the
    // wrong kind must not start.
    for (std::string_view field : KIND_FIELDS)
        if (field != "Child" && reader.Has(field) && !KindHasField(record.Kind, field))
            reader.Field(field).Fail(std::string("no ") + std::string(field) + " on a " +
                                     std::string(CardKindName(record.Kind)) + " card");
}

// The result points into Cards, so it must not be kept across a change to that vector.
const CardRecord* CardsContent::FindCard(std::string_view cardID) const
{
    for (const CardRecord& record : Cards)
        if (record.ID == cardID)
            return &record;
    return nullptr;
}

void Read(Eng::ContentReader& reader, CardsContent& content)
{
    std::set<std::string> seen;
    ReadRecordList(reader, "Cards", content.Cards, seen);
    ReadRecordList(reader, "Perks", content.Perks, seen);
    // With at least one copy for each step, the cumulative thresholds that CardSettings builds
    // from this rise strictly.
    reader.Required("RequiredCardsToUpgrade", content.RequiredCardsToUpgrade, Eng::AtLeast(1));
    reader.Required("UpgradePrice", content.UpgradePrice, Eng::AtLeast(0));
    if (content.UpgradePrice.empty())
        reader.Field("UpgradePrice").Fail("at least one price");
    reader.Required("MaxCardEquipSlots", content.MaxCardEquipSlots, Eng::AtLeast(1));
    reader.Required("CardEquipSlotPrice", content.CardEquipSlotPrice, Eng::AtLeast(0));
    // One entry is enough, since CardSettings repeats the last price for later slots. With an
    // empty list it would charge 0 for them.
    if (content.CardEquipSlotPrice.empty())
        reader.Field("CardEquipSlotPrice").Fail("at least one price");
}

std::string LoadCardsContent(const std::filesystem::path& contentDir, CardsContent& content)
{
    return Eng::LoadContentFileInto(contentDir, CARDS_FILE, content);
}

} // namespace Kav::Metagame::Cards
