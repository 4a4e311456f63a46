// FFmpeg's libraries for the movie player, loaded when the first clip plays
// instead of when the program starts: they and what they load are well over a
// hundred shared objects, which would lengthen every program start and hand-
// off and take room in programs that never play a clip.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

// Every FFmpeg function the player calls.
#define TAK_MOVIE_FUNCTIONS(X)                                                                                 \
    X(av_find_best_stream) X(av_find_input_format) X(av_frame_alloc) X(av_frame_free) X(av_frame_ref)        \
    X(av_frame_unref) X(av_free) X(av_freep) X(av_log_set_level) X(av_malloc) X(av_packet_alloc)             \
    X(av_packet_free) X(av_packet_unref) X(av_read_frame) X(avcodec_alloc_context3) X(avcodec_find_decoder)  \
    X(avcodec_free_context) X(avcodec_open2) X(avcodec_parameters_to_context) X(avcodec_receive_frame)       \
    X(avcodec_send_packet) X(avformat_alloc_context) X(avformat_close_input) X(avformat_find_stream_info)    \
    X(avformat_open_input) X(avio_alloc_context) X(avio_context_free) X(swr_alloc_set_opts2) X(swr_convert)  \
    X(swr_free) X(swr_get_out_samples) X(swr_init) X(sws_freeContext) X(sws_getCachedContext) X(sws_scale)

struct MovieLibraries {
#define TAK_MOVIE_FUNCTION_POINTER(name) decltype(&::name) name;
    TAK_MOVIE_FUNCTIONS(TAK_MOVIE_FUNCTION_POINTER)
#undef TAK_MOVIE_FUNCTION_POINTER
};

// The functions, from libraries loaded on the first call and kept for the
// life of the program; null when they cannot be loaded, with the reason in
// `why`.
const MovieLibraries* movieLibraries(const char** why);
