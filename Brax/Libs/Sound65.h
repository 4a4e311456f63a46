// The command-driven sample player of the board programs.
//
// The game's sound commands (one byte each, the sound id) are looked up in a
// table of sound records {id, file, action, argument, priority} and turned
// into actions on 256 sound objects (CSound), one per id: play a sample once
// or looped, panned, as queued speech, stream music, fade, kill, set the
// priority or music level, play a random one of a group, or start another
// sound when one ends. Each board program derives one class that supplies its
// table (Init), its sample folder (PathName) and, where needed, action codes of
// its own (Action, passing the rest here), and keeps one static object of it.
//
// Ids outside 0 to 255 (from commands or from records) are ignored, so no
// table is ever read or written outside its 256 entries.
#pragma once
#include <cstddef>
#include <cstdint>

class CSound;

// The file field of a sound record: a member name, or for some actions
// (16 and 34) a second sound id.
struct s_file {
    constexpr s_file() = default;
    constexpr s_file(const char* member) : name(member) {}
    constexpr s_file(int soundId) : id(soundId) {}
    constexpr s_file(std::nullptr_t) {}
    const char* name = nullptr;
    int32_t id = 0;
};

// One record of a sound table; a table ends with id -1.
struct s_data {
    int32_t id;
    s_file file;
    int32_t action;
    int32_t argument;
    int32_t priority;
};

// One fade in progress.
struct fadedata {
    CSound* sound;  // null: slot free
    int32_t attenuation;  // dB down now
    int32_t countdown;
    int32_t limit;
    int32_t step;
    int32_t period;
    int32_t rewindMark;  // the sound's rewind count when the fade started
};

// The speech queue: ids waiting for the current speech sound to end.
struct TalkQueue {
    static constexpr int kCapacity = 16;
    int32_t ids[kCapacity];
    int32_t read;   // index of the oldest id
    int32_t count;  // 0 to 16; a 17th id drops the oldest
    void Empty() { read = count = 0; }
    void Append(int32_t id);
    // The oldest id, removed; 0 when empty.
    int32_t Take();
};
extern TalkQueue TalkQ;

class Sound65 {
public:
    static constexpr int kSounds = 256;
    static constexpr int kDefaultRecord = 255;
    static constexpr int kFades = 5;
    static constexpr int kShiftSlots = 4;
    static constexpr int kPathBytes = 256;

    Sound65();
    virtual ~Sound65();
    Sound65(const Sound65&) = delete;
    Sound65& operator=(const Sound65&) = delete;

    // Virtual operations a game class may override.
    virtual void Update();
    virtual void Action(int id, const s_data* d, int action);
    virtual const char* PathName();
    virtual void Init();  // a game class must call Init(table): the base stops the program
    virtual void Reset();

    // Takes the table (first record of an id wins), loads the samples of
    // actions 1 to 12 now, then Reset().
    void Init(const s_data* table);
    void DeInit();
    void Enabled(bool b);
    // The record of id; an id without one is ignored now and takes the
    // default record (255) from then on.
    const s_data* Info(int id);
    void BaseAction(int id);
    // Loads the sample of id's record unless it is loaded (or failed before).
    void Load(int id, bool pcm);
    bool ShouldPlay(const s_data* d) const;
    bool ShouldPlay(int priority) const;
    void Kill(int id);
    void Fade(int id) { AssignFade(id); }
    void UnFade(int id);
    void AssignFade(int id);
    void AssignFade(CSound* s);
    void UnFade(CSound* s);
    void KillMusic();
    void FadeMusic(int id);
    int TuneNumber() const;
    // v 0 to 15: 0 to 23 dB down; 16 and above silent.
    void Volume(unsigned id, unsigned v);
    void Pause();
    void Unpause();
    void Stop();
    void TriggerFrom(int id, int mark);

    // The sound object of id (constructed on first use, whatever the order
    // in which static objects are built); null outside 0 to 255.
    static CSound* Sound(int id);
    static const s_data* sptable[kSounds];
    static int32_t shift[kShiftSlots];
    static int32_t paused;

    // State read by game classes and tests.
    int32_t CurrentSpeech() const { return speech; }
    int32_t PriorityLevel() const { return priorityLevel; }
    int32_t MusicLevel() const { return musicLevel; }
    const CSound* Music() const { return music; }
    const fadedata& FadeSlot(int i) const { return fades[i]; }

protected:
    void playOnce(int id, const s_data* d);
    void playLooped(int id, const s_data* d);
    void startMusic(int id, const s_data* d, bool loop);
    void startTrigger(int id, const s_data* d, bool preloadArgument);
    // PathName() followed by the record's file; false when there is none or it does not fit.
    bool samplePath(const s_data* d, char (&path)[kPathBytes]);
    void stepFades();
    void EndFade(fadedata& f);

    fadedata fades[kFades] = {};
    int32_t speech = 0;
    int32_t priorityLevel = 0;
    int32_t musicLevel = 15;
    int32_t musicLevelFlag = 0;
    CSound* music = nullptr;
};

extern Sound65* theSound;

// The end-of-sound dispatcher: sounds started by actions 32 and 33 register
// their end events here, and after every mix each ended one starts its
// record's argument (TriggerFrom).
class Notifund {
public:
    static constexpr int kSlots = 10;
    // Installs the dispatcher as the mixer's callout (again after every
    // ResetDS) and, the first time, creates the wake event in slot 0.
    void Init();
    void Register(CSound* s, int id);
    static void HandleNotifications(void*);

    int32_t count = 0;
    bool initialised = false;
    int32_t flags = 0;
    int32_t events[kSlots] = {};
    int32_t ids[kSlots] = {};
    int32_t marks[kSlots] = {};
};
extern Notifund NOF;

// Power-on state for tests: every sound object released, tables empty, no
// triggers, nothing paused. Call before dfsoundResetToPowerOn.
void sound65ResetToPowerOn();
