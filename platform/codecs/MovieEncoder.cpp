/*
 * Encodes pictures and optional sound into an MPEG program stream through FFmpeg. Create builds
 * the muxer, an MPEG-1 video codec, an optional MP2 codec, their streams, reusable frames and a
 * packet; then it opens the file and writes the header. Parts owns every FFmpeg object and frees
 * them in its destructor. AddPicture converts each picture to YUV420P and encodes it at once,
 * while AddSound holds stereo samples until a whole codec frame is ready. Finish comes last: it
 * pads and encodes the held sound, drains both codecs and writes the trailer.
 */
#include "platform/codecs/MovieEncoder.h"

#include <algorithm>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

namespace halcyra {
namespace {

// Used as global_quality times FF_QP2LAMBDA with AV_CODEC_FLAG_QSCALE, which gives a fixed
// quantizer rather than a bit rate.
constexpr int kPictureQuality = 3;  // quantizer: small enough for clean flat colours
constexpr std::int64_t kSoundBitRate = 192000;
// 8 MiB expressed in bits; AnnounceBuffer announces it for the picture stream.
constexpr int kPictureBufferBits = 8 * 1024 * 1024;

// Turns an FFmpeg error code into its text, for LastError and for Create's error.
std::string ErrorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

}  // namespace

struct MovieEncoder::Parts {
  // Runs on every exit from Create as well as on destruction, so each pointer may still be null.
  // The output file is closed here, not in Finish, and only for muxers that write through a file.
  ~Parts() {
    avcodec_free_context(&pictureCodec);
    avcodec_free_context(&soundCodec);
    av_frame_free(&picture);
    av_frame_free(&sound);
    av_packet_free(&packet);
    sws_freeContext(scaler);
    if (format != nullptr && (format->oformat->flags & AVFMT_NOFILE) == 0) avio_closep(&format->pb);
    avformat_free_context(format);
  }

  // Returns false so that callers can write return p.Fail(code).
  bool Fail(int code) {
    lastError = ErrorText(code);
    return false;
  }

  // Called after the codec is opened, so the parameters it copies (such as the sound frame size)
  // are final; null on either failure.
  AVStream* AddStream(AVCodecContext* codec) {
    AVStream* stream = avformat_new_stream(format, nullptr);
    if (stream == nullptr) return nullptr;
    stream->time_base = codec->time_base;
    if (avcodec_parameters_from_context(stream->codecpar, codec) < 0) return nullptr;
    return stream;
  }

  // Tells the muxer how much a reader must buffer: pictures of a fixed quality at full window
  // size outgrow the default and would be reported as buffer underflows.
  bool AnnounceBuffer(AVStream* stream) {
    std::size_t size = 0;
    // The side data takes ownership of properties on success, so they are freed here only when
    // adding fails.
    AVCPBProperties* properties = av_cpb_properties_alloc(&size);
    if (properties == nullptr) return false;
    properties->buffer_size = kPictureBufferBits;
    if (av_stream_add_side_data(stream, AV_PKT_DATA_CPB_PROPERTIES,
                                reinterpret_cast<std::uint8_t*>(properties), size) < 0) {
      av_free(properties);
      return false;
    }
    return true;
  }

  int OpenPictureCodec(int width, int height, int framesPerSecond) {
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG1VIDEO);
    if (encoder == nullptr) return AVERROR_ENCODER_NOT_FOUND;
    pictureCodec = avcodec_alloc_context3(encoder);
    if (pictureCodec == nullptr) return AVERROR(ENOMEM);
    pictureCodec->width = width;
    pictureCodec->height = height;
    // With a time base of 1/framesPerSecond, a picture's pts is simply its index, as AddPicture
    // sets it.
    pictureCodec->time_base = AVRational{1, framesPerSecond};
    pictureCodec->framerate = AVRational{framesPerSecond, 1};
    pictureCodec->pix_fmt = AV_PIX_FMT_YUV420P;
    // A key picture every 12, and no B-pictures, so packets come out in the order pictures go in.
    pictureCodec->gop_size = 12;
    pictureCodec->max_b_frames = 0;
    pictureCodec->flags |= AV_CODEC_FLAG_QSCALE;
    pictureCodec->global_quality = FF_QP2LAMBDA * kPictureQuality;
    pictureCodec->thread_count = 1;
    return avcodec_open2(pictureCodec, encoder, nullptr);
  }

  int OpenSoundCodec() {
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MP2);
    if (encoder == nullptr) return AVERROR_ENCODER_NOT_FOUND;
    soundCodec = avcodec_alloc_context3(encoder);
    if (soundCodec == nullptr) return AVERROR(ENOMEM);
    soundCodec->sample_fmt = AV_SAMPLE_FMT_S16;
    soundCodec->sample_rate = kSampleRate;
    soundCodec->bit_rate = kSoundBitRate;
    // The time base is one sample frame, matching the pts that EncodeSoundFrame counts in
    // soundFrames.
    soundCodec->time_base = AVRational{1, kSampleRate};
    const AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    av_channel_layout_copy(&soundCodec->ch_layout, &stereo);
    return avcodec_open2(soundCodec, encoder, nullptr);
  }

  // Sends a frame (null: the end) to codec and writes every packet it gives back.
  bool Encode(AVCodecContext* codec, AVStream* stream, AVFrame* frame) {
    // Each sent frame is followed by a drain. EAGAIN means the codec wants more input, and EOF
    // follows the null frame once everything is flushed.
    int result = avcodec_send_frame(codec, frame);
    if (result < 0) return Fail(result);
    for (;;) {
      result = avcodec_receive_packet(codec, packet);
      if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return true;
      if (result < 0) return Fail(result);
      // The muxer may change the stream's time base at the header. If it chose 1/90000, picture 25
      // at 1/25 becomes 90000.
      av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      result = av_interleaved_write_frame(format, packet);
      if (result < 0) return Fail(result);
    }
  }

  // Encodes one codec frame of the held sound (padded with silence at the end).
  bool EncodeSoundFrame() {
    // Worked example with a frame size of 1152: holding 2000 frames takes 1152 and leaves 848. At
    // Finish those 848 are copied and the last 304 are filled with silence.
    const int frameSize = soundCodec->frame_size;
    // The encoder may still hold a reference to the previous buffer; this gives the frame a buffer
    // of its own before it is overwritten.
    if (av_frame_make_writable(sound) < 0) return Fail(AVERROR(ENOMEM));
    auto* samples = reinterpret_cast<std::int16_t*>(sound->data[0]);
    const std::size_t taken = std::min<std::size_t>(heldFrames, static_cast<std::size_t>(frameSize));
    std::copy_n(held.begin(), taken * 2, samples);
    std::fill(samples + taken * 2, samples + static_cast<std::size_t>(frameSize) * 2, 0);
    // held is consumed from the front, so the samples keep their order.
    held.erase(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(taken * 2));
    heldFrames -= taken;
    // Sound pts run 0, 1152, 2304 and so on, padding included.
    sound->pts = soundFrames;
    soundFrames += frameSize;
    return Encode(soundCodec, soundStream, sound);
  }

  AVFormatContext* format = nullptr;
  AVCodecContext* pictureCodec = nullptr;
  AVCodecContext* soundCodec = nullptr;
  AVStream* pictureStream = nullptr;
  AVStream* soundStream = nullptr;
  AVFrame* picture = nullptr;
  AVFrame* sound = nullptr;
  AVPacket* packet = nullptr;
  SwsContext* scaler = nullptr;
  std::vector<std::int16_t> held;  // stereo sound not yet a whole codec frame
  // Frames in held; held.size() is twice this, because the samples are interleaved stereo.
  std::size_t heldFrames = 0;
  // Pictures added so far, which is also the next picture's pts.
  std::int64_t pictures = 0;
  // Sound frames encoded so far, padding included; it gives the next sound frame's pts.
  std::int64_t soundFrames = 0;
  std::string lastError;
};

MovieEncoder::MovieEncoder(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

MovieEncoder::~MovieEncoder() = default;

std::unique_ptr<MovieEncoder> MovieEncoder::Create(const std::string& path, int width,
                                                   int height, int framesPerSecond,
                                                   bool withSound, std::string& error) {
  // The log level is process-wide, so from here on only FFmpeg errors are printed anywhere.
  av_log_set_level(AV_LOG_ERROR);
  auto parts = std::make_unique<Parts>();
  Parts& p = *parts;
  // The mpeg muxer is named outright, so the path's extension does not choose the format.
  int result = avformat_alloc_output_context2(&p.format, nullptr, "mpeg", path.c_str());
  // Each step runs only while every earlier one succeeded, so the first error code is the one
  // reported at the end.
  if (result >= 0) result = p.OpenPictureCodec(width, height, framesPerSecond);
  if (result >= 0 && withSound) result = p.OpenSoundCodec();
  if (result >= 0) {
    p.pictureStream = p.AddStream(p.pictureCodec);
    // A failure to announce the buffer is reported as ENOMEM.
    if (p.pictureStream != nullptr && !p.AnnounceBuffer(p.pictureStream)) result = AVERROR(ENOMEM);
    if (withSound) p.soundStream = p.AddStream(p.soundCodec);
    if (p.pictureStream == nullptr || (withSound && p.soundStream == nullptr)) result = AVERROR(ENOMEM);
  }
  // Allocated even after an earlier failure, and the sound frame even without sound; Parts'
  // destructor frees them either way.
  p.picture = av_frame_alloc();
  p.sound = av_frame_alloc();
  p.packet = av_packet_alloc();
  if (result >= 0 && (p.picture == nullptr || p.sound == nullptr || p.packet == nullptr)) {
    result = AVERROR(ENOMEM);
  }
  if (result >= 0) {
    p.picture->format = AV_PIX_FMT_YUV420P;
    p.picture->width = width;
    p.picture->height = height;
    result = av_frame_get_buffer(p.picture, 0);
  }
  if (result >= 0 && withSound) {
    p.sound->format = AV_SAMPLE_FMT_S16;
    // One frame holds exactly one codec frame, which EncodeSoundFrame fills and pads.
    p.sound->nb_samples = p.soundCodec->frame_size;
    p.sound->sample_rate = kSampleRate;
    av_channel_layout_copy(&p.sound->ch_layout, &p.soundCodec->ch_layout);
    result = av_frame_get_buffer(p.sound, 0);
  }
  // The file is created only after all setup has succeeded, so a setup failure leaves no file
  // behind.
  if (result >= 0) result = avio_open(&p.format->pb, path.c_str(), AVIO_FLAG_WRITE);
  if (result >= 0) result = avformat_write_header(p.format, nullptr);
  if (result < 0) {
    error = ErrorText(result);
    // parts goes out of scope here and frees whatever was built.
    return nullptr;
  }
  return std::unique_ptr<MovieEncoder>(new MovieEncoder(std::move(parts)));
}

bool MovieEncoder::AddPicture(const std::uint32_t* pixels) {
  Parts& p = *parts_;
  if (av_frame_make_writable(p.picture) < 0) return p.Fail(AVERROR(ENOMEM));
  const int width = p.pictureCodec->width;
  const int height = p.pictureCodec->height;
  // On little-endian machines, 0xAARRGGBB values are B, G, R, A bytes, which is AV_PIX_FMT_BGRA.
  // The scaler is built on the first call and reused while its parameters stay the same; it
  // changes colour format only, not size.
  p.scaler = sws_getCachedContext(p.scaler, width, height, AV_PIX_FMT_BGRA, width, height,
                                  AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (p.scaler == nullptr) return p.Fail(AVERROR(EINVAL));
  const std::uint8_t* planes[1] = {reinterpret_cast<const std::uint8_t*>(pixels)};
  // The pitch is width * 4 bytes, so rows must be packed with no gap between them.
  const int pitches[1] = {width * 4};
  sws_scale(p.scaler, planes, pitches, 0, height, p.picture->data, p.picture->linesize);
  p.picture->pts = p.pictures++;
  return p.Encode(p.pictureCodec, p.pictureStream, p.picture);
}

bool MovieEncoder::AddSound(const std::int16_t* frames, std::size_t count) {
  Parts& p = *parts_;
  // Without a sound codec, sound is dropped and the call still succeeds.
  if (p.soundCodec == nullptr) return true;
  p.held.insert(p.held.end(), frames, frames + count * 2);
  p.heldFrames += count;
  // Only whole frames are encoded. At 60 pictures a second, 735 frames per call first reach 1152
  // on the second call and leave 318 held.
  while (p.heldFrames >= static_cast<std::size_t>(p.soundCodec->frame_size)) {
    if (!p.EncodeSoundFrame()) return false;
  }
  return true;
}

bool MovieEncoder::Finish() {
  Parts& p = *parts_;
  if (p.soundCodec != nullptr) {
    // The last partial frame is padded with silence, then the null frame drains the sound codec.
    if (p.heldFrames > 0 && !p.EncodeSoundFrame()) return false;
    if (!p.Encode(p.soundCodec, p.soundStream, nullptr)) return false;
  }
  if (!p.Encode(p.pictureCodec, p.pictureStream, nullptr)) return false;
  // av_write_trailer finishes the stream; the file itself is closed when the encoder is destroyed.
  const int result = av_write_trailer(p.format);
  // Fail runs only when result is negative, and it returns false.
  return result >= 0 || p.Fail(result);
}

const std::string& MovieEncoder::LastError() const { return parts_->lastError; }

}  // namespace halcyra
