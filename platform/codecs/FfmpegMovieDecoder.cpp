#include "platform/codecs/FfmpegMovieDecoder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace halcyra {
namespace {

std::string ErrorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// The library's own log would write every damaged packet to standard error; the faults that
// matter reach the player through LastError.
void QuietLibraryLog() { av_log_set_level(AV_LOG_QUIET); }

// One stream of the file, with a reader of the file to itself.
struct Track {
  ~Track() {
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
  }

  // 0, or the library's error code (AVERROR_STREAM_NOT_FOUND: the file has no such stream).
  int Open(const std::string& path, AVMediaType type) {
    int result = avformat_open_input(&format, path.c_str(), nullptr, nullptr);
    if (result < 0) return result;
    result = avformat_find_stream_info(format, nullptr);
    if (result < 0) return result;
    const AVCodec* decoder = nullptr;
    stream = av_find_best_stream(format, type, -1, -1, &decoder, 0);
    if (stream < 0) return stream;
    codec = avcodec_alloc_context3(decoder);
    packet = av_packet_alloc();
    frame = av_frame_alloc();
    if (codec == nullptr || packet == nullptr || frame == nullptr) return AVERROR(ENOMEM);
    result = avcodec_parameters_to_context(codec, format->streams[stream]->codecpar);
    if (result < 0) return result;
    codec->thread_count = 1;  // the game's own threads and the sound card share the cores
    result = avcodec_open2(codec, decoder, nullptr);
    if (result < 0) return result;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
      if (static_cast<int>(i) != stream) format->streams[i]->discard = AVDISCARD_ALL;
    }
    const std::int64_t start = format->streams[stream]->start_time;
    startTime = start == AV_NOPTS_VALUE ? 0 : start;
    return 0;
  }

  // Decodes the next frame into frame; false at the stream's end. A damaged packet is passed
  // over (its fault kept in error), as players do.
  bool Next(std::string& error) {
    while (!ended) {
      const int received = avcodec_receive_frame(codec, frame);
      if (received == 0) return true;
      if (received != AVERROR(EAGAIN)) {
        if (received != AVERROR_EOF) error = ErrorText(received);
        ended = true;
      } else {
        Feed(error);
      }
    }
    return false;
  }

  // Sends the stream's next packet to the decoder, or the end of the stream.
  void Feed(std::string& error) {
    if (flushed) {
      ended = true;
      return;
    }
    for (;;) {
      const int read = av_read_frame(format, packet);
      if (read < 0) {
        if (read != AVERROR_EOF) error = ErrorText(read);
        avcodec_send_packet(codec, nullptr);
        flushed = true;
        return;
      }
      const bool ours = packet->stream_index == stream;
      const int sent = ours ? avcodec_send_packet(codec, packet) : 0;
      av_packet_unref(packet);
      if (sent < 0) error = ErrorText(sent);
      if (ours) return;
    }
  }

  // Milliseconds of frame's time from the stream's start. A frame without a time stamp (the last
  // ones a decoder gives back at the end can lack one) follows the one before by a frame's time.
  std::int64_t FrameMilliseconds() {
    const AVStream* source = format->streams[stream];
    const std::int64_t stamp = frame->best_effort_timestamp;
    if (stamp != AV_NOPTS_VALUE) {
      lastMilliseconds = av_rescale_q(stamp - startTime, source->time_base, AVRational{1, 1000});
    } else if (source->avg_frame_rate.num > 0) {
      lastMilliseconds += av_rescale_q(1, av_inv_q(source->avg_frame_rate), AVRational{1, 1000});
    }
    return lastMilliseconds;
  }

  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  int stream = -1;
  std::int64_t startTime = 0;
  std::int64_t lastMilliseconds = 0;
  bool flushed = false;  // the end of the stream was sent to the decoder
  bool ended = false;
};

}  // namespace

struct FfmpegMovieDecoder::Parts {
  ~Parts() {
    sws_freeContext(scaler);
    swr_free(&resampler);
  }

  bool OpenResampler() {
    AVChannelLayout source{};
    if (av_channel_layout_copy(&source, &sound.codec->ch_layout) < 0 ||
        source.order == AV_CHANNEL_ORDER_UNSPEC) {
      av_channel_layout_uninit(&source);
      av_channel_layout_default(&source, std::max(1, sound.codec->ch_layout.nb_channels));
    }
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    const int made = swr_alloc_set_opts2(&resampler, &stereo, AV_SAMPLE_FMT_S16, sampleRate,
                                         &source, sound.codec->sample_fmt,
                                         sound.codec->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&source);
    return made >= 0 && swr_init(resampler) >= 0;
  }

  // Decodes one more frame of sound onto the waiting frames; false at the sound's end.
  bool DecodeSound() {
    if (!sound.Next(lastError)) return false;
    const int room = swr_get_out_samples(resampler, sound.frame->nb_samples);
    if (room <= 0) return true;
    const std::size_t used = waitingFrames * 2;
    if (waiting.size() < used + static_cast<std::size_t>(room) * 2) {
      waiting.resize(used + static_cast<std::size_t>(room) * 2);
    }
    auto* out = reinterpret_cast<std::uint8_t*>(waiting.data() + used);
    const int converted = swr_convert(resampler, &out, room,
                                      const_cast<const std::uint8_t**>(sound.frame->extended_data),
                                      sound.frame->nb_samples);
    if (converted > 0) waitingFrames += static_cast<std::size_t>(converted);
    return true;
  }

  // The picture keeps its own shape: scaled to fit the window whole and centred, with black
  // bars on the sides it does not fill.
  bool Scale(std::uint32_t* pixels) {
    const AVFrame* frame = picture.frame;
    int fitWidth = width;
    int fitHeight = height;
    FitInside(frame, fitWidth, fitHeight);
    scaler = sws_getCachedContext(scaler, frame->width, frame->height,
                                  static_cast<AVPixelFormat>(frame->format), fitWidth, fitHeight,
                                  AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (scaler == nullptr) return false;
    const int left = (width - fitWidth) / 2;
    const int top = (height - fitHeight) / 2;
    PaintBars(pixels, left, top, fitWidth, fitHeight);
    std::uint8_t* planes[1] = {reinterpret_cast<std::uint8_t*>(pixels + top * width + left)};
    const int pitches[1] = {width * 4};
    sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, pitches);
    return true;
  }

  // The largest size of the picture's shown shape (its pixels' own aspect taken in) that fits
  // fitWidth x fitHeight, in whole even pixels.
  void FitInside(const AVFrame* frame, int& fitWidth, int& fitHeight) const {
    AVRational pixelAspect = frame->sample_aspect_ratio;
    if (pixelAspect.num <= 0 || pixelAspect.den <= 0) pixelAspect = AVRational{1, 1};
    const std::int64_t shownWidth = std::int64_t{frame->width} * pixelAspect.num;
    const std::int64_t shownHeight = std::int64_t{frame->height} * pixelAspect.den;
    if (shownWidth <= 0 || shownHeight <= 0) return;
    if (shownWidth * height > shownHeight * width) {
      fitHeight = static_cast<int>(std::int64_t{width} * shownHeight / shownWidth) & ~1;
    } else {
      fitWidth = static_cast<int>(std::int64_t{height} * shownWidth / shownHeight) & ~1;
    }
    fitWidth = std::max(fitWidth, 2);
    fitHeight = std::max(fitHeight, 2);
  }

  void PaintBars(std::uint32_t* pixels, int left, int top, int fitWidth, int fitHeight) const {
    const std::size_t rowPixels = static_cast<std::size_t>(width);
    std::fill_n(pixels, rowPixels * static_cast<std::size_t>(top), kBar);
    std::fill(pixels + rowPixels * static_cast<std::size_t>(top + fitHeight),
              pixels + rowPixels * static_cast<std::size_t>(height), kBar);
    const int right = width - left - fitWidth;
    for (int y = top; y < top + fitHeight; ++y) {
      std::uint32_t* row = pixels + rowPixels * static_cast<std::size_t>(y);
      std::fill_n(row, left, kBar);
      std::fill_n(row + left + fitWidth, right, kBar);
    }
  }

  static constexpr std::uint32_t kBar = 0xFF000000;

  Track picture;
  Track sound;
  bool hasPictures = false;
  bool hasSound = false;
  int width = 0;
  int height = 0;
  int sampleRate = 0;
  SwsContext* scaler = nullptr;
  SwrContext* resampler = nullptr;
  std::vector<std::int16_t> waiting;  // decoded stereo sound not taken yet
  std::size_t waitingFrames = 0;
  std::string lastError;
};

FfmpegMovieDecoder::FfmpegMovieDecoder(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

FfmpegMovieDecoder::~FfmpegMovieDecoder() = default;

std::unique_ptr<FfmpegMovieDecoder> FfmpegMovieDecoder::Open(const std::string& path, int width,
                                                             int height, int sampleRate,
                                                             std::string& error) {
  QuietLibraryLog();
  auto parts = std::make_unique<Parts>();
  parts->width = width;
  parts->height = height;
  parts->sampleRate = sampleRate;
  const int pictures = parts->picture.Open(path, AVMEDIA_TYPE_VIDEO);
  if (pictures < 0 && pictures != AVERROR_STREAM_NOT_FOUND) {
    error = ErrorText(pictures);
    return nullptr;
  }
  const int sound = parts->sound.Open(path, AVMEDIA_TYPE_AUDIO);
  if (sound < 0 && sound != AVERROR_STREAM_NOT_FOUND) {
    error = ErrorText(sound);
    return nullptr;
  }
  parts->hasPictures = pictures == 0;
  parts->hasSound = sound == 0 && parts->OpenResampler();
  if (!parts->hasPictures && !parts->hasSound) {
    error = ErrorText(AVERROR_STREAM_NOT_FOUND);
    return nullptr;
  }
  return std::unique_ptr<FfmpegMovieDecoder>(new FfmpegMovieDecoder(std::move(parts)));
}

bool FfmpegMovieDecoder::HasPictures() const { return parts_->hasPictures; }

bool FfmpegMovieDecoder::HasSound() const { return parts_->hasSound; }

bool FfmpegMovieDecoder::NextPicture(std::uint32_t* pixels, std::int64_t& milliseconds) {
  if (!parts_->hasPictures || !parts_->picture.Next(parts_->lastError)) return false;
  milliseconds = parts_->picture.FrameMilliseconds();
  return parts_->Scale(pixels);
}

std::size_t FfmpegMovieDecoder::TakeSound(std::int16_t* frames, std::size_t maxFrames) {
  if (!parts_->hasSound) return 0;
  while (parts_->waitingFrames < maxFrames && parts_->DecodeSound()) {
  }
  const std::size_t taken = std::min(maxFrames, parts_->waitingFrames);
  std::int16_t* waiting = parts_->waiting.data();
  std::copy_n(waiting, taken * 2, frames);
  std::copy(waiting + taken * 2, waiting + parts_->waitingFrames * 2, waiting);
  parts_->waitingFrames -= taken;
  return taken;
}

bool FfmpegMovieDecoder::AtSoundEnd() const {
  return !parts_->hasSound || (parts_->sound.ended && parts_->waitingFrames == 0);
}

const std::string& FfmpegMovieDecoder::LastError() const { return parts_->lastError; }

}  // namespace halcyra

extern "C" halcyra::MovieDecoder* halcyra_open_movie_decoder(const std::string& path, int width,
                                                             int height, int sampleRate,
                                                             std::string& error) {
  return halcyra::FfmpegMovieDecoder::Open(path, width, height, sampleRate, error).release();
}
