/*
 * Loads archive members into memory and mixer buffers and plays them, either whole from memory or
 * as a stream refilled half by half. A load runs Open, then ParseWaveResource or a fixed raw
 * format, then readWholeMember and LoadSoundBuffer. Any failure goes through failLoad, which drops
 * the buffer so every play call returns false. recountHeld keeps a sum of the bytes all sounds
 * hold, and that sum caps whole-member loads. For a stream, the mixer's callback drives
 * StreamItAll_Callout: it finishes the one pending read, copies the piece into the buffer, queues
 * the half not playing, and at the member's end drains to its last byte.
 */
#include "CSound.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "KeptStore.h"
#include "SimpleIO.h"
#include "archive.h"
#include "debug.h"

int32_t MasterPaused = 0;

namespace {

WAVEFORMATEX* newFormat(uint16_t channels, uint32_t rate)
{
    // Builds a 16-bit PCM format: stereo at 48000 Hz averages 2 * 2 * 48000 = 192000 bytes a
    // second, with 4-byte frames.
    return new WAVEFORMATEX{1, channels, rate, 2u * channels * rate, uint16_t(2 * channels), 16, 0};
}

// A whole member is held in memory, so members that claim more (a sparse
// archive's can claim 2 GiB each) must not decide what all the sounds take
// together. Far above any real set: the console held a game's samples in
// 32 MB with its program.
constexpr uint64_t kHeldSampleBytesMost = 64u << 20;
// Bytes the sounds hold (their memory and mixer buffers of their own).
uint64_t heldSampleBytes = 0;
// Whether a refused load has said the sum is reached; said again once memory
// has been given back.
bool noRoomSaid = false;

}  // namespace

CSound::~CSound()
{
    closeFile();
    // Only the member and this sound's share of the sum are handled here; stopping the buffer and
    // returning memory is DeInit's work.
    heldSampleBytes -= heldBytes;
}

void CSound::recountHeld()
{
    // A buffer that plays straight from this sound's memory is not counted again. A shared Load
    // therefore counts its member once, and LoadPCM, with a buffer of its own, counts it twice,
    // matching the copies that readWholeMember checks.
    const bool ownBuffer = buffer && reinterpret_cast<const uint8_t*>(buffer->Memory()) != memory;
    const uint32_t now = (ownsMemory ? memorySize : 0) + (ownBuffer ? buffersize : 0);
    // A shrinking share lets the next refused load print its line again.
    if (now < heldBytes)
        noRoomSaid = false;
    heldSampleBytes = heldSampleBytes - heldBytes + now;
    heldBytes = now;
}

void CSound::closeFile()
{
    if (file >= 0)
        closeArchiveMember(file);
    file = -1;
    readPending = false;
    readIssued = false;
}

void CSound::releaseBuffer()
{
    if (!buffer)
        return;
    // Forgetting the notified buffer makes MakeNotifier set positions again on whatever buffer
    // comes next.
    if (notifyBuffer == buffer)
        notifyBuffer = nullptr;
    buffer->Release();
    buffer = nullptr;
    buffersize = 0;
    recountHeld();
}

// Stops before any reload so the buffer never plays memory the load replaces. Clearing the stream
// flags keeps the mixer callback from doing stream work until a new stream starts.
void CSound::haltForReload()
{
    closeFile();
    Stop();
    streaming = false;
    draining = false;
    playState = kIdle;
}

namespace {

// What a member that did not open says, or null when the archive layer has
// already said why: no archive is current, or another member of the same
// folder was missing.
const char* missingMemberLine(const char* memberName)
{
    // No name, or ArchiveReportMissingMember returning false, gives null, and failLoad then prints
    // nothing.
    if (!memberName || !ArchiveReportMissingMember(memberName))
        return nullptr;
    return std::strpbrk(memberName, "\\/") ? "no such member (other members missing from its folder go unnamed)"
                                            : "no such member";
}

}  // namespace

bool CSound::failLoad(const char* what)
{
    // Prints only when given a line, then drops the member and the buffer. With no buffer every
    // play request returns false, while the memory stays held until DeInit or another CreateMem.
    if (what)
        std::printf("CSound, %s: %s\n", name, what);
    closeFile();
    releaseBuffer();
    return false;
}

void CSound::DeInit()
{
    closeFile();
    Stop();
    // Release comes after Stop and before the memory goes back, because a shared buffer reads that
    // memory.
    releaseBuffer();
    if (ownsMemory)
        StoreReturn{memorySize}(memory);
    memory = nullptr;
    ownsMemory = false;
    memorySize = 0;
    recountHeld();
    Format(nullptr, false);
    if (event)
        s_CloseHandle(event);
    event = 0;
    streaming = false;
    draining = false;
    playState = kIdle;
}

// ---- loading ----

bool CSound::Open(const char* memberName)
{
    closeFile();
    if (!memberName)
        return false;
    // The name is copied even when too long, so Name() holds the cut form while no lookup uses it.
    std::snprintf(name, sizeof name, "%s", memberName);
    if (std::strlen(memberName) >= sizeof name)
        return false;  // the name would not fit: no member is looked up under a cut name
    file = bin_open(memberName);
    return file >= 0;
}

bool CSound::ParseWaveResource()
{
    // Clearing the format first means a rejected member leaves none, and CreateBuff then refuses
    // to make a buffer.
    Format(nullptr, false);
    int channels = 0, rate = 0, bits = 0;
    if (!bin_sound_stat(file, &channels, &rate, &bits) || (channels != 1 && channels != 2) ||
        bits != 16 || rate < int(kDSMinFrequency) || rate > int(kDSMaxFrequency)) {
        std::printf("CSound, %s: not 16-bit mono or stereo PCM at a playable rate (%d, %d, %d)\n",
                    name, channels, rate, bits);
        return false;
    }
    Format(newFormat(uint16_t(channels), uint32_t(rate)), true);
    // Whole frames only: a stray byte at the end is not played.
    dataLength = bin_size(file) & ~int32_t(2 * channels - 1);
    readPosition = 0;
    if (dataLength <= 0) {
        std::printf("CSound, %s: no samples\n", name);
        return false;
    }
    return true;
}

bool CSound::readWholeMember(uint32_t copies)
{
    if (dataLength <= 0 || uint32_t(dataLength) > kDSMaxBufferBytes)
        return failLoad("no samples, or too long to hold in memory");
    // This sound's current share is left out because the load replaces it; copies adds a second
    // copy for a buffer of its own.
    if (heldSampleBytes - heldBytes + uint64_t(dataLength) * copies > kHeldSampleBytesMost) {
        char line[96];
        std::snprintf(line, sizeof line,
                      "the samples held would pass %u MiB; it and the others that do not fit are not loaded",
                      unsigned(kHeldSampleBytesMost >> 20));
        // Only the first refusal since memory was last given back prints; later refusals fail with
        // no line.
        const bool say = !noRoomSaid;
        noRoomSaid = true;
        return failLoad(say ? line : nullptr);
    }
    if (!CreateMem(uint32_t(dataLength)))
        return failLoad("out of memory");
    const int got = bin_read(file, memory, dataLength);
    // Closed whether or not the read was short: a sample plays from memory and no longer needs the
    // member.
    closeFile();
    return got == dataLength || failLoad("short member");
}

bool CSound::LoadFile(const char* memberName)
{
    haltForReload();
    if (!Open(memberName))
        return failLoad(missingMemberLine(memberName));
    if (!ParseWaveResource())
        return failLoad(nullptr);  // ParseWaveResource said why
    return readWholeMember(1);  // played from its memory
}

bool CSound::Load(const char* memberName)
{
    if (!LoadFile(memberName))
        return false;
    return LoadSoundBuffer(true) || failLoad("no mixer buffer");
}

bool CSound::LoadPCM(const char* memberName)
{
    haltForReload();
    if (!Open(memberName))
        return failLoad(missingMemberLine(memberName));
    // Raw members get no format from the index, so they are given 16-bit mono at kPCMRate.
    Format(newFormat(1, kPCMRate), true);
    readPosition = 0;
    dataLength = bin_size(file) & ~int32_t(1);
    if (!readWholeMember(2))  // and a mixer buffer of its own
        return false;
    return LoadSoundBuffer(false) || failLoad("no mixer buffer");
}

bool CSound::LoadSoundBuffer(bool share)
{
    if (!CreateBuff(uint32_t(dataLength), share))
        return false;
    // Both cursors restart at 0, then StreamData passes over the whole buffer. For a shared buffer
    // the bytes are already in place and only the cursors move; otherwise they are copied from
    // memory.
    WriteCursor = 0;
    memoryCursor = 0;
    return StreamData(int(buffersize));
}

void CSound::Format(WAVEFORMATEX* f, bool own)
{
    if (ownsFormat)
        delete format;
    format = f;
    ownsFormat = own;
}

bool CSound::CreateMem(uint32_t bytes)
{
    // The same size keeps the memory with its old bytes, and callers overwrite what they use.
    if (memory && memorySize == bytes)
        return true;
    // A buffer playing from the old memory must not outlive it.
    if (buffer && reinterpret_cast<const uint8_t*>(buffer->Memory()) == memory)
        releaseBuffer();
    if (ownsMemory)
        StoreReturn{memorySize}(memory);
    // Null on failure; new memory is zeroed so any part not read plays as silence.
    memory = static_cast<uint8_t*>(TakeStore(bytes, std::nothrow));
    if (memory)
        std::memset(memory, 0, bytes);
    ownsMemory = memory != nullptr;
    memorySize = memory ? bytes : 0;
    recountHeld();
    return memory != nullptr;
}

bool CSound::CreateBuff(uint32_t bytes, bool share)
{
    if (buffer && buffersize == bytes) {
        // Same size: the buffer stays, and takes the new member's format.
        if (format) {
            buffer->SetFormat(format);
            buffer->SetFrequency(format->nSamplesPerSec);
        }
        return true;
    }
    if (!format)
        return false;
    releaseBuffer();
    // When shared, the buffer plays straight from memory; otherwise it holds its own bytes, which
    // StreamData fills.
    buffer = DFSound::CreateBuffer(format, bytes, share ? memory : nullptr);
    buffersize = buffer ? bytes : 0;
    recountHeld();
    return buffer != nullptr;
}

// ---- playing ----

bool CSound::Play()
{
    if (MasterPaused || !buffer)
        return false;
    // Set before the play call and left at kStarted after a one-shot ends; Pause and Resume go by
    // it.
    playState = kStarted;
    result = buffer->Play(0, 0, 0);
    return result == kDSOk;
}

bool CSound::PlayLooped(int extra)
{
    if (MasterPaused || !buffer)
        return false;
    playState = kStarted;
    result = buffer->Play(0, 0, uint32_t(extra) | kDSPlayLoop);
    return result == kDSOk;
}

bool CSound::Rewind()
{
    if (!buffer)
        return false;
    // Counted on every call, including those from PlayFromStart and StreamItAll_Head.
    ++rewindCount;
    buffer->SetCurrentPosition(0);
    return true;
}

bool CSound::PlayFromStart()
{
    if (!Rewind())
        return false;
    Volume(0);
    return Play();
}

bool CSound::PlayLoopedFromStart()
{
    if (!Rewind())
        return false;
    Volume(0);
    return PlayLooped(0);
}

void CSound::Stop()
{
    if (buffer)
        buffer->Stop();
}

void CSound::Kill()
{
    closeFile();
    playState = kIdle;
    // killed makes IsFinished true and ends the stream at the next callout; StreamMusic clears it.
    killed = true;
    draining = false;
    Stop();
}

void CSound::Pause()
{
    if (!buffer || playState != kStarted)
        return;
    uint32_t status = 0;
    buffer->GetStatus(&status);
    // Bit 1 is checked last and wins, giving kPausedLooped. A status with neither bit, as for a
    // one-shot that has ended, leaves kStarted, so Resume does nothing.
    if (status & 1)
        playState = kPausedOnce;
    if (status & 2)
        playState = kPausedLooped;
    // Kept so Resume carries over a stream's await-fill wait.
    pausedFlags = buffer->PlayFlags();
    Stop();
}

void CSound::Resume()
{
    // Nothing rewinds here, so play goes on from where Pause stopped it; kIdle and kStarted do
    // nothing.
    if (playState == kPausedOnce)
        Play();
    else if (playState == kPausedLooped)
        PlayLooped(int(pausedFlags & kDSPlayAwaitFill));  // a stream still waiting for its first fill waits on
}

void CSound::Volume(int n)
{
    if (!buffer)
        return;
    n = n < 0 ? 0 : n > 100 ? 100 : n;  // never louder than the recording
    // Units are hundredths of a decibel: 6 sets -600, and 25 to 100 set -10000, which is silent.
    buffer->SetVolume(n < 25 ? -100 * n : -10000);
}

int CSound::GetVolume() const
{
    if (!buffer)
        return 0;
    int32_t v = 0;
    buffer->GetVolume(&v);
    // -600 reads back as 6; -10000 gives 100, which is clamped to 25.
    v /= -100;
    return v < 0 ? 0 : v > 25 ? 25 : v;
}

void CSound::PanLeft()
{
    if (buffer)
        buffer->SetPan(int(kDSPanLeft));
}

void CSound::PanRight()
{
    if (buffer)
        buffer->SetPan(int(kDSPanRight));
}

void CSound::Speed(int f)
{
    if (buffer && f > 0)
        result = buffer->SetFrequency(uint32_t(f));
}

bool CSound::IsGoing()
{
    if (!buffer)
        return false;
    uint32_t status = 0;
    result = buffer->GetStatus(&status);
    return (status & 1) != 0;
}

uint32_t CSound::PlayPosition() const
{
    uint32_t play = 0;
    if (buffer)
        buffer->GetCurrentPosition(&play, nullptr);
    return play;
}

bool CSound::IsFinished() const
{
    if (killed)
        return true;
    if (loopMember)
        return false;
    // A looping member is never finished. Otherwise the sound is finished once no stream runs and
    // the read position has reached the data length.
    return !streaming && readPosition >= dataLength;
}

// ---- notification ----

bool CSound::MakeNotifier()
{
    if (!buffer)
        return false;
    if (!event) {
        event = s_CreateEvent(nullptr, 0, 0, nullptr);
        if (!event)
            return false;
    }
    // Positions are set once per buffer; releaseBuffer clears notifyBuffer so a new buffer gets
    // them.
    if (notifyBuffer == buffer)
        return true;
    notifyBuffer = buffer;
    // Signals 2000 bytes before the end: a 2000-byte buffer signals at offset 0, while one under
    // 2000 bytes gets no notification.
    const _DSBPOSITIONNOTIFY position = {buffersize < 2000 ? kDSNoNotification : buffersize - 2000,
                                         event};
    result = notifyBuffer->SetNotificationPositions(1, &position);
    return result == kDSOk;
}

// ---- streaming ----

bool CSound::StreamMusic(const char* memberName, bool loop)
{
    haltForReload();
    killed = false;
    loopMember = loop;
    if (!Open(memberName))
        return failLoad(missingMemberLine(memberName));
    if (!ParseWaveResource())
        return failLoad(nullptr);
    readPosition = 0;
    // Memory and buffer are separate 64 KB blocks; each piece is read into memory and then copied
    // into the buffer.
    if (!CreateMem(kStreamBytes) || !CreateBuff(kStreamBytes, false))
        return failLoad("no stream buffer");
    streaming = true;
    StreamItAll_Head();
    buffer->SetCallback(FuncChannelCallback, this);
    return true;
}

void CSound::StreamItAll_Head()
{
    // streamHalf names the half to refill next; half 0 is queued here, so it starts at 1.
    streamHalf = 1;
    WriteCursor = 0;
    memoryCursor = 0;
    endOfMember = false;
    draining = false;
    emptyReads = 0;
    Rewind();
    MoreData(0, int(kStreamHalf));
    // Looped, and not mixed until the first piece is in the buffer.
    PlayLooped(int(kDSPlayAwaitFill));
}

void CSound::FuncChannelCallback(void* sound)
{
    static_cast<CSound*>(sound)->ChannelCallback();
}

void CSound::ChannelCallback()
{
    if (streaming)
        StreamItAll_Callout();
}

void CSound::MoreData(int offset, int bytes)
{
    if (bytes <= 0 || offset < 0 || uint32_t(offset) + uint32_t(bytes) > memorySize)
        return;
    if (streaming) {
        // A stream only queues the piece: issueRead starts it now or at a later mix, and
        // pieceArrived finishes it.
        pieceOffset = uint32_t(offset);
        pieceBytes = uint32_t(bytes);
        pieceFilled = 0;
        readPending = true;
        readIssued = false;
        issueRead();
        return;
    }
    int got = bin_read(file, memory + offset, bytes);
    if (got < 0)
        got = 0;
    if (got < bytes)
        std::memset(memory + offset + got, 0, size_t(bytes - got));
    if (got == 0) {
        // At the end a looping member is sought back and its read position restarts at 0;
        // otherwise the member is closed.
        if (loopMember) {
            bin_lseek(file, 0, 1);
            readPosition = 0;
        } else {
            closeFile();
        }
    }
    readPosition += got;
}

void CSound::issueRead()
{
    // One asynchronous read at a time in the archive: starting ours while
    // another stream's is outstanding would abandon it, so wait for the next mix.
    if (file < 0 || !bin_read_async_done(file))
        return;
    // Reads into the part of the piece still unfilled, so a looping refill continues where the
    // short read stopped.
    const int n = bin_read_async(file, memory + pieceOffset + pieceFilled,
                                 int(pieceBytes - pieceFilled));
    lastReadCount = n < 0 ? 0 : n;  // a read that cannot start ends the member
    readIssued = true;
}

void CSound::pieceArrived()
{
    // A member that gives nothing twice in a row, at its end and again from its start, is taken as
    // empty and not looped further.
    emptyReads = lastReadCount ? 0 : emptyReads + 1;
    readPosition += lastReadCount;
    pieceFilled += uint32_t(lastReadCount);
    readIssued = false;
    if (pieceFilled < pieceBytes) {
        // A looping stream fills the rest of the piece from the member's
        // start (unless the member gives nothing even from there).
        if (loopMember && emptyReads < 2) {
            bin_lseek(file, 0, 1);
            readPosition = 0;
            issueRead();
            return;
        }
        std::memset(memory + pieceOffset + pieceFilled, 0, pieceBytes - pieceFilled);
        endOfMember = true;
    }
    // The whole piece goes to the buffer, silence included, and ClearAwaitFill lets the mixer
    // begin playing it.
    StreamData(int(pieceBytes));
    if (buffer)
        buffer->ClearAwaitFill();
    readPending = false;
    if (endOfMember) {
        // Play on up to the member's last byte; silence follows it in the piece.
        const uint32_t end = pieceOffset + pieceFilled;
        lastPlayPosition = PlayPosition();
        // Memory offsets equal buffer offsets, because both cursors start at 0 and advance
        // together over 64 KB. The mask wraps the distance: a piece at 0 holding 500 bytes with
        // play at 60000 leaves (500 - 60000) & 65535 = 6036 bytes.
        drainBytes = int64_t((end - lastPlayPosition) & (kStreamBytes - 1));
        draining = true;
    }
}

void CSound::finishStream()
{
    closeFile();
    Stop();
    streaming = false;
    draining = false;
}

void CSound::StreamItAll_Callout()
{
    if (killed) {
        finishStream();
        return;
    }
    if (readPending) {
        // A read deferred while another stream's read was outstanding is retried here.
        if (!readIssued)
            issueRead();
        if (!readIssued || !bin_read_async_done(file))
            return;
        pieceArrived();
        // A looping stream may have started a second read to fill the piece from the member's
        // start.
        if (readPending)
            return;
    }
    const uint32_t p = PlayPosition();
    if (draining) {
        // Subtracts the bytes played since the last mix, wrapping at 64 KB, and stops once the
        // member's last byte has played.
        drainBytes -= int64_t((p - lastPlayPosition) & (kStreamBytes - 1));
        lastPlayPosition = p;
        if (drainBytes <= 0)
            finishStream();
        return;
    }
    // Half 0 is refilled once play is in half 1, and half 1 once play is back in half 0, so the
    // half being written is never the one playing.
    if (streamHalf == 0 && p >= kStreamHalf) {
        MoreData(0, int(kStreamHalf));
        streamHalf = 1;
    } else if (streamHalf == 1 && p < kStreamHalf) {
        MoreData(int(kStreamHalf), int(kStreamHalf));
        streamHalf = 0;
    }
}

bool CSound::StreamData(int bytes)
{
    if (!buffer || bytes < 0)
        return false;
    void* parts[2] = {nullptr, nullptr};
    uint32_t lengths[2] = {0, 0};
    result = buffer->Lock(WriteCursor, uint32_t(bytes), &parts[0], &lengths[0], &parts[1],
                          &lengths[1], 0);
    if (result != kDSOk)
        return false;
    for (int i = 0; i < 2; ++i) {
        if (!parts[i])
            continue;
        uint8_t* dest = static_cast<uint8_t*>(parts[i]);
        // Each part is compared with memory at memoryCursor: an equal pointer means a shared
        // buffer, and anything else is copied.
        if (dest == memory + memoryCursor) {
            // The buffer plays from this memory: the bytes are already in place.
            memoryCursor = memorySize ? (memoryCursor + lengths[i]) % memorySize : 0;
        } else {
            ReadCopyLooped(dest, int(lengths[i]));
        }
        AdvanceWrite(int(lengths[i]));
    }
    buffer->Unlock(parts[0], lengths[0], parts[1], lengths[1]);
    return true;
}

void CSound::ReadCopyLooped(uint8_t* dest, int n)
{
    // Example: memorySize 2000, cursor 1500 and n 800 copy 500 bytes, wrap to 0, then copy 300.
    while (n > 0 && memorySize > 0) {
        const uint32_t chunk = uint32_t(n) < memorySize - memoryCursor ? uint32_t(n)
                                                                       : memorySize - memoryCursor;
        std::memmove(dest, memory + memoryCursor, chunk);
        dest += chunk;
        n -= int(chunk);
        memoryCursor += chunk;
        if (memoryCursor >= memorySize)
            memoryCursor = 0;
    }
}

void CSound::AdvanceWrite(int n)
{
    WriteCursor += uint32_t(n);
    // With a 65536-byte buffer, 49152 + 32768 = 81920 becomes 16384.
    if (buffersize && WriteCursor >= buffersize)
        WriteCursor -= buffersize;
}

void csoundResetToPowerOn()
{
    MasterPaused = 0;
}
