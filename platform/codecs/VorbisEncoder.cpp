/*
 * Encodes interleaved 16-bit PCM into one Ogg Vorbis stream in memory with libvorbis and libogg.
 * Encode checks the options and builds the library's state inside an EncoderState. It writes the
 * three header packets on their own pages, then feeds the input in slices of kAnalysisFrames and
 * drains finished packets into pages after each slice. A zero-frame write and a final drain that
 * flushes the last partial page end the stream. EncoderState's flags record which library objects
 * were set up, so its destructor clears only those, whichever step failed.
 */
#include "platform/codecs/VorbisEncoder.h"

#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace halcyra {
namespace {

// Frames handed to the analysis buffer per call: a 2500-frame input goes in as 1024, 1024 and 452.
constexpr std::size_t kAnalysisFrames = 1024;

// The library's encoder state, cleared in reverse order of creation.
class EncoderState {
 public:
  EncoderState() {
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
  }
  // info and comment are set up in the constructor, so they are always cleared; the other three
  // are cleared only once Encode has set their flag, so a refusal by vorbis_encode_init_vbr leaves
  // them untouched.
  ~EncoderState() {
    if (streamStarted) ogg_stream_clear(&stream);
    if (blockStarted) vorbis_block_clear(&block);
    if (analysisStarted) vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
  }
  EncoderState(const EncoderState&) = delete;
  EncoderState& operator=(const EncoderState&) = delete;

  vorbis_info info{};
  vorbis_comment comment{};
  vorbis_dsp_state dsp{};
  vorbis_block block{};
  ogg_stream_state stream{};
  bool analysisStarted = false;
  bool blockStarted = false;
  bool streamStarted = false;
};

// An Ogg page is its header bytes followed by its body bytes; both are appended to out in that
// order.
void AppendPage(const ogg_page& page, std::vector<std::uint8_t>& out) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

// The identification, comment and codebook packets come from the dsp state, so
// vorbis_analysis_init must have run before this.
bool WriteHeaders(EncoderState& state, std::vector<std::uint8_t>& out) {
  ogg_packet identification;
  ogg_packet comments;
  ogg_packet codebooks;
  if (vorbis_analysis_headerout(&state.dsp, &state.comment, &identification, &comments,
                                &codebooks) != 0) {
    return false;
  }
  ogg_stream_packetin(&state.stream, &identification);
  ogg_stream_packetin(&state.stream, &comments);
  ogg_stream_packetin(&state.stream, &codebooks);
  // The audio starts on a fresh page, as players expect.
  ogg_page page;
  while (ogg_stream_flush(&state.stream, &page) != 0) AppendPage(page, out);
  return true;
}

// Moves finished packets into pages; the last call (after the end of input) flushes the final
// partial page too.
void DrainPackets(EncoderState& state, std::vector<std::uint8_t>& out, bool finish) {
  ogg_packet packet;
  ogg_page page;
  // blockout returns 1 while enough input is buffered for another block; each block is analysed
  // and passed through bitrate management, which may release zero or more packets.
  while (vorbis_analysis_blockout(&state.dsp, &state.block) == 1) {
    vorbis_analysis(&state.block, nullptr);
    vorbis_bitrate_addblock(&state.block);
    while (vorbis_bitrate_flushpacket(&state.dsp, &packet) != 0) {
      ogg_stream_packetin(&state.stream, &packet);
      while (ogg_stream_pageout(&state.stream, &page) != 0) AppendPage(page, out);
    }
  }
  if (!finish) return;
  while (ogg_stream_flush(&state.stream, &page) != 0) AppendPage(page, out);
}

// Splits interleaved frames into the library's per-channel float buffers and divides by 32768, so
// -32768 becomes -1.0 and 32767 just under 1.0. The buffer is asked for frames values per channel
// before vorbis_analysis_wrote reports them.
void FeedFrames(EncoderState& state, const std::int16_t* samples, std::size_t frames,
                int channels) {
  float** buffer = vorbis_analysis_buffer(&state.dsp, static_cast<int>(frames));
  for (std::size_t frame = 0; frame < frames; ++frame) {
    for (int channel = 0; channel < channels; ++channel) {
      buffer[channel][frame] = static_cast<float>(samples[frame * channels + channel]) / 32768.0f;
    }
  }
  vorbis_analysis_wrote(&state.dsp, static_cast<int>(frames));
}

}  // namespace

bool VorbisEncoder::Encode(const std::int16_t* samples, std::size_t frameCount,
                           const VorbisEncodeOptions& options, std::vector<std::uint8_t>& stream,
                           std::string& error) {
  // Cleared first; every false return below happens before anything is appended, so a failure
  // leaves stream empty.
  stream.clear();
  if (options.channels < 1 || options.channels > 2 || options.sampleRate < 1) {
    error = "Vorbis encoding takes 1 or 2 channels and a positive rate";
    return false;
  }
  // Built anew for each call, so calls share no library state, and any return destroys it.
  EncoderState state;
  if (vorbis_encode_init_vbr(&state.info, options.channels, options.sampleRate, options.quality) !=
      0) {
    error = "the Vorbis encoder refuses these channels, rate and quality";
    return false;
  }
  vorbis_analysis_init(&state.dsp, &state.info);
  state.analysisStarted = true;
  vorbis_block_init(&state.dsp, &state.block);
  state.blockStarted = true;
  ogg_stream_init(&state.stream, options.serialNumber);
  state.streamStarted = true;
  if (!WriteHeaders(state, stream)) {
    error = "the Vorbis encoder made no headers";
    return false;
  }
  // samples + done * channels steps over whole interleaved frames: with 2 channels the second
  // slice starts at value 2048. With frameCount 0 the loop is skipped and only headers and the end
  // are written.
  for (std::size_t done = 0; done < frameCount;) {
    const std::size_t frames = std::min(kAnalysisFrames, frameCount - done);
    FeedFrames(state, samples + done * options.channels, frames, options.channels);
    DrainPackets(state, stream, false);
    done += frames;
  }
  // A zero-frame write tells the library the input has ended, so the final drain can release the
  // remaining blocks.
  vorbis_analysis_wrote(&state.dsp, 0);
  DrainPackets(state, stream, true);
  return true;
}

}  // namespace halcyra
