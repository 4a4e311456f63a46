/*
 * Encodes a short test clip entirely in memory with FFmpeg: MPEG-2 video, plus a mono MP2 sound
 * track when a tone is requested, muxed by the "vob" MPEG program stream muxer. makeClip sets up
 * the muxer and encoders and installs a write callback that appends every muxed byte to
 * Encoding::bytes. It then encodes sound and pictures in step, flushes both encoders and writes
 * the trailer. Encoding owns the FFmpeg objects so they are released when check throws. Pictures
 * come from recipe.pixel or movingBars, and fillPicture converts them from RGB to YUV 4:2:0.
 */
#include "clip_writer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

namespace testsupport {

namespace {

constexpr int kSoundRate = 48000;
constexpr double kPi = 3.14159265358979323846;

// FFmpeg reports failures as negative codes. Each one becomes an exception, and Encoding's
// destructor releases whatever was already allocated.
void check(int result, const char* what)
{
    if (result < 0)
        throw std::runtime_error(std::string("clip writer: ") + what);
}

// Collects what the muxer writes.
int writeToVector(void* opaque, uint8_t* data, int size)
{
    auto* out = static_cast<std::vector<uint8_t>*>(opaque);
    out->insert(out->end(), data, data + size);
    // Returning size tells AVIO that every byte was taken.
    return size;
}

// Frees every FFmpeg object of one encoding, whatever happened.
struct Encoding {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    std::vector<uint8_t> bytes;

    // pb and its buffer are freed here because custom I/O leaves them to the caller. The avcodec,
    // frame and packet free functions accept null, so a partly built encoding is released too.
    ~Encoding()
    {
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        av_frame_free(&frame);
        av_packet_free(&packet);
        if (format) {
            if (format->pb) {
                av_freep(&format->pb->buffer);
                avio_context_free(&format->pb);
            }
            avformat_free_context(format);
        }
    }

    // Sends one frame (null: end of stream) and writes the packets it yields.
    void encode(AVCodecContext* codec, AVStream* stream, AVFrame* input)
    {
        // Sending null puts the encoder into draining mode. receive_packet then yields the
        // remaining packets and finally AVERROR_EOF.
        check(avcodec_send_frame(codec, input), "send frame");
        for (;;) {
            int r = avcodec_receive_packet(codec, packet);
            // EAGAIN means the encoder needs more input before it can yield another packet.
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
                return;
            check(r, "receive packet");
            // Packets carry codec time-base timestamps, but the muxer may have changed the
            // stream's time base in avformat_write_header, so they are rescaled.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            check(av_interleaved_write_frame(format, packet), "write packet");
        }
    }
};

uint8_t clampByte(int v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); }

void fillPicture(const ClipRecipe& recipe, int index, AVFrame* f)
{
    check(av_frame_make_writable(f), "picture buffer");
    for (int y = 0; y < recipe.height; ++y)
        for (int x = 0; x < recipe.width; ++x) {
            ClipColour c = recipe.pixel ? recipe.pixel(index, x, y) : movingBars(index, x, y, recipe.width);
            // ITU-R BT.601 studio range.
            f->data[0][y * f->linesize[0] + x] = clampByte((66 * c.r + 129 * c.g + 25 * c.b + 128) / 256 + 16);
            // Chroma is stored once per 2x2 block, taken from the block's top-left pixel.
            if ((x | y) & 1)
                continue;
            f->data[1][y / 2 * f->linesize[1] + x / 2] =
                clampByte((-38 * c.r - 74 * c.g + 112 * c.b + 128) / 256 + 128);
            f->data[2][y / 2 * f->linesize[2] + x / 2] =
                clampByte((112 * c.r - 94 * c.g - 18 * c.b + 128) / 256 + 128);
        }
    // pts counts pictures, which matches the video time base of 1/framesPerSecond.
    f->pts = index;
}

}  // namespace

ClipColour movingBars(int index, int x, int y, int width)
{
    static constexpr ClipColour kBars[8] = {{235, 235, 235}, {235, 235, 16}, {16, 235, 235},
                                            {16, 235, 16},   {235, 16, 235}, {235, 16, 16},
                                            {16, 16, 235},   {16, 16, 16}};
    // The bars move right one position per picture and repeat every 8 pictures. At index 1, x in
    // the first eighth gives (0 + 8 - 1) % 8 = 7, the last bar.
    int bar = (x * 8 / width + 8 - index % 8) % 8;
    // A light line along the top and bottom edges frames the picture.
    if (y < 2)
        return {200, 200, 200};
    return kBars[bar];
}

std::vector<uint8_t> makeClip(const ClipRecipe& recipe)
{
    Encoding e;
    // The muxer is looked up by its short name "vob".
    const AVOutputFormat* vob = av_guess_format("vob", nullptr, nullptr);
    if (!vob)
        throw std::runtime_error("clip writer: no MPEG program stream muxer");
    av_log_set_level(AV_LOG_ERROR);
    check(avformat_alloc_output_context2(&e.format, vob, nullptr, nullptr), "muxer");

    const AVCodec* videoCodec = avcodec_find_encoder(AV_CODEC_ID_MPEG2VIDEO);
    if (!videoCodec)
        throw std::runtime_error("clip writer: no MPEG-2 video encoder");
    e.video = avcodec_alloc_context3(videoCodec);
    e.video->width = recipe.width;
    e.video->height = recipe.height;
    e.video->pix_fmt = AV_PIX_FMT_YUV420P;
    e.video->time_base = AVRational{1, recipe.framesPerSecond};
    e.video->framerate = AVRational{recipe.framesPerSecond, 1};
    e.video->gop_size = recipe.picturesBetweenIntra;
    // Without B-frames, coded order equals display order, so each picture's packet comes out in
    // sequence.
    e.video->max_b_frames = 0;
    e.video->bit_rate = 4000000;
    e.video->thread_count = 1;
    check(avcodec_open2(e.video, videoCodec, nullptr), "open video encoder");
    e.videoStream = avformat_new_stream(e.format, nullptr);
    check(avcodec_parameters_from_context(e.videoStream->codecpar, e.video), "video parameters");
    // This is set before the header is written. The muxer may replace it, which encode() handles
    // by rescaling.
    e.videoStream->time_base = e.video->time_base;

    // A toneHz of zero or less gives a clip with no sound stream.
    if (recipe.toneHz > 0) {
        const AVCodec* audioCodec = avcodec_find_encoder(AV_CODEC_ID_MP2);
        if (!audioCodec)
            throw std::runtime_error("clip writer: no layer II encoder");
        e.audio = avcodec_alloc_context3(audioCodec);
        e.audio->sample_fmt = AV_SAMPLE_FMT_S16;
        e.audio->sample_rate = kSoundRate;
        av_channel_layout_default(&e.audio->ch_layout, 1);
        e.audio->bit_rate = 128000;
        e.audio->time_base = AVRational{1, kSoundRate};
        check(avcodec_open2(e.audio, audioCodec, nullptr), "open sound encoder");
        e.audioStream = avformat_new_stream(e.format, nullptr);
        check(avcodec_parameters_from_context(e.audioStream->codecpar, e.audio), "sound parameters");
        e.audioStream->time_base = e.audio->time_base;
    }

    constexpr int kIoBytes = 32768;
    // The buffer comes from av_malloc because Encoding releases it with av_freep. If the context
    // cannot be made, nothing owns the buffer yet, so it is freed here.
    auto* ioBuffer = static_cast<uint8_t*>(av_malloc(kIoBytes));
    // The context has a write callback and no seek callback, so the muxer writes the stream
    // strictly in sequence.
    e.format->pb = avio_alloc_context(ioBuffer, kIoBytes, 1, &e.bytes, nullptr, writeToVector, nullptr);
    if (!e.format->pb) {
        av_free(ioBuffer);
        throw std::runtime_error("clip writer: output context");
    }
    // This flag tells libavformat that pb belongs to the caller, so it neither opens nor closes
    // it.
    e.format->flags |= AVFMT_FLAG_CUSTOM_IO;
    check(avformat_write_header(e.format, nullptr), "header");

    e.frame = av_frame_alloc();
    e.packet = av_packet_alloc();
    // Pictures and sound in step, the sound a little ahead of each picture.
    int64_t samplesDone = 0;
    // The sound lasts exactly as long as the pictures: 50 pictures at 25 per second give 50 *
    // 48000 / 25 = 96000 samples.
    const int64_t samplesTotal = int64_t(recipe.pictures) * kSoundRate / recipe.framesPerSecond;
    AVFrame* sound = e.audio ? av_frame_alloc() : nullptr;
    // FrameFree holds a reference to sound, so the frame is freed on every exit, including
    // exceptions.
    struct FrameFree {
        AVFrame*& f;
        ~FrameFree() { av_frame_free(&f); }
    } soundFree{sound};
    // The loop runs one pass past the last picture so the remaining sound is sent before it stops.
    for (int index = 0; index <= recipe.pictures; ++index) {
        // Sound is encoded up to the end of the following picture, which keeps it ahead of the
        // pictures. At 25 pictures a second, sound reaches sample 1920 before picture 0 is sent.
        const int64_t soundUntil = std::min(samplesTotal, int64_t(index + 1) * kSoundRate / recipe.framesPerSecond);
        while (e.audio && samplesDone < soundUntil) {
            av_frame_unref(sound);
            sound->format = AV_SAMPLE_FMT_S16;
            sound->sample_rate = kSoundRate;
            check(av_channel_layout_copy(&sound->ch_layout, &e.audio->ch_layout), "sound layout");
            // frame_size is the encoder's fixed frame length, so the last frame may run past
            // samplesTotal. Those extra samples are written as zero.
            sound->nb_samples = e.audio->frame_size;
            check(av_frame_get_buffer(sound, 0), "sound buffer");
            auto* samples = reinterpret_cast<int16_t*>(sound->data[0]);
            for (int i = 0; i < sound->nb_samples; ++i) {
                double t = double(samplesDone + i) / kSoundRate;
                samples[i] = samplesDone + i < samplesTotal
                                 ? int16_t(std::lround(recipe.toneLevel * std::sin(2 * kPi * recipe.toneHz * t)))
                                 : 0;
            }
            // Sound pts counts samples, which matches the 1/48000 time base.
            sound->pts = samplesDone;
            samplesDone += sound->nb_samples;
            e.encode(e.audio, e.audioStream, sound);
        }
        if (index == recipe.pictures)
            break;
        av_frame_unref(e.frame);
        e.frame->format = AV_PIX_FMT_YUV420P;
        e.frame->width = recipe.width;
        e.frame->height = recipe.height;
        check(av_frame_get_buffer(e.frame, 0), "picture buffer");
        fillPicture(recipe, index, e.frame);
        e.encode(e.video, e.videoStream, e.frame);
    }
    // A null frame drains each encoder, so its delayed packets are written before the trailer.
    e.encode(e.video, e.videoStream, nullptr);
    if (e.audio)
        e.encode(e.audio, e.audioStream, nullptr);
    check(av_write_trailer(e.format), "trailer");
    // Flushing pushes AVIO's buffered bytes through writeToVector into e.bytes before they are
    // returned.
    avio_flush(e.format->pb);
    // Moving e.bytes out leaves the destructor to free only the FFmpeg objects.
    return std::move(e.bytes);
}

}  // namespace testsupport
