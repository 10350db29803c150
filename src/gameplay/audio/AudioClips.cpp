/*
 * Ties the clip names of the content file to the static members that game code plays from. Two
 * tables pair each name with the address of its static, and reading, publishing, clearing and the
 * name lists all run over them. Data goes from the content reader into the maps of an AudioClips
 * object, and from there InitializeAudioClips copies it into the statics and hands the clip
 * lengths to the engine's library. Reading therefore has to come before publishing.
 */
#include "gameplay/audio/AudioClips.h"

#include "engine/ContentReader.h"
#include "engine/audio/AudioClipLibrary.h"

#include <utility>

namespace Kav::Audio {

namespace {

// Name serves both as the content field and as the key in Clips; Published is the static that
// receives the copy.
struct ClipSlot {
    std::string_view Name;
    AudioClip* Published;
};

struct ClipListSlot {
    std::string_view Name;
    AudioClipList* Published;
};

// A new clip needs a row here as well as its static: without the row it is neither read nor
// published and stays unset. The table is built on first call, so it does not depend on the
// initialization order of other globals.
const std::vector<ClipSlot>& ClipSlots()
{
    static const std::vector<ClipSlot> SLOTS = {
        {"MenuMusic", &AudioClips::MenuMusic},
        {"GameplayMusic", &AudioClips::GameplayMusic},
        {"GUIButton", &AudioClips::GUIButton},
        {"GUIPanelButton", &AudioClips::GUIPanelButton},
        {"MenuIntro", &AudioClips::MenuIntro},
        {"ClaimReward", &AudioClips::ClaimReward},
        {"LevelUp", &AudioClips::LevelUp},
        {"GainGold", &AudioClips::GainGold},
        {"QuestComplete", &AudioClips::QuestComplete},
        {"WaveStart", &AudioClips::WaveStart},
        {"CameraWhoosh", &AudioClips::CameraWhoosh},
        {"TowerDestroyed", &AudioClips::TowerDestroyed},
        {"BuffActivate", &AudioClips::BuffActivate},
        {"BuffDeactivate", &AudioClips::BuffDeactivate},
        {"BuffLoop", &AudioClips::BuffLoop},
        {"SkillReady", &AudioClips::SkillReady},
        {"FrozenArrow", &AudioClips::FrozenArrow},
        {"EnemyFrozen", &AudioClips::EnemyFrozen},
        {"Pushback", &AudioClips::Pushback},
        {"Explosion", &AudioClips::Explosion},
        {"CritExplosion", &AudioClips::CritExplosion},
        {"CriticalHit", &AudioClips::CriticalHit},
        {"MagicAttack", &AudioClips::MagicAttack},
        {"LifeSteal", &AudioClips::LifeSteal},
        {"BossAppear", &AudioClips::BossAppear},
        {"SkillEquip", &AudioClips::SkillEquip},
        {"SkillUnequip", &AudioClips::SkillUnequip},
        {"BossDefeat", &AudioClips::BossDefeat},
        {"BossStomp", &AudioClips::BossStomp},
    };
    return SLOTS;
}

const std::vector<ClipListSlot>& ClipListSlots()
{
    static const std::vector<ClipListSlot> SLOTS = {
        {"ArrowFly", &AudioClips::ArrowFly},
        {"BowDraw", &AudioClips::BowDraw},
        {"ArrowImpact", &AudioClips::ArrowImpact},
        {"ShellCasing", &AudioClips::ShellCasing},
        {"TowerDamaged", &AudioClips::TowerDamaged},
    };
    return SLOTS;
}

// Keeps the table's order. The views point at the string literals of the tables, so they stay
// valid for the whole program.
template <class Slot>
std::vector<std::string_view> NamesOf(const std::vector<Slot>& slots)
{
    std::vector<std::string_view> names;
    for (const Slot& slot : slots)
        names.push_back(slot.Name);
    return names;
}

} // namespace

// Overwrites every static in the tables: a name missing from the maps resets its static to an
// unset clip or an empty list, so nothing from an earlier set remains.
void AudioClips::InitializeAudioClips(Eng::AudioClipLibrary& library) const
{
    for (const ClipSlot& slot : ClipSlots()) {
        const auto found = Clips.find(slot.Name);
        *slot.Published = found != Clips.end() ? found->second : AudioClip{};
        // An unset clip has no name to file a length under.
        if (slot.Published->IsSet())
            library.SetLength(slot.Published->Name, slot.Published->Length);
    }
    for (const ClipListSlot& slot : ClipListSlots()) {
        const auto found = ClipLists.find(slot.Name);
        *slot.Published = found != ClipLists.end() ? found->second : AudioClipList{};
        for (const AudioClip& clip : *slot.Published)
            library.SetLength(clip.Name, clip.Length);
    }
    for (const AudioClip& clip : SceneClips)
        library.SetLength(clip.Name, clip.Length);
}

// Resets only the statics; lengths already given to the library are not touched here.
void AudioClips::ClearAudioClips()
{
    for (const ClipSlot& slot : ClipSlots())
        *slot.Published = AudioClip{};
    for (const ClipListSlot& slot : ClipListSlots())
        slot.Published->clear();
}

const std::vector<std::string_view>& AudioClips::ClipNames()
{
    static const std::vector<std::string_view> NAMES = NamesOf(ClipSlots());
    return NAMES;
}

const std::vector<std::string_view>& AudioClips::ClipListNames()
{
    static const std::vector<std::string_view> NAMES = NamesOf(ClipListSlots());
    return NAMES;
}

void Read(Eng::ContentReader& reader, AudioClip& clip)
{
    reader.Required("Clip", clip.Name);
    // A present but empty name would read as "no clip" later and play silently, so it is refused
    // while loading.
    if (clip.Name.empty())
        reader.Field("Clip").Fail("a clip name that is not empty");
    reader.Required("Length", clip.Length, Eng::GreaterThan(0));
    reader.Optional("Volume", clip.Volume, Eng::Between(0, 1));
}

void Read(Eng::ContentReader& reader, AudioClips& clips)
{
    clips.Clips.clear();
    clips.ClipLists.clear();
    clips.SceneClips.clear();
    // operator[] creates the entry that the reader then fills, which is how every name of the set
    // ends up in the map.
    for (const std::string_view name : AudioClips::ClipNames())
        reader.Required(name, clips.Clips[std::string(name)]);
    for (const std::string_view name : AudioClips::ClipListNames()) {
        AudioClipList& list = clips.ClipLists[std::string(name)];
        reader.Required(name, list);
        // An empty array would otherwise load and then simply never play.
        if (list.empty())
            reader.Field(name).Fail("an array of at least one clip");
    }
    reader.Optional("SceneClips", clips.SceneClips);
}

} // namespace Kav::Audio
