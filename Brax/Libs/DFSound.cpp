/*
 * Implements a software mixer with a DirectSound-shaped interface, plus polled event objects.
 * DIRECTSOUND holds a static table of 12 buffer pointers: Play puts a buffer in the first free
 * slot. Each EmulatorSound call zeroes the output, has every occupied slot's buffer MixTo itself
 * in, empties the slots of buffers that ended, then runs the callout. A DIRECTSOUNDBUFFER walks
 * its 16-bit samples with an 8.8 fixed-point position, scales them by its pan gains and
 * EmulatorVolume, signals its event at its end and runs its callback once per mix. DFSound owns
 * the mixer and a primary buffer that only records settings, and buffers can be created only after
 * DFSound::Init. Events are bytes in a 24-entry list: 0xFF free, 0 clear, 1 set.
 */
#include "DFSound.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <new>

#include "debug.h"
#include "shell.h"

// Channel slots, where null marks a free one. Only AddSound fills them; RemoveSound, the buffer
// destructor, EmulatorSound (at a buffer's end) and Reset empty them.
DIRECTSOUNDBUFFER* DIRECTSOUND::_active[kDSChannels] = {};
// Set by runCallback around each callback. The destructor of that buffer sets releasedInCallback_,
// which tells MixTo not to touch the buffer again.
DIRECTSOUNDBUFFER* DIRECTSOUNDBUFFER::inCallback_ = nullptr;
bool DIRECTSOUNDBUFFER::releasedInCallback_ = false;
DSCallback DIRECTSOUND::_notifyCallout = nullptr;

DIRECTSOUND* DFSound::lpDS = nullptr;
DIRECTSOUNDBUFFER* DFSound::lpPrimary = nullptr;
bool DFSound::enabled = true;
// game_volume is the last volume _SetVolume gave the primary, and user_volume keeps a primary
// volume found to differ from it. Stored volumes lie in -10000..0, so the starting value 1 never
// matches, and the first _SetVolume always copies the primary's volume into user_volume.
int32_t DFSound::game_volume = 1;
int32_t DFSound::user_volume = 1;
// Result of the last mixer or buffer creation made through DFSound.
DSResult DFSound::hr = kDSOk;

namespace {

// Entry value of an unused event; 0 is clear and 1 is set.
constexpr uint8_t kEventFree = 0xFF;
// s_CreateEvent never hands out index 0, so handle 0 can mean no event.
uint8_t EventList[kEventSlots] = {kEventFree, kEventFree, kEventFree, kEventFree, kEventFree,
                                  kEventFree, kEventFree, kEventFree, kEventFree, kEventFree,
                                  kEventFree, kEventFree, kEventFree, kEventFree, kEventFree,
                                  kEventFree, kEventFree, kEventFree, kEventFree, kEventFree,
                                  kEventFree, kEventFree, kEventFree, kEventFree};

// Accepts only 16-bit mono or stereo with a block alignment of 2 or 4 and a rate of 1 to 200000
// Hz. The caller checks the length limit.
bool playableFormat(const WAVEFORMATEX& f)
{
    return (f.nChannels == 1 || f.nChannels == 2) && f.wBitsPerSample == 16 &&
           (f.nBlockAlign == 2 || f.nBlockAlign == 4) && f.nSamplesPerSec >= kDSMinFrequency &&
           f.nSamplesPerSec <= kDSMaxFrequency;
}

// Saturates a sum to 16 bits: 30000 + 30000 = 60000 gives 32767, and -60000 gives -32768.
int16_t clampSample(int32_t s)
{
    return int16_t(s > 32767 ? 32767 : s < -32768 ? -32768 : s);
}

// The assertions of an event handle, with the lines of the caller's checks.
void assertEventHandle(EventHandle h, int line)
{
    // The death tests match this expression text and file tag; the line is the caller's.
    if (h < 0 || h >= kEventSlots)
        dfAssertFailed("h < (2*(12))", "Brax/Libs/DFSound", line);
}

void assertExistingEvent(EventHandle h, int line)
{
    assertEventHandle(h, line);
    // Reports line + 1, so s_SetEvent's 857 becomes 858 for an event never created or already
    // closed.
    if (EventList[h] == kEventFree)
        dfAssertFailed("EventList[h] != (0xff)", "Brax/Libs/DFSound", line + 1);
}

}  // namespace

// Deletes through the virtual destructor, so a buffer leaves the channel table; the caller's
// pointer dangles afterwards.
int UNKNOWN::Release()
{
    delete this;
    return 0;
}

// ---- DIRECTSOUND ----

void DIRECTSOUND::Reset()
{
    // Only forgets the buffers and destroys none of them. Each keeps its position and flags and
    // reports status 0 until played again.
    for (DIRECTSOUNDBUFFER*& slot : _active)
        slot = nullptr;
    _notifyCallout = nullptr;
}

DSResult DIRECTSOUND::CreateSoundBuffer(const DSBUFFERDESC* desc, DIRECTSOUNDBUFFER** out, void*,
                                        uint8_t* memory)
{
    // Cleared first so that every failure leaves *out null.
    if (out)
        *out = nullptr;
    if (!desc || !out)
        return kDSErrInvalidParam;
    // The primary buffer has no format or memory to check.
    if (!(desc->dwFlags & kDSBufferPrimary)) {
        if (!desc->lpwfxFormat || !playableFormat(*desc->lpwfxFormat) ||
            desc->dwBufferBytes > kDSMaxBufferBytes)
            return kDSErrInvalidParam;
    }
    DIRECTSOUNDBUFFER* b = new (std::nothrow) DIRECTSOUNDBUFFER(*desc, memory);
    if (!b)
        return kDSErrInvalidParam;
    // Only a buffer meant to own at least one sample fails here, when its allocation failed. 0 or
    // 1 bytes give a buffer with no memory, which MixTo ends at once.
    if (!(desc->dwFlags & kDSBufferPrimary) && !memory && desc->dwBufferBytes >= 2 && !b->Memory()) {
        b->Release();
        return kDSErrInvalidParam;
    }
    *out = b;
    return kDSOk;
}

int DIRECTSOUND::FindChannel(const DIRECTSOUNDBUFFER* b)
{
    // With b null this finds the lowest free slot, so new buffers fill slots from 0 upward.
    for (int i = 0; i < kDSChannels; ++i)
        if (_active[i] == b)
            return i;
    return kDSChannels;
}

bool DIRECTSOUND::AddSound(DIRECTSOUNDBUFFER* b)
{
    // A buffer already in the table keeps its one slot, so playing it again takes no second slot.
    if (FindChannel(b) < kDSChannels)
        return true;
    int slot = FindChannel(nullptr);
    if (slot == kDSChannels)
        return false;
    _active[slot] = b;
    return true;
}

void DIRECTSOUND::RemoveSound(const DIRECTSOUNDBUFFER* b)
{
    if (!b)
        return;
    // A buffer not in the table leaves the table unchanged.
    int slot = FindChannel(b);
    if (slot < kDSChannels)
        _active[slot] = nullptr;
}

void DIRECTSOUND::EmulatorSound(int16_t* left, int16_t* right, int count, int stride)
{
    // Writes nothing, not even silence, when the left output is null or the count or stride is not
    // positive.
    if (!left || count <= 0 || stride <= 0)
        return;
    for (int i = 0; i < count; ++i) {
        left[i * stride] = 0;
        if (right)
            right[i * stride] = 0;
    }
    // A buffer's callback may stop, start or destroy buffers: every slot is
    // read afresh, and a slot is emptied only if it still holds the buffer
    // that ended (a buffer released by its own callback is not looked at again).
    for (int i = 0; i < kDSChannels; ++i) {
        DIRECTSOUNDBUFFER* b = _active[i];
        // MixTo returns 0 only for a buffer that ended. kDSReleasedInMix is not 0, so a slot its
        // destructor already emptied (and perhaps another buffer refilled) is left alone.
        if (b && b->MixTo(left, right, count, stride) == 0 && _active[i] == b)
            _active[i] = nullptr;
    }
    // Runs once per call, after every buffer, with a null argument.
    if (_notifyCallout)
        _notifyCallout(nullptr);
}

DSResult s_DirectSoundCreate(void*, DIRECTSOUND** out, void*)
{
    if (!out)
        return kDSErrInvalidParam;
    *out = new DIRECTSOUND;
    // Creating a mixer frees every event handle; the DIRECTSOUND constructor has also emptied the
    // channel table and the callout.
    InitializeEvent();
    return kDSOk;
}

// ---- DIRECTSOUNDBUFFER ----

DIRECTSOUNDBUFFER::DIRECTSOUNDBUFFER(const DSBUFFERDESC& desc, uint8_t* memory)
{
    // The primary keeps the defaults: no memory, one channel, step 0 and end 0.
    if (desc.dwFlags & kDSBufferPrimary)
        return;
    format_ = *desc.lpwfxFormat;
    channels_ = format_.nChannels;
    // Volume 0 turns the default pan (both bits) into gain 256 on both sides.
    SetVolume(0);
    SetFrequency(format_.nSamplesPerSec);
    // Counted in 16-bit samples, so an odd last byte is dropped.
    _bufferSize = desc.dwBufferBytes / 2;
    if (memory) {
        // Memory from the caller is not owned and must outlive the buffer.
        memory_ = reinterpret_cast<int16_t*>(memory);
    } else if (_bufferSize > 0) {
        // Zero-filled, so an unwritten buffer plays silence.
        memory_ = new (std::nothrow) int16_t[_bufferSize]();
        ownsMemory_ = memory_ != nullptr;
    }
    setEndFromFormat();
}

DIRECTSOUNDBUFFER::~DIRECTSOUNDBUFFER()
{
    // Marks the release for the runCallback in progress, so MixTo returns kDSReleasedInMix without
    // reading a member.
    if (this == inCallback_)
        releasedInCallback_ = true;
    // Leaving the table first means no slot points at freed memory.
    DIRECTSOUND::RemoveSound(this);
    if (DFSound::lpPrimary == this)
        DFSound::lpPrimary = nullptr;
    if (ownsMemory_)
        delete[] memory_;
}

void DIRECTSOUNDBUFFER::setEndFromFormat()
{
    // Counts whole frames only: 7 stereo samples give 3 frames and end_ 768, and the odd sample is
    // never played. The position is then clamped to the new end.
    end_ = (_bufferSize / channels_) << 8;
    if (position_ > end_)
        position_ = end_;
    wholePosition_ = position_ >> 8;
}

DSResult DIRECTSOUNDBUFFER::GetVolume(int32_t* v) const
{
    if (v)
        *v = volume_;
    return kDSOk;
}

DSResult DIRECTSOUNDBUFFER::SetVolume(int v)
{
    volume_ = v < -10000 ? -10000 : v > 0 ? 0 : v;
    // 256 x 10^(volume / 2000): -600 halves the amplitude, -10000 silences it.
    const float exponent = float(volume_) * 0.001660964f + 8.0f;
    // Truncates. -100 gives 256 x 0.891 = 228.2, so 228. -600 gives 128.3, so 128. -10000 gives
    // less than 1, so 0.
    gain_ = int32_t(std::pow(2.0, double(exponent)));
    // Each pan bit picks a side: pan 1 plays left only, and pan 0 silences both.
    leftGain_ = (pan_ & kDSPanLeft) ? gain_ : 0;
    rightGain_ = (pan_ & kDSPanRight) ? gain_ : 0;
    return kDSOk;
}

DSResult DIRECTSOUNDBUFFER::GetStatus(uint32_t* status) const
{
    if (status)
        *status = DIRECTSOUND::FindChannel(this) == kDSChannels ? 0 : playFlags_ ? 2 : 1;
    return kDSOk;
}

DSResult DIRECTSOUNDBUFFER::SetCurrentPosition(uint32_t p)
{
    // p counts samples, so a stereo p of 5 is frame 2 and the fraction of a frame is lost. The
    // 64-bit shift keeps a large frame from wrapping past the check. A position equal to the end
    // is accepted.
    const uint32_t frame = p / channels_;
    if (uint64_t(frame) << 8 > end_)
        return kDSErrInvalidParam;
    wholePosition_ = frame;
    position_ = frame << 8;
    return kDSOk;
}

DSResult DIRECTSOUNDBUFFER::GetCurrentPosition(uint32_t* play, uint32_t* write) const
{
    // Reports whole frames as bytes: 10 mono frames played give 20. It changes only when a mix
    // ends, or through SetCurrentPosition or SetFormat.
    const uint32_t bytes = wholePosition_ * channels_ * 2;
    if (play)
        *play = bytes;
    if (write)
        *write = bytes;
    return kDSOk;
}

DSResult DIRECTSOUNDBUFFER::Play(uint32_t, uint32_t, uint32_t flags)
{
    // The offsets are ignored and the flags replace the old ones; the primary only records them.
    playFlags_ = flags;
    if (this == DFSound::lpPrimary)
        return kDSOk;
    return DIRECTSOUND::AddSound(this) ? kDSOk : kDSErrNoChannel;
}

DSResult DIRECTSOUNDBUFFER::SetPan(int p)
{
    // Stores the raw bits and recomputes the gains at the current volume.
    pan_ = uint32_t(p);
    return SetVolume(volume_);
}

DSResult DIRECTSOUNDBUFFER::Stop()
{
    // The position and flags stay, so Play resumes where the buffer stopped.
    DIRECTSOUND::RemoveSound(this);
    return kDSOk;
}

DSResult DIRECTSOUNDBUFFER::Lock(uint32_t byteoffset, uint32_t bytes, void** first,
                                 uint32_t* firstBytes, void** second, uint32_t* secondBytes,
                                 uint32_t)
{
    // The sum is taken in 64 bits, so offset 0xFFFFFFF0 plus 0x20 cannot wrap to a small value and
    // pass.
    if (!memory_ || uint64_t(byteoffset) + bytes > uint64_t(_bufferSize) * 2)
        return kDSErrInvalidParam;
    if (first)
        *first = reinterpret_cast<uint8_t*>(memory_) + (byteoffset & ~1u);
    if (firstBytes)
        *firstBytes = bytes;
    if (second)
        *second = nullptr;
    if (secondBytes)
        *secondBytes = 0;
    return kDSOk;
}

DSResult DIRECTSOUNDBUFFER::GetFormat(WAVEFORMATEX* f, uint32_t len, uint32_t* written) const
{
    if (len != sizeof(WAVEFORMATEX))
        dfAssertFailed("len == sizeof(WAVEFORMATEX)", "Brax/Libs/DFSound", 524);
    if (f)
        *f = format_;
    if (written)
        *written = sizeof(WAVEFORMATEX);
    return kDSOk;
}

DSResult DIRECTSOUNDBUFFER::SetFormat(const WAVEFORMATEX* f)
{
    if (!f)
        return kDSErrInvalidParam;
    // A buffer without memory, such as the primary, records any format unchecked.
    if (!memory_) {
        format_ = *f;  // the primary buffer only records it
        return kDSOk;
    }
    if (!playableFormat(*f))
        return kDSErrInvalidParam;
    format_ = *f;
    channels_ = f->nChannels;
    // Frequency and step stay; only the channel count and the end change.
    setEndFromFormat();
    return kDSOk;
}

DSResult DIRECTSOUNDBUFFER::SetFrequency(uint32_t f)
{
    // A rate of 0 would never advance (or, as a divisor, give no number at all).
    if (f < kDSMinFrequency || f > kDSMaxFrequency)
        return kDSErrInvalidParam;
    frequency_ = float(f);
    // Frames of this buffer per output frame, rounded to the nearest 1/256.
    const uint64_t step = (uint64_t(f) * 256 + kDSOutputRate / 2) / kDSOutputRate;
    // Rates up to 93 Hz round to 0, and a step of 1 keeps the position moving.
    step_ = step ? uint32_t(step) : 1;
    return kDSOk;
}

DSResult DIRECTSOUNDBUFFER::SetNotificationPositions(uint32_t count, const _DSBPOSITIONNOTIFY* n)
{
    if (count != 1)
        dfAssertFailed("posHandle == 1", "Brax/Libs/DFSound", 561);
    if (!n)
        return kDSErrInvalidParam;
    // The sentinel offset turns notification off.
    if (n->dwOffset == kDSNoNotification) {
        notifyEvent_ = 0;
        return kDSOk;
    }
    notifyEvent_ = n->hEventNotify;
    // Converts bytes to frames: a mono offset of 100 is frame 50, so notifyPosition_ is 12800.
    notifyFrame_ = n->dwOffset / (channels_ * 2);
    notifyPosition_ = notifyFrame_ << 8;
    return kDSOk;
}

DSResult DIRECTSOUNDBUFFER::SetCallback(DSCallback fn, void* arg)
{
    callback_ = fn;
    callbackArg_ = arg;
    return kDSOk;
}

void DIRECTSOUNDBUFFER::signalNotification()
{
    // Sets the event only once the position has passed the notify position and the handle is still
    // in use, so a closed handle is never set. MixTo calls this only when a buffer reaches its
    // end, so any offset before the end gives an end-of-buffer signal.
    if (notifyEvent_ && notifyPosition_ < position_ && EventState(notifyEvent_) != kEventFree)
        s_SetEvent(notifyEvent_);
}

namespace {

// Scales a block of samples by gain x master volume: / 9 truncates toward
// zero, >> 8 is arithmetic; every result fits 16 bits. When the scale is a
// multiple of 9 (always at full master volume) the division is exact and
// drops out.
void scaleBlock(int16_t* values, int n, int32_t scale)
{
    // At master 9 the scale is gain x 9, so gain 256 gives factor 256 and 9000 stays 9000. At
    // master 5 the scale 1280 is not a multiple of 9: 1280 x 9000 / 9 >> 8 = 5000.
    if (scale % 9 == 0) {
        const int32_t factor = scale / 9;
        for (int k = 0; k < n; ++k)
            values[k] = int16_t((factor * values[k]) >> 8);
    } else {
        for (int k = 0; k < n; ++k)
            values[k] = int16_t(((scale * values[k]) / 9) >> 8);
    }
}

// Output frame += value, clamped to 16 bits: a saturating addition.
void addClamped(int16_t* out, const int16_t* values, int n, int stride)
{
    if (stride == 1) {
        for (int k = 0; k < n; ++k)
            out[k] = clampSample(out[k] + values[k]);
    } else {
        for (int k = 0; k < n; ++k)
            out[ptrdiff_t(k) * stride] = clampSample(out[ptrdiff_t(k) * stride] + values[k]);
    }
}

// Adds `frames` output frames of a buffer that does not reach its end within
// them: one sample (or pair) at each whole position. Blocks of samples are
// picked, scaled and added to the output in separate passes, so that the
// arithmetic runs on several samples at once and no pass has to reckon with
// the output overlapping the samples.
template <bool kStereo, bool kRight>
void mixRun(const int16_t* samples, uint32_t& position, uint32_t step, int frames,
            int16_t*& left, int16_t*& right, int stride, int32_t leftScale, int32_t rightScale)
{
    constexpr int kBlock = 256;
    int16_t leftValues[kBlock];
    int16_t rightValues[kBlock];
    // A centred mono buffer adds the same values to both outputs.
    const bool sameValues = !kStereo && kRight && leftScale == rightScale;
    uint32_t p = position;
    while (frames > 0) {
        const int n = frames < kBlock ? frames : kBlock;
        for (int k = 0; k < n; ++k) {
            // A stereo frame is a pair: its left sample sits at twice the frame index and its
            // right sample just after.
            const uint32_t i = kStereo ? (p >> 8) * 2 : p >> 8;
            leftValues[k] = samples[i];
            if constexpr (kStereo && kRight)
                rightValues[k] = samples[i + 1];
            p += step;
        }
        // The unscaled mono values are copied before the left pass scales them in place.
        if constexpr (!kStereo && kRight) {
            if (!sameValues)
                std::memcpy(rightValues, leftValues, sizeof(int16_t) * size_t(n));
        }
        scaleBlock(leftValues, n, leftScale);
        addClamped(left, leftValues, n, stride);
        left += ptrdiff_t(n) * stride;
        if constexpr (kRight) {
            // Equal scales mean the left block, already scaled, serves as the right one too.
            const int16_t* values = sameValues ? leftValues : rightValues;
            if (!sameValues)
                scaleBlock(rightValues, n, rightScale);
            addClamped(right, values, n, stride);
            right += ptrdiff_t(n) * stride;
        }
        frames -= n;
    }
    // Written back, with left and right advanced through their references, so the caller's next
    // run continues from here.
    position = p;
}

}  // namespace

bool DIRECTSOUNDBUFFER::runCallback()
{
    // Saved and restored around the call, so a callback run inside another callback does not lose
    // the outer buffer's state.
    DIRECTSOUNDBUFFER* const outer = inCallback_;
    const bool outerReleased = releasedInCallback_;
    inCallback_ = this;
    releasedInCallback_ = false;
    callback_(callbackArg_);
    const bool released = releasedInCallback_;
    inCallback_ = outer;
    releasedInCallback_ = outerReleased;
    // When true, this object is already destroyed, and the caller must return without reading a
    // member.
    return released;
}

int DIRECTSOUNDBUFFER::MixTo(int16_t* left, int16_t* right, int count, int stride)
{
    // A buffer awaiting its fill adds nothing and keeps its slot; only its callback runs.
    if (playFlags_ & kDSPlayAwaitFill) {
        if (callback_ && runCallback())
            return kDSReleasedInMix;
        return 1;
    }
    // A buffer with no memory ends at once and loses its slot.
    if (!memory_)
        return 0;
    // A master volume above 9 counts as 9.
    const int32_t master = EmulatorVolume > 9 ? 9 : EmulatorVolume;
    const int32_t leftScale = leftGain_ * master;
    // Without a right output the right scale is 0.
    const int32_t rightScale = right ? rightGain_ * master : 0;
    const bool silent = leftScale == 0 && rightScale == 0;
    uint32_t position = position_;
    while (count > 0 && position < end_) {
        // Frames before the end is reached: no end test inside the run.
        const uint32_t toEnd = (end_ - position + step_ - 1) / step_;
        const int run = toEnd < uint32_t(count) ? int(toEnd) : count;
        if (silent) {
            // Adds nothing: only the positions move on.
            position += step_ * uint32_t(run);
            left += ptrdiff_t(run) * stride;
            if (right)
                right += ptrdiff_t(run) * stride;
        } else if (channels_ == 2) {
            right ? mixRun<true, true>(memory_, position, step_, run, left, right, stride, leftScale,
                                       rightScale)
                  : mixRun<true, false>(memory_, position, step_, run, left, right, stride,
                                        leftScale, rightScale);
        } else {
            right ? mixRun<false, true>(memory_, position, step_, run, left, right, stride,
                                        leftScale, rightScale)
                  : mixRun<false, false>(memory_, position, step_, run, left, right, stride,
                                         leftScale, rightScale);
        }
        count -= run;
        // Stored first so signalNotification compares against the end position.
        if (position >= end_) {
            position_ = position;
            signalNotification();
            // A one-shot stops here, and its remaining output frames stay as cleared.
            if (!(playFlags_ & kDSPlayLoop))
                break;
            // The overshoot carries into the next lap, so 25615 wraps to 15. The modulo covers a
            // step longer than the whole buffer; the loop test guarantees end_ is not 0 here.
            position = (position - end_) % end_;
        }
    }
    position_ = position;
    wholePosition_ = position_ >> 8;
    // Nothing of a buffer its callback released is touched again.
    if (callback_ && runCallback())
        return kDSReleasedInMix;
    if (position_ < end_)
        return 1;
    // At the end the event is set (setting a set event changes nothing), then the buffer rewinds.
    // A one-shot returns 0 so EmulatorSound frees its slot, while a looped one keeps it.
    signalNotification();
    wholePosition_ = 0;
    position_ = 0;
    return (playFlags_ & kDSPlayLoop) ? 1 : 0;
}

int DIRECTSOUNDBUFFER::LoopNotifyCheck()
{
    // Signals as MixTo's end handling does, rewinds only a looped buffer, and returns the loop
    // bit.
    signalNotification();
    if (playFlags_ & kDSPlayLoop) {
        wholePosition_ = 0;
        position_ = 0;
    }
    return int(playFlags_ & kDSPlayLoop);
}

int DIRECTSOUNDBUFFER::ClearAwaitFill()
{
    // From the next mix on, the buffer plays samples instead of only running the callback.
    playFlags_ &= ~kDSPlayAwaitFill;
    return -3;
}

// ---- DFSound ----

int DFSound::Init(int)
{
    // A second Init keeps the existing mixer and succeeds.
    if (lpDS)
        return 1;
    hr = s_DirectSoundCreate(nullptr, &lpDS, nullptr);
    if (hr != kDSOk || !lpDS)
        return 0;
    DIRECTSOUND::SetCooperativeLevel(0, 0);
    StartPrimary();
    return 1;
}

void DFSound::StartPrimary()
{
    if (!enabled || lpPrimary || !lpDS)
        return;
    // The primary gets no bytes and no format.
    cDSBUFFERDESC desc(kDSBufferPrimary | 16, 0, nullptr);
    hr = DIRECTSOUND::CreateSoundBuffer(&desc, &lpPrimary, nullptr, nullptr);
    if (hr != kDSOk || !lpPrimary)
        return;
    WAVEFORMATEX format;
    lpPrimary->GetFormat(&format, sizeof format, nullptr);
    // The primary has no memory, so SetFormat just records the format it read.
    lpPrimary->SetFormat(&format);
    // Records the loop flag only, since the primary never enters the channel table.
    lpPrimary->Play(0, 0, kDSPlayLoop);
}

void DFSound::StopPrimary()
{
    if (lpPrimary)
        lpPrimary->Release();  // its destructor clears lpPrimary
    // Already null once the destructor has run; this line also covers the case of no primary.
    lpPrimary = nullptr;
}

void DFSound::DeInit()
{
    StopPrimary();
    // The channel table and callout are static and stay as they were; dfsoundResetToPowerOn
    // follows this with DIRECTSOUND::Reset.
    if (lpDS)
        lpDS->Release();
    lpDS = nullptr;
}

void DFSound::Enable(bool b)
{
    enabled = b;
    // Turning sound on again creates a new primary only when a mixer exists.
    if (b)
        StartPrimary();
    else
        StopPrimary();
}

DIRECTSOUNDBUFFER* DFSound::CreateSoundBuffer(const DSBUFFERDESC* d, uint8_t* memory)
{
    if (!lpDS) {
        // Buffers need Init first.
        hr = kDSErrNoMixer;
        return nullptr;
    }
    DIRECTSOUNDBUFFER* b = nullptr;
    hr = DIRECTSOUND::CreateSoundBuffer(d, &b, nullptr, memory);
    return b;
}

DIRECTSOUNDBUFFER* DFSound::CreateBuffer(WAVEFORMATEX* f, uint32_t bytes, uint8_t* memory)
{
    // Flag 8 (primary) is not among these bits, so this always makes a sample buffer.
    cDSBUFFERDESC desc(7, bytes, f);
    return CreateSoundBuffer(&desc, memory);
}

void DFSound::SetVolume(int n)
{
    // Limited to 0..25: 6 gives -600, 40 gives -10000 and -3 gives 0.
    n = n < 0 ? 0 : n > 25 ? 25 : n;
    _SetVolume(n == 25 ? -10000 : -100 * n);
}

void DFSound::_SetVolume(int v)
{
    // Without a primary nothing is stored, game_volume included.
    if (!lpPrimary)
        return;
    int32_t current = 0;
    lpPrimary->GetVolume(&current);
    // A primary volume other than the last game volume is kept in user_volume before being
    // replaced. The primary is never mixed, so this volume is stored, not applied by the mixer.
    if (current != game_volume)
        user_volume = current;
    game_volume = v;
    lpPrimary->SetVolume(v);
}

int DFSound::_GetVolume()
{
    int32_t v = 0;
    if (lpPrimary)
        lpPrimary->GetVolume(&v);
    return v;
}

int HookDS(int window)
{
    return DFSound::Init(window);
}

void HookDSExit()
{
    DFSound::DeInit();
}

void ResetDS()
{
    DIRECTSOUND::Reset();
}

void BraxEmulatorSound(int16_t* left, int16_t* right, int count, int stride)
{
    DIRECTSOUND::EmulatorSound(left, right, count, stride);
}

// ---- events ----

void InitializeEvent()
{
    // Frees all 24 entries, including handles that buffers still hold; signalNotification then
    // skips those.
    std::memset(EventList, kEventFree, sizeof EventList);
}

EventHandle s_CreateEvent(void*, unsigned char, unsigned char, void*)
{
    // Starts at 1 so that 0 can report failure; the new event starts clear.
    for (EventHandle h = 1; h < kEventSlots; ++h) {
        if (EventList[h] == kEventFree) {
            EventList[h] = 0;
            return h;
        }
    }
    return 0;
}

int s_SetEvent(EventHandle h)
{
    assertExistingEvent(h, 857);
    // Setting an already set event changes nothing.
    EventList[h] = 1;
    return 1;
}

int s_CloseHandle(EventHandle h)
{
    // Only the range is checked: handle 0 and free handles are accepted, and 0 is left alone.
    assertEventHandle(h, 845);
    if (h != 0)
        EventList[h] = kEventFree;
    return 1;
}

int s_WaitForMultipleObjects(unsigned count, const EventHandle* handles, unsigned char, unsigned)
{
    // Polls in order; handles after the first set one are not checked.
    for (unsigned i = 0; i < count; ++i) {
        assertExistingEvent(handles[i], 870);
        // Only the first set event is cleared; later set ones stay set for the next call.
        if (EventList[handles[i]] == 1) {
            EventList[handles[i]] = 0;
            return int(i);
        }
    }
    return -1;
}

uint8_t EventState(EventHandle h)
{
    // No assertion here: out-of-range handles read as free.
    return h >= 0 && h < kEventSlots ? EventList[h] : kEventFree;
}

void dfsoundResetToPowerOn()
{
    // DeInit releases the primary and mixer but leaves the static table, which Reset then empties
    // without destroying its buffers.
    DFSound::DeInit();
    DIRECTSOUND::Reset();
    InitializeEvent();
    DFSound::enabled = true;
    DFSound::game_volume = 1;
    DFSound::user_volume = 1;
    DFSound::hr = kDSOk;
}
