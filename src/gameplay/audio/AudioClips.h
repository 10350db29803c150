#pragma once
// The game's clip set (content/audio.json): one clip per name, and clip lists of which one is
// picked per play. InitializeAudioClips publishes every clip under its name as a static of this
// class (AudioClips::ArrowFly) and puts the clip lengths into the engine's clip table, so game code
// names a clip without holding the asset. The audio manager calls it at its Awake; the statics are
// cleared when the manager that published them is destroyed.

#include "gameplay/audio/AudioClip.h"

#include <map>
#include <string>
#include <string_view>

namespace Eng {
class ContentReader;
class AudioClipLibrary;
} // namespace Eng

namespace Kav::Audio {

inline constexpr std::string_view AUDIO_FILE = "audio.json";

class AudioClips {
public:
    static inline AudioClip MenuMusic;
    static inline AudioClip GameplayMusic;
    static inline AudioClip GUIButton;
    static inline AudioClip GUIPanelButton;
    static inline AudioClip MenuIntro;
    static inline AudioClip ClaimReward;
    static inline AudioClip LevelUp;
    static inline AudioClip GainGold;
    static inline AudioClip QuestComplete;
    static inline AudioClip WaveStart;
    static inline AudioClip CameraWhoosh;
    static inline AudioClip TowerDestroyed;
    static inline AudioClip BuffActivate;
    static inline AudioClip BuffDeactivate;
    static inline AudioClip BuffLoop;
    static inline AudioClip SkillReady;
    static inline AudioClip FrozenArrow;
    static inline AudioClip EnemyFrozen;
    static inline AudioClip Pushback;
    static inline AudioClip Explosion;
    static inline AudioClip CritExplosion;
    static inline AudioClip CriticalHit;
    static inline AudioClip MagicAttack;
    static inline AudioClip LifeSteal;
    static inline AudioClip BossAppear;
    static inline AudioClip SkillEquip;
    static inline AudioClip SkillUnequip;
    static inline AudioClip BossDefeat;
    static inline AudioClip BossStomp;

    static inline AudioClipList ArrowFly;
    static inline AudioClipList BowDraw;
    static inline AudioClipList ArrowImpact;
    static inline AudioClipList ShellCasing;
    static inline AudioClipList TowerDamaged;

    // The asset's values by name, as read from the content; every name of the set is present.
    std::map<std::string, AudioClip, std::less<>> Clips;
    std::map<std::string, AudioClipList, std::less<>> ClipLists;
    // Clips that scene objects play by their own name (an enemy kind's hit sounds): only their
    // lengths go into the clip table.
    AudioClipList SceneClips;

    // Publishes the statics and sets the clip lengths in library.
    void InitializeAudioClips(Eng::AudioClipLibrary& library) const;
    // Every static back to no clip.
    static void ClearAudioClips();

    // The names of the set, in the order of the statics.
    static const std::vector<std::string_view>& ClipNames();
    static const std::vector<std::string_view>& ClipListNames();
};

// Each name is a field: a clip {"Clip", "Length", "Volume"} or, for a list, a non-empty array
// of them; "SceneClips" (optional) is an array of clips.
void Read(Eng::ContentReader& reader, AudioClip& clip);
void Read(Eng::ContentReader& reader, AudioClips& clips);

} // namespace Kav::Audio
