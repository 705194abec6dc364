/*
 * Runs a sound file through FFmpeg's demuxer, decoder and resampler and gathers the result in one
 * byte vector. Each packet of the chosen stream goes to the decoder, which is then emptied frame
 * by frame, and each frame is converted and appended. At the end of the file the decoder is
 * flushed first and the resampler second, as both may hold samples back. Smart pointers own the
 * FFmpeg objects, so an early return releases whatever was opened so far.
 */
#include "platform/sdl/ffmpeg_decode.h"

#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace kel::sdl {
namespace {
// FFmpeg's free functions take the address of a pointer and null it; here and in the deleters
// below that clears only the local copy.
struct FormatCloser {
    void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
struct CodecFreer {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct SwrFreer {
    void operator()(SwrContext* s) const { swr_free(&s); }
};
struct FrameFreer {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFreer {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};

std::string averror(int code) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buf, sizeof buf);
    return buf;
}

// Only packed formats are given, because the samples are written interleaved into a single buffer.
// The SYS constants mean native byte order, as FFmpeg's formats do, so the opposite byte order is
// refused.
std::optional<AVSampleFormat> sampleFormat(SDL_AudioFormat f) {
    switch (f) {
        case AUDIO_U8: return AV_SAMPLE_FMT_U8;
        case AUDIO_S16SYS: return AV_SAMPLE_FMT_S16;
        case AUDIO_S32SYS: return AV_SAMPLE_FMT_S32;
        case AUDIO_F32SYS: return AV_SAMPLE_FMT_FLT;
        default: return std::nullopt;
    }
}

// Converts what the decoder produced (or, with no frame, what the resampler
// still holds) and appends it. False once the output would be too large.
bool appendConverted(SwrContext* swr, const AVFrame* frame, int outRate, int inRate, int bytesPerFrame,
                     size_t maxBytes, std::vector<uint8_t>& pcm) {
    int inSamples = frame ? frame->nb_samples : 0;
    // An upper estimate of the output, counting input the resampler still holds. With nothing
    // held, 1024 samples from 44100 to 48000 Hz give 1114.6, rounded up to 1115.
    int room = static_cast<int>(av_rescale_rnd(swr_get_delay(swr, inRate) + inSamples, outRate, inRate, AV_ROUND_UP));
    if (room <= 0) return true;
    size_t at = pcm.size();
    // Checked before the buffer grows, so `pcm` never gets larger than maxBytes.
    if (at + static_cast<size_t>(room) * bytesPerFrame > maxBytes) return false;
    pcm.resize(at + static_cast<size_t>(room) * bytesPerFrame);
    uint8_t* outPtr = pcm.data() + at;
    int got = swr_convert(swr, &outPtr, room, frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr,
                          inSamples);
    // Cuts the buffer back to the samples really delivered; an error code counts as none.
    pcm.resize(at + static_cast<size_t>(std::max(got, 0)) * bytesPerFrame);
    return got >= 0;
}
}  // namespace

std::optional<std::vector<uint8_t>> decodeAudioFile(const std::string& path, const PcmFormat& out, std::string& error,
                                                    size_t maxBytes) {
    auto outFormat = sampleFormat(out.format);
    if (!outFormat || out.channels <= 0 || out.rate <= 0) {
        error = "unsupported output format";
        return std::nullopt;
    }
    AVFormatContext* rawFormat = nullptr;
    if (int rc = avformat_open_input(&rawFormat, path.c_str(), nullptr, nullptr); rc < 0) {
        error = averror(rc);
        return std::nullopt;
    }
    // Takes ownership only after a successful open; on failure avformat_open_input has already
    // freed the context.
    std::unique_ptr<AVFormatContext, FormatCloser> format(rawFormat);
    if (int rc = avformat_find_stream_info(format.get(), nullptr); rc < 0) {
        error = averror(rc);
        return std::nullopt;
    }
    const AVCodec* codec = nullptr;
    // With several audio streams FFmpeg picks the one it rates best, and supplies the matching
    // decoder.
    int stream = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (stream < 0 || !codec) {
        error = "no audio stream";
        return std::nullopt;
    }
    std::unique_ptr<AVCodecContext, CodecFreer> decoder(avcodec_alloc_context3(codec));
    if (!decoder || avcodec_parameters_to_context(decoder.get(), format->streams[stream]->codecpar) < 0 ||
        avcodec_open2(decoder.get(), codec, nullptr) < 0) {
        error = "cannot open the decoder";
        return std::nullopt;
    }
    // Some files give only a channel count. The resampler needs a real layout, so the default for
    // that count is used, such as stereo for 2.
    if (decoder->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&decoder->ch_layout, decoder->ch_layout.nb_channels);

    AVChannelLayout outLayout;
    av_channel_layout_default(&outLayout, out.channels);
    SwrContext* rawSwr = nullptr;
    if (swr_alloc_set_opts2(&rawSwr, &outLayout, *outFormat, out.rate, &decoder->ch_layout, decoder->sample_fmt,
                            decoder->sample_rate, 0, nullptr) < 0 ||
        swr_init(rawSwr) < 0) {
        // swr_init can fail after the context was allocated, when no smart pointer owns it yet.
        // swr_free also accepts a context that is still null.
        swr_free(&rawSwr);
        error = "cannot set up resampling";
        return std::nullopt;
    }
    std::unique_ptr<SwrContext, SwrFreer> swr(rawSwr);

    // Bytes for one sample of every channel: 16-bit stereo gives 2 * 2 = 4.
    const int bytesPerFrame = av_get_bytes_per_sample(*outFormat) * out.channels;
    std::vector<uint8_t> pcm;
    std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameFreer> frame(av_frame_alloc());
    // Takes frames until the decoder has no more to give for now, which leaves it ready for the
    // next packet. False means that appending failed.
    auto drain = [&]() -> bool {
        while (avcodec_receive_frame(decoder.get(), frame.get()) == 0) {
            bool ok = appendConverted(swr.get(), frame.get(), out.rate, decoder->sample_rate, bytesPerFrame, maxBytes, pcm);
            av_frame_unref(frame.get());
            if (!ok) return false;
        }
        return true;
    };
    while (av_read_frame(format.get(), packet.get()) >= 0) {
        bool ours = packet->stream_index == stream;
        // A damaged packet is skipped; the rest of the sound still plays.
        if (ours) avcodec_send_packet(decoder.get(), packet.get());
        // Each packet read must be released before the next read, including those of other
        // streams; the decoder keeps its own reference to data it still needs.
        av_packet_unref(packet.get());
        if (ours && !drain()) {
            error = "decoded sound is too long";
            return std::nullopt;
        }
    }
    // A null packet tells the decoder that the input has ended, so it releases the frames it was
    // holding.
    avcodec_send_packet(decoder.get(), nullptr);
    // The resampler's tail comes last: those final decoder frames must pass through it before the
    // call without a frame empties it.
    if (!drain() || !appendConverted(swr.get(), nullptr, out.rate, decoder->sample_rate, bytesPerFrame, maxBytes, pcm)) {
        error = "decoded sound is too long";
        return std::nullopt;
    }
    if (pcm.empty()) {
        error = "no samples decoded";
        return std::nullopt;
    }
    return pcm;
}

}  // namespace kel::sdl
