// The MPEG streaming player stand-in over FFmpeg (see mpeg.h).
//
// Two sides share the Player below and never run at the same time:
// - the caller (the front end's streaming loop) fills the read ring, hands
//   stream bytes to the decoder's input, shows fields and feeds the SPU2;
// - the decoder thread demultiplexes and decodes the stream from that input
//   and fills the picture queue and the sound queue.
// runDecoderTurn() hands control to the decoder and waits until it gives it
// back (yieldToCaller), so every field of Player is touched by one side at a
// time and the mutex hand-over orders their accesses.
#include "mpeg.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

extern "C" {
#include <libavutil/channel_layout.h>
}

#include "cd.h"
#include "gs.h"
#include "gs_internal.h"
#include "host.h"
#include "iop.h"
#include "movie_libraries.h"
#include "spu2.h"

namespace {

// The movie libraries, from the first clip on.
const MovieLibraries* ff = nullptr;

constexpr int kReadRingBytes = 4 * 65536;
constexpr int kDecoderInputBytes = 65536;
// Decoded pictures kept before they are shown: more than a second of
// pictures, since a program stream may carry its sound that far behind.
constexpr int kPictureQueue = 32;
// Pictures decoded before the display may start.
constexpr int kPicturesBeforeDisplay = 4;
constexpr int kPicturePixels = kPictureWidth * kPictureHeight;
// Decoded sound waiting for the SPU2 ring: one second of stereo pairs.
constexpr int kSoundQueuePairs = 48000;
// Sound decoded before the display may start.
constexpr int kSoundStartPairs = 9600;
constexpr int kSoundRate = 48000;
constexpr int kBlockBytes = 1024;
constexpr int kBlockPairs = 256;
constexpr int kSoundRingBytes = 32 * kBlockBytes;
constexpr int kVolumeUnity = 0x3FFF;
constexpr double kFieldSeconds = 1001.0 / 60000.0;
constexpr int kIoBufferBytes = 32768;
// A clip's pictures are decoded and queued in memory, so their size and the
// stream read between two of them are bounded, far above any television
// clip (720 x 576 at most, a picture within 224 KiB): without these a clip
// of a few MB could take gigabytes.
constexpr int kMostPictureWidth = 1024, kMostPictureHeight = 768;
constexpr int kMostPicturePixels = kMostPictureWidth * kMostPictureHeight;
constexpr int64_t kMostBytesBetweenPictures = 8 << 20;

// What the decoder waits for when it gives the turn back: nothing (it has
// decoded a picture), more of the stream, room in its output, or the next
// field (it decodes at most one picture a field, as the console's decoder
// keeps pace with the display).
enum class Wait { Nothing, Input, Output, Field };

struct Player {
    bool setUp = false;
    std::string path;

    // Read ring (caller side).
    std::vector<uint8_t> ring;
    int ringPut = 0;
    int ringCount = 0;

    // Stream bytes handed to the decoder, not yet read by its demuxer.
    std::vector<uint8_t> input;
    int inputHead = 0;
    int inputCount = 0;
    bool inputComplete = false;
    int64_t readSincePicture = 0;  // stream bytes the decoder took since its last picture

    // Decoded pictures (references to the decoder's frames), oldest at
    // pictureHead; scaled into `shown` (640 x 448 RGBA) when their turn comes.
    AVFrame* pictures[kPictureQueue] = {};
    int pictureHead = 0;
    int pictureCount = 0;
    std::vector<uint32_t> shown;
    SwsContext* scaler = nullptr;
    double pictureSeconds = 0.04;

    // Decoded sound, interleaved left/right, oldest at soundHead.
    std::vector<int16_t> sound;
    int soundHead = 0;
    int soundPairs = 0;

    // The decoder thread and the turn hand-over.
    std::thread thread;
    std::mutex mutex;
    std::condition_variable turn;
    bool threadStarted = false;
    bool decoderTurn = false;
    bool decoderDone = false;
    bool abort = false;
    bool failed = false;
    Wait waiting = Wait::Nothing;

    // Display.
    bool pictureThisField = false;  // a picture was decoded since the last field
    bool displayStarted = false;
    double displayTime = 0;
    double nextPictureTime = 0;
    int32_t picturesShown = 0;
    int32_t fieldsShown = 0;

    // The SPU2 ring of the movie's sound.
    IopAddress soundRing = 0;
    int soundWrite = 0;          // byte offset of the next block
    int lastPlayOffset = 0;
    int64_t bytesWritten = 0;    // into the ring, silence included
    int64_t bytesPlayed = 0;
    int64_t soundEnd = 0;        // bytesWritten when the last decoded pair went in
};

// Never destroyed: the decoder thread may still wait on it when the program
// ends during a clip (TAK_PASSES, the window closed).
Player& player()
{
    static Player* p = new Player();
    return *p;
}

// ---- Turns ------------------------------------------------------------------------

// Caller: lets the decoder run until it yields or finishes.
void runDecoderTurn()
{
    Player& p = player();
    if (!p.threadStarted || p.decoderDone)
        return;
    std::unique_lock<std::mutex> lock(p.mutex);
    p.decoderTurn = true;
    p.turn.notify_all();
    p.turn.wait(lock, [&] { return !p.decoderTurn; });
}

// Decoder: gives the turn back and waits for the next one.
void yieldToCaller(Wait why)
{
    Player& p = player();
    std::unique_lock<std::mutex> lock(p.mutex);
    p.waiting = why;
    p.decoderTurn = false;
    p.turn.notify_all();
    p.turn.wait(lock, [&] { return p.decoderTurn; });
    p.waiting = Wait::Nothing;
}

void fail(const char* what)
{
    Player& p = player();
    if (!p.failed && !p.abort)
        std::printf("MPEG player, %s: %s\n", what, p.path.c_str());
    p.failed = true;
}

// ---- Decoder side ---------------------------------------------------------------------

int readInput(void*, uint8_t* buffer, int size)
{
    Player& p = player();
    for (;;) {
        if (p.abort)
            return AVERROR_EXIT;
        if (p.readSincePicture >= kMostBytesBetweenPictures) {
            char why[48];
            std::snprintf(why, sizeof why, "no picture in %d MiB of the stream", int(kMostBytesBetweenPictures >> 20));
            fail(why);
            return AVERROR_EXIT;
        }
        if (p.inputCount > 0) {
            int n = std::min({size, p.inputCount, kDecoderInputBytes - p.inputHead});
            p.readSincePicture += n;
            std::memcpy(buffer, p.input.data() + p.inputHead, size_t(n));
            p.inputHead = (p.inputHead + n) % kDecoderInputBytes;
            p.inputCount -= n;
            return n;
        }
        if (p.inputComplete)
            return AVERROR_EOF;
        yieldToCaller(Wait::Input);
    }
}

double frameSeconds(const AVStream* stream, const AVCodecContext* codec)
{
    AVRational rate = stream->avg_frame_rate;
    if (rate.num <= 0 || rate.den <= 0)
        rate = stream->r_frame_rate;
    if (rate.num <= 0 || rate.den <= 0)
        rate = codec->framerate;
    double seconds = (rate.num > 0 && rate.den > 0) ? double(rate.den) / rate.num : 0.04;
    return std::clamp(seconds, 1.0 / 120, 0.2);
}

// The demuxer, decoders, scaler and resampler of one clip.
struct Decoder {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    int videoIndex = -1;
    int audioIndex = -1;
    SwrContext* resampler = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    std::vector<int16_t> converted;

    ~Decoder()
    {
        ff->swr_free(&resampler);
        ff->av_frame_free(&frame);
        ff->av_packet_free(&packet);
        ff->avcodec_free_context(&video);
        ff->avcodec_free_context(&audio);
        if (format) {
            AVIOContext* io = format->pb;
            ff->avformat_close_input(&format);
            if (io) {
                ff->av_freep(&io->buffer);
                ff->avio_context_free(&io);
            }
        }
    }

    AVCodecContext* openDecoder(int index)
    {
        const AVCodecParameters* parameters = format->streams[index]->codecpar;
        const AVCodec* codec = ff->avcodec_find_decoder(parameters->codec_id);
        if (!codec)
            return nullptr;
        AVCodecContext* context = ff->avcodec_alloc_context3(codec);
        if (!context)
            return nullptr;
        context->thread_count = 1;  // decoding stays deterministic
        context->max_pixels = kMostPicturePixels;  // a larger picture mid-stream is damage
        if (ff->avcodec_parameters_to_context(context, parameters) < 0 ||
            ff->avcodec_open2(context, codec, nullptr) < 0)
            ff->avcodec_free_context(&context);
        return context;
    }

    bool open()
    {
        Player& p = player();
        frame = ff->av_frame_alloc();
        packet = ff->av_packet_alloc();
        format = ff->avformat_alloc_context();
        auto* ioBuffer = static_cast<uint8_t*>(ff->av_malloc(kIoBufferBytes));
        AVIOContext* io =
            ioBuffer ? ff->avio_alloc_context(ioBuffer, kIoBufferBytes, 0, nullptr, readInput, nullptr, nullptr) : nullptr;
        if (!frame || !packet || !format || !io) {
            if (!io)
                ff->av_free(ioBuffer);
            fail("out of memory");
            return false;
        }
        format->pb = io;
        format->flags |= AVFMT_FLAG_CUSTOM_IO;
        format->probesize = 256 * 1024;
        format->max_analyze_duration = AV_TIME_BASE / 2;
        if (ff->avformat_open_input(&format, nullptr, ff->av_find_input_format("mpeg"), nullptr) < 0) {
            // avformat_open_input frees the context on failure, not the I/O.
            ff->av_freep(&io->buffer);
            ff->avio_context_free(&io);
            fail("not an MPEG program stream");
            return false;
        }
        if (ff->avformat_find_stream_info(format, nullptr) < 0) {
            fail("unreadable stream");
            return false;
        }
        videoIndex = ff->av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        const AVCodecParameters* pictures = videoIndex >= 0 ? format->streams[videoIndex]->codecpar : nullptr;
        if (pictures && int64_t(pictures->width) * pictures->height > kMostPicturePixels) {
            char why[64];
            std::snprintf(why, sizeof why, "pictures of more than %d x %d pixels", kMostPictureWidth, kMostPictureHeight);
            fail(why);
            return false;
        }
        if (videoIndex < 0 || !(video = openDecoder(videoIndex))) {
            fail("no picture stream it can decode");
            return false;
        }
        audioIndex = ff->av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        if (audioIndex >= 0 && !(audio = openDecoder(audioIndex)))
            audioIndex = -1;  // played without its sound
        isWithAudio = audioIndex >= 0 && p.soundRing != 0 ? 1 : 0;
        p.pictureSeconds = frameSeconds(format->streams[videoIndex], video);
        return !p.abort;
    }

    void storePicture(const AVFrame* f)
    {
        Player& p = player();
        p.readSincePicture = 0;
        if (f->width <= 0 || f->height <= 0) {
            fail("picture without size");
            return;
        }
        while (p.pictureThisField && !p.abort)
            yieldToCaller(Wait::Field);
        while (p.pictureCount == kPictureQueue && !p.abort)
            yieldToCaller(Wait::Output);
        if (p.abort)
            return;
        AVFrame* slot = p.pictures[(p.pictureHead + p.pictureCount) % kPictureQueue];
        if (!slot || ff->av_frame_ref(slot, f) < 0) {
            fail("out of memory");
            return;
        }
        ++p.pictureCount;
        ++videoDec.mpeg.frameCount;
        p.pictureThisField = true;
        yieldToCaller(Wait::Nothing);  // one picture a turn
    }

    void queueSound(const int16_t* pairs, int count)
    {
        Player& p = player();
        while (count > 0 && !p.abort) {
            int room = kSoundQueuePairs - p.soundPairs;
            if (room == 0) {
                yieldToCaller(Wait::Output);
                continue;
            }
            int tail = (p.soundHead + p.soundPairs) % kSoundQueuePairs;
            int n = std::min({count, room, kSoundQueuePairs - tail});
            std::memcpy(p.sound.data() + 2 * tail, pairs, size_t(n) * 4);
            p.soundPairs += n;
            pairs += 2 * n;
            count -= n;
        }
    }

    // Converts one decoded sound frame (null: what the resampler still holds).
    void storeSound(AVFrame* f)
    {
        if (!isWithAudio)
            return;
        if (f && !resampler) {
            AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
            if (f->sample_rate <= 0 ||
                ff->swr_alloc_set_opts2(&resampler, &stereo, AV_SAMPLE_FMT_S16, kSoundRate, &f->ch_layout,
                                    AVSampleFormat(f->format), f->sample_rate, 0, nullptr) < 0 ||
                ff->swr_init(resampler) < 0) {
                fail("sound format it cannot play");
                return;
            }
        }
        if (!resampler)
            return;
        int input = f ? f->nb_samples : 0;
        int most = ff->swr_get_out_samples(resampler, input);
        if (most <= 0)
            return;
        converted.resize(size_t(most) * 2);
        uint8_t* out[1] = {reinterpret_cast<uint8_t*>(converted.data())};
        int made = ff->swr_convert(resampler, out, most, f ? const_cast<const uint8_t**>(f->extended_data) : nullptr,
                               input);
        if (made < 0) {
            fail("sound it cannot convert");
            return;
        }
        queueSound(converted.data(), made);
    }

    // Sends one packet (null: end of stream) and takes every frame it gives.
    void decode(AVCodecContext* codec, const AVPacket* input)
    {
        Player& p = player();
        if (!codec || ff->avcodec_send_packet(codec, input) < 0) {
            if (codec && input)
                fail("damaged stream");
            return;
        }
        for (;;) {
            int r = ff->avcodec_receive_frame(codec, frame);
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
                return;
            if (r < 0) {
                fail("damaged stream");
                return;
            }
            if (codec == video)
                storePicture(frame);
            else
                storeSound(frame);
            ff->av_frame_unref(frame);
            if (p.abort || p.failed)
                return;
        }
    }

    void run()
    {
        Player& p = player();
        if (!open())
            return;
        while (!p.abort && !p.failed) {
            int r = ff->av_read_frame(format, packet);
            if (r < 0) {
                if (r != AVERROR_EOF && !p.abort)
                    fail("damaged stream");
                break;
            }
            if (packet->stream_index == videoIndex)
                decode(video, packet);
            else if (packet->stream_index == audioIndex)
                decode(audio, packet);
            ff->av_packet_unref(packet);
        }
        if (p.abort || p.failed)
            return;
        decode(video, nullptr);
        decode(audio, nullptr);
        storeSound(nullptr);
    }
};

void decoderThread()
{
    Player& p = player();
    hostAddPrintingThread();  // its "MPEG player, ..." lines
    {
        std::unique_lock<std::mutex> lock(p.mutex);
        p.turn.wait(lock, [&] { return p.decoderTurn; });
    }
    {
        Decoder decoder;
        decoder.run();
    }
    hostRemovePrintingThread();
    std::unique_lock<std::mutex> lock(p.mutex);
    p.decoderDone = true;
    p.decoderTurn = false;
    p.turn.notify_all();
}

// ---- Caller side ------------------------------------------------------------------------

void setInputVolume(int volume)
{
    sceSdRemote(1, kSdRemoteSetParam, kSdParamInputVolumeLeft, volume);
    sceSdRemote(1, kSdRemoteSetParam, kSdParamInputVolumeRight, volume);
}

// Sound the SPU2 has played since the last look.
void countPlayedSound()
{
    Player& p = player();
    if (!audioDec.playing)
        return;
    int offset = (sceSdRemote(1, kSdRemoteBlockTransStatus, 0, 0) & 0xFFFFFF) - p.soundRing;
    if (offset < 0 || offset >= kSoundRingBytes)
        return;
    p.bytesPlayed += (offset - p.lastPlayOffset + kSoundRingBytes) % kSoundRingBytes;
    p.lastPlayOffset = offset;
}

bool soundDrained()
{
    Player& p = player();
    return !isWithAudio || !audioDec.playing || (p.soundPairs == 0 && p.bytesPlayed >= p.soundEnd);
}

bool decoderStalled()
{
    Player& p = player();
    return p.decoderDone || p.waiting == Wait::Output;
}

// Scales the oldest decoded picture into the shown picture.
bool scaleOldestPicture()
{
    Player& p = player();
    AVFrame* f = p.pictures[p.pictureHead];
    p.scaler = ff->sws_getCachedContext(p.scaler, f->width, f->height, AVPixelFormat(f->format), kPictureWidth,
                                    kPictureHeight, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (p.scaler) {
        uint8_t* planes[1] = {reinterpret_cast<uint8_t*>(p.shown.data())};
        int strides[1] = {kPictureWidth * 4};
        ff->sws_scale(p.scaler, f->data, f->linesize, 0, f->height, planes, strides);
    }
    ff->av_frame_unref(f);
    p.pictureHead = (p.pictureHead + 1) % kPictureQueue;
    --p.pictureCount;
    return p.scaler != nullptr;
}

// One field: once the display has started, the next picture when its time
// has come; before, the picture stays as it was.
void showField()
{
    Player& p = player();
    p.pictureThisField = false;
    if (!p.displayStarted) {
        gsShowMovieField(nullptr);
        return;
    }
    if (p.pictureCount > 0 && p.nextPictureTime <= p.displayTime + 1e-9) {
        if (!scaleOldestPicture()) {
            fail("picture format it cannot show");
            return;
        }
        ++p.picturesShown;
        p.nextPictureTime += p.pictureSeconds;
    }
    // A late picture starts its time when it is shown, so none is skipped.
    if (p.nextPictureTime < p.displayTime)
        p.nextPictureTime = p.displayTime;
    p.displayTime += kFieldSeconds;
    ++p.fieldsShown;
    gsShowMovieField(p.picturesShown > 0 ? p.shown.data() : nullptr);
}

void releaseSoundRing()
{
    Player& p = player();
    if (p.soundRing)
        sceSifFreeIopHeap(p.soundRing);
    p.soundRing = 0;
}

}  // namespace

int initAll(const char* path)
{
    termAll();
    Player& p = player();
    p.setUp = true;
    p.path = path ? path : "";
    const char* why = "";
    if (!(ff = movieLibraries(&why))) {
        std::printf("MPEG player, the movie libraries cannot be loaded (%s): %s\n", why, p.path.c_str());
        p.failed = true;
        return 1;
    }
    p.ring.assign(kReadRingBytes, 0);
    p.input.assign(kDecoderInputBytes, 0);
    for (AVFrame*& picture : p.pictures)
        picture = ff->av_frame_alloc();
    p.shown.assign(kPicturePixels, 0xFF000000u);
    p.sound.assign(size_t(kSoundQueuePairs) * 2, 0);
    p.soundRing = sceSifAllocIopHeap(kSoundRingBytes);
    if (!p.soundRing)
        std::printf("MPEG player, no IOP memory for sound: %s\n", p.path.c_str());

    readBuf = ReadBuf{p.ring.data(), kReadRingBytes};
    voBuf = VoBuf{kPictureQueue};
    audioDec = AudioDec{0};
    videoDec = VideoDec{};
    isWithAudio = 0;
    ff->av_log_set_level(AV_LOG_QUIET);

    infile = StrFile{-1, 0};
    int fd = sceOpen(path, SCE_RDONLY);
    int size = fd >= 0 ? sceLseek(fd, 0, SCE_SEEK_END) : -1;
    if (fd < 0 || size < 0 || sceLseek(fd, 0, SCE_SEEK_SET) != 0) {
        if (fd >= 0)
            sceClose(fd);
        std::printf("MPEG player, unable to open %s%s\n", p.path.c_str(), cdOpenRefusal(fd).c_str());
        p.failed = true;
        return 1;
    }
    infile = StrFile{fd, size};
    // A system that lets no thread start (a limit on the user's processes, a
    // sandbox that refuses them) costs the clip, not the program.
    try {
        p.thread = std::thread(decoderThread);
    } catch (const std::system_error& refused) {
        sceClose(fd);
        infile = StrFile{-1, 0};
        std::printf("MPEG player, the decoder cannot be started (%s): %s\n", std::strerror(refused.code().value()),
                    p.path.c_str());
        p.failed = true;
        return 1;
    }
    p.threadStarted = true;
    return 1;
}

void termAll()
{
    Player& p = player();
    if (p.threadStarted) {
        p.abort = true;
        while (!p.decoderDone)
            runDecoderTurn();
        p.thread.join();
    }
    if (audioDec.playing)
        audioDecReset(&audioDec);
    releaseSoundRing();
    if (infile.fd >= 0)
        sceClose(infile.fd);
    // Give the buffers' memory back: the player is absent between clips.
    if (ff) {
        for (AVFrame*& picture : p.pictures)
            ff->av_frame_free(&picture);
        ff->sws_freeContext(p.scaler);
    }
    p.~Player();
    new (&p) Player();
    infile = StrFile{-1, 0};
    readBuf = ReadBuf{nullptr, 0};
    voBuf = VoBuf{0};
    audioDec = AudioDec{0};
    isWithAudio = 0;
}

int videoDecGetState(VideoDec*)
{
    Player& p = player();
    if (!p.setUp)
        return kVideoDecIdle;
    if (p.failed || p.abort || (p.decoderDone && p.pictureCount == 0 && soundDrained() && p.inputComplete))
        return kVideoDecFinished;
    return kVideoDecRunning;
}

void videoDecAbort(VideoDec*)
{
    player().abort = true;
}

int videoDecFlush(VideoDec*)
{
    player().inputComplete = true;
    return 1;
}

int videoDecIsFlushed(VideoDec*)
{
    Player& p = player();
    if (!p.setUp || p.failed || p.abort)
        return 1;
    return p.inputComplete && p.decoderDone && p.pictureCount == 0 && soundDrained() ? 1 : 0;
}

int readBufBeginPut(ReadBuf*, uint8_t** where)
{
    Player& p = player();
    if (!p.setUp || p.ring.empty()) {
        *where = nullptr;
        return 0;
    }
    *where = p.ring.data() + p.ringPut;
    return std::min(kReadRingBytes - p.ringCount, kReadRingBytes - p.ringPut);
}

void readBufEndPut(ReadBuf* rb, int n)
{
    Player& p = player();
    uint8_t* where = nullptr;
    n = std::clamp(n, 0, readBufBeginPut(rb, &where));
    p.ringPut = (p.ringPut + n) % kReadRingBytes;
    p.ringCount += n;
}

int readBufBeginGet(ReadBuf*, uint8_t** where)
{
    Player& p = player();
    if (!p.setUp || p.ring.empty()) {
        *where = nullptr;
        return 0;
    }
    int get = (p.ringPut - p.ringCount + kReadRingBytes) % kReadRingBytes;
    *where = p.ring.data() + get;
    return std::min(p.ringCount, kReadRingBytes - get);
}

void readBufEndGet(ReadBuf* rb, int n)
{
    uint8_t* where = nullptr;
    player().ringCount -= std::clamp(n, 0, readBufBeginGet(rb, &where));
}

int strFileRead(StrFile* file, uint8_t* p, int n)
{
    if (!file || file->fd < 0 || !p || n <= 0)
        return 0;
    int got = sceRead(file->fd, p, n);
    return got > 0 ? got : 0;
}

int sceMpegDemuxPssRing(VideoDec*, uint8_t* at, int n, uint8_t* start, int size)
{
    Player& p = player();
    if (!p.setUp || !at || !start || at < start || n <= 0 || size <= 0 || at >= start + size)
        return 0;
    int taken = 0;
    n = int(std::min<ptrdiff_t>(n, start + size - at));
    while (taken < n && p.inputCount < kDecoderInputBytes) {
        int tail = (p.inputHead + p.inputCount) % kDecoderInputBytes;
        int chunk = std::min({n - taken, kDecoderInputBytes - p.inputCount, kDecoderInputBytes - tail});
        std::memcpy(p.input.data() + tail, at + taken, size_t(chunk));
        p.inputCount += chunk;
        taken += chunk;
    }
    return taken;
}

void switchThread()
{
    Player& p = player();
    if (!p.setUp)
        return;
    runDecoderTurn();
    // Once the whole stream is handed over, the display starts as soon as the
    // decoder waits for it (also for a clip too short to fill the output).
    if (!p.displayStarted && p.inputComplete && decoderStalled() && !p.failed && !p.abort &&
        p.pictureCount > 0) {
        startDisplay(1);
        if (isWithAudio)
            audioDecStart(&audioDec);
    }
    // Headless, a field passes whenever the decoder cannot go on without one;
    // in a window also when the clock says so.
    const bool due = decoderStalled() || p.waiting == Wait::Field || gsFieldDue();
    if (due && !(p.failed || p.abort))
        showField();
}

void proceedAudio()
{
    Player& p = player();
    if (!p.setUp || !isWithAudio || !p.soundRing)
        return;
    countPlayedSound();
    // Keep one block between the writer and the block being played.
    if (p.bytesPlayed > p.bytesWritten) {
        // Played past what was written: start again at the play position.
        int64_t behind = (p.bytesPlayed - p.bytesWritten + kBlockBytes - 1) / kBlockBytes * kBlockBytes;
        p.bytesWritten += behind;
        p.soundWrite = int((p.soundWrite + behind) % kSoundRingBytes);
    }
    int16_t block[kBlockPairs * 2];
    while (kSoundRingBytes - kBlockBytes - (p.bytesWritten - p.bytesPlayed) >= kBlockBytes) {
        int pairs = std::min(p.soundPairs, kBlockPairs);
        // A part block (or silence) goes in only at the end of the stream,
        // or when the SPU2 would otherwise play old sound again.
        bool underrun = audioDec.playing && p.bytesWritten - p.bytesPlayed < kBlockBytes;
        if (pairs < kBlockPairs && !p.decoderDone && !underrun)
            break;
        std::memset(block, 0, sizeof block);
        for (int i = 0; i < pairs; ++i) {
            block[i] = p.sound[2 * size_t(p.soundHead)];
            block[kBlockPairs + i] = p.sound[2 * size_t(p.soundHead) + 1];
            p.soundHead = (p.soundHead + 1) % kSoundQueuePairs;
        }
        p.soundPairs -= pairs;
        sceSifDmaData transfer{block, p.soundRing + p.soundWrite, kBlockBytes, 0};
        unsigned int id = sceSifSetDma(&transfer, 1);
        while (id && sceSifDmaStat(id) >= 0) {
        }
        p.soundWrite = (p.soundWrite + kBlockBytes) % kSoundRingBytes;
        p.bytesWritten += kBlockBytes;
        if (pairs > 0)
            p.soundEnd = p.bytesWritten - (kBlockPairs - pairs) * 4;
    }
}

int voBufIsFull(VoBuf*)
{
    Player& p = player();
    return p.setUp && (p.pictureCount >= kPicturesBeforeDisplay || decoderStalled()) ? 1 : 0;
}

int isAudioOK()
{
    Player& p = player();
    if (!isWithAudio)
        return 1;
    int64_t queued = p.soundPairs + (p.bytesWritten - p.bytesPlayed) / 4;
    return queued >= kSoundStartPairs || decoderStalled() ? 1 : 0;
}

void startDisplay(int)
{
    Player& p = player();
    if (!p.setUp)
        return;
    p.displayStarted = true;
    p.displayTime = 0;
    p.nextPictureTime = 0;
}

void endDisplay()
{
    player().displayStarted = false;
}

void audioDecStart(AudioDec* ad)
{
    Player& p = player();
    if (!p.setUp || !p.soundRing || !ad || ad->playing)
        return;
    setInputVolume(kVolumeUnity);
    sceSdRemote(1, kSdRemoteBlockTrans, 0, kSdBlockLoopWrite, p.soundRing, kSoundRingBytes, p.soundRing);
    ad->playing = 1;
    p.lastPlayOffset = 0;
    p.bytesPlayed = 0;
}

void audioDecReset(AudioDec* ad)
{
    Player& p = player();
    if (!ad || !ad->playing)
        return;
    sceSdRemote(1, kSdRemoteBlockTrans, 0, kSdBlockStop, 0, 0, 0);
    setInputVolume(0);
    ad->playing = 0;
    p.soundHead = p.soundPairs = 0;
    p.soundWrite = 0;
    p.lastPlayOffset = 0;
    p.bytesWritten = p.bytesPlayed = p.soundEnd = 0;
}

int32_t hostMpegPicturesShown() { return player().picturesShown; }
int32_t hostMpegFieldsShown() { return player().fieldsShown; }
