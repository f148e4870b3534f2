/*
 * Turns film frames into a video file with FFmpeg's libraries. The palette pixels of a frame
 * become 32-bit colours, the scaler enlarges them into a YUV picture, the encoder makes packets of
 * it and the container writes those through callbacks into the output file. The encoder is opened
 * before the container, whose stream copies its parameters and time base. After construction come
 * the calls of add, in film order, then one finish. Nearly all library results go through check,
 * so that a failure ends in the file's own error.
 */
#include "film/video/video_film.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "whole_file/whole_file.h"

namespace {

constexpr int ioBufferSize = 1 << 16;
constexpr int encoderThreads = 4;

struct Settings {
  const char* container;
  const char* encoder;
  // Quick, and of a quality at which flat colours stay flat.
  std::vector<std::pair<const char*, const char*>> options;
};

// With libvpx-vp9, crf means constant quality only while the bitrate b is 0; with a bitrate set it
// would merely bound the quality. The value of tile-columns is a power of two, so 2 allows up to
// four columns.
Settings settingsOf(VideoKind kind) {
  if (kind == VideoKind::webm)
    return {"webm",
            "libvpx-vp9",
            {{"deadline", "realtime"},
             {"cpu-used", "8"},
             {"row-mt", "1"},
             {"crf", "20"},
             {"b", "0"},
             {"tile-columns", "2"}}};
  return {"mp4", "libx264", {{"preset", "veryfast"}, {"tune", "animation"}, {"crf", "16"}}};
}

std::string errorText(int error) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(error, text, sizeof text);
  return text;
}

class VideoFilm : public FilmWriter {
 public:
  VideoFilm(const std::string& path, VideoKind kind, const FilmFormat& format);
  ~VideoFilm() override;

  void add(const FilmFrame& frame, std::int64_t frames) override;
  void finish() override;

 private:
  static int writeBytes(void* opaque, std::uint8_t* bytes, int length);
  static std::int64_t seek(void* opaque, std::int64_t offset, int whence);
  void check(int result);
  void openEncoder(const Settings& settings);
  void openContainer(const Settings& settings);
  void convert(const FilmFrame& frame);
  void send(const AVFrame* frame);

  WholeFile file_;
  const FilmFormat format_;
  int width_, height_;
  // The errno of a failed write, 0 while there was none.
  int writeError_ = 0;
  AVFormatContext* container_ = nullptr;
  AVCodecContext* encoder_ = nullptr;
  AVStream* stream_ = nullptr;
  SwsContext* scaler_ = nullptr;
  AVFrame* picture_ = nullptr;
  AVPacket* packet_ = nullptr;
  std::vector<std::uint32_t> colours_;  // the frame in 0xAARRGGBB, as the scaler reads it
  // The timestamp of the next picture sent, counted in film frames.
  std::int64_t nextFrame_ = 0;
};

VideoFilm::VideoFilm(const std::string& path, VideoKind kind, const FilmFormat& format)
    : file_(path),
      format_(format),
      width_(screenWidth * format.scale),
      height_(screenHeight * format.scale),
      colours_(screenWidth * screenHeight) {
  // The libraries' own notes would interleave with the progress line; a failure is told once,
  // by the error this throws.
  av_log_set_level(AV_LOG_QUIET);
  const Settings settings = settingsOf(kind);
  openEncoder(settings);
  openContainer(settings);
  // Nearest pixel, so that every screen pixel is a sharp square; BT.709 colours, which the
  // stream says it has.
  scaler_ = sws_getContext(screenWidth, screenHeight, AV_PIX_FMT_BGRA, width_, height_,
                           AV_PIX_FMT_YUV420P, SWS_POINT, nullptr, nullptr, nullptr);
  if (scaler_ == nullptr) file_.fail("cannot convert the colours");
  // Full-range RGB in, limited-range BT.709 out, with brightness, contrast and saturation
  // unchanged (1 << 16 is 1.0). This must agree with the range and colour space openEncoder sets,
  // or players would show other colours.
  sws_setColorspaceDetails(scaler_, sws_getCoefficients(SWS_CS_DEFAULT), 1,
                           sws_getCoefficients(SWS_CS_ITU709), 0, 0, 1 << 16, 1 << 16);
  picture_ = av_frame_alloc();
  packet_ = av_packet_alloc();
  if (picture_ == nullptr || packet_ == nullptr) file_.fail(errorText(AVERROR(ENOMEM)));
  picture_->format = AV_PIX_FMT_YUV420P;
  picture_->width = width_;
  picture_->height = height_;
  check(av_frame_get_buffer(picture_, 0));
}

// The write buffer is freed by hand, as freeing the I/O context leaves it alone. It is taken from
// the context because libavformat may have replaced the one first allocated.
VideoFilm::~VideoFilm() {
  av_packet_free(&packet_);
  av_frame_free(&picture_);
  sws_freeContext(scaler_);
  avcodec_free_context(&encoder_);
  if (container_ != nullptr) {
    if (container_->pb != nullptr) av_freep(&container_->pb->buffer);
    avio_context_free(&container_->pb);
    avformat_free_context(container_);
  }
}

// A negative result is a failure. A write error noted by writeBytes is told first, since it names
// the cause behind the library's code.
void VideoFilm::check(int result) {
  if (result >= 0) return;
  file_.fail(writeError_ != 0 ? std::strerror(writeError_) : errorText(result));
}

void VideoFilm::openEncoder(const Settings& settings) {
  const AVCodec* codec = avcodec_find_encoder_by_name(settings.encoder);
  if (codec == nullptr) file_.fail(std::string("no encoder ") + settings.encoder);
  encoder_ = avcodec_alloc_context3(codec);
  if (encoder_ == nullptr) file_.fail(errorText(AVERROR(ENOMEM)));
  encoder_->width = width_;
  encoder_->height = height_;
  // One tick is one film frame, so timestamps are plain frame numbers.
  encoder_->time_base = {1, format_.fps};
  encoder_->framerate = {format_.fps, 1};
  encoder_->pix_fmt = AV_PIX_FMT_YUV420P;
  // At most ten seconds between key frames: 250 frames at 25 fps.
  encoder_->gop_size = 10 * format_.fps;
  encoder_->thread_count = encoderThreads;
  encoder_->color_range = AVCOL_RANGE_MPEG;
  encoder_->colorspace = AVCOL_SPC_BT709;
  encoder_->color_primaries = AVCOL_PRI_BT709;
  encoder_->color_trc = AVCOL_TRC_IEC61966_2_1;
  AVDictionary* options = nullptr;
  for (const auto& [name, value] : settings.options) av_dict_set(&options, name, value, 0);
  const int opened = avcodec_open2(encoder_, codec, &options);
  // Freed before the check, which does not come back on failure.
  av_dict_free(&options);
  check(opened);
}

void VideoFilm::openContainer(const Settings& settings) {
  check(avformat_alloc_output_context2(&container_, nullptr, settings.container, nullptr));
  stream_ = avformat_new_stream(container_, nullptr);
  if (stream_ == nullptr) file_.fail(errorText(AVERROR(ENOMEM)));
  stream_->time_base = encoder_->time_base;
  check(avcodec_parameters_from_context(stream_->codecpar, encoder_));
  auto* buffer = static_cast<unsigned char*>(av_malloc(ioBufferSize));
  // The callbacks get this object's address, so it must stay where it is while the container
  // lives. Without a seek callback libavformat treats the output as a stream it cannot go back in.
  container_->pb = avio_alloc_context(buffer, ioBufferSize, 1, this, nullptr, writeBytes,
                                      file_.seekable() ? seek : nullptr);
  if (container_->pb == nullptr) {
    av_free(buffer);
    file_.fail(errorText(AVERROR(ENOMEM)));
  }
  check(avformat_write_header(container_, nullptr));
}

int VideoFilm::writeBytes(void* opaque, std::uint8_t* bytes, int length) {
  auto* film = static_cast<VideoFilm*>(opaque);
  if (std::fwrite(bytes, 1, static_cast<std::size_t>(length), film->file_.stream()) ==
      static_cast<std::size_t>(length))
    return length;
  film->writeError_ = errno;
  return AVERROR(errno);
}

std::int64_t VideoFilm::seek(void* opaque, std::int64_t offset, int whence) {
  std::FILE* file = static_cast<VideoFilm*>(opaque)->file_.stream();
  // A question for the size only: the position is put back afterwards.
  if (whence == AVSEEK_SIZE) {
    const off_t here = ftello(file);
    if (fseeko(file, 0, SEEK_END) != 0) return AVERROR(errno);
    const off_t size = ftello(file);
    fseeko(file, here, SEEK_SET);
    return size;
  }
  // AVSEEK_FORCE is a flag of libavformat's that fseeko does not know.
  if (fseeko(file, offset, whence & ~AVSEEK_FORCE) != 0) return AVERROR(errno);
  return ftello(file);
}

void VideoFilm::convert(const FilmFrame& frame) {
  std::uint32_t colours[filmColourCount];
  for (int i = 0; i < filmColourCount; ++i)
    colours[i] = 0xff000000 | filmColour(frame.palette, std::uint8_t(i));
  for (std::size_t i = 0; i < colours_.size(); ++i)
    colours_[i] = colours[frame.pixels[i] % filmColourCount];
  // The encoder may still hold the last picture's buffer; this gives the picture one of its own
  // before the scaler writes into it.
  check(av_frame_make_writable(picture_));
  const auto* source = reinterpret_cast<const std::uint8_t*>(colours_.data());
  const int pitch = screenWidth * static_cast<int>(sizeof(std::uint32_t));
  sws_scale(scaler_, &source, &pitch, 0, screenHeight, picture_->data, picture_->linesize);
}

// The frame into the encoder (none: the end), and what it has ready into the file.
void VideoFilm::send(const AVFrame* frame) {
  check(avcodec_send_frame(encoder_, frame));
  for (;;) {
    const int received = avcodec_receive_packet(encoder_, packet_);
    // The encoder wants another frame, or is drained after the end. Emptying it each time leaves
    // it ready for the next frame.
    if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return;
    check(received);
    // Every frame lasts one frame of the film, the last one too.
    if (packet_->duration == 0) packet_->duration = 1;
    // Writing the header may have changed the stream's time base. At 25 fps, frame 3 becomes 120
    // in a stream that counts milliseconds.
    av_packet_rescale_ts(packet_, encoder_->time_base, stream_->time_base);
    packet_->stream_index = stream_->index;
    // This takes over the packet's data and leaves it blank for the next round.
    check(av_interleaved_write_frame(container_, packet_));
  }
}

// A held frame is converted once and sent again with rising timestamps: 3 frames from number 10 go
// out as 10, 11 and 12, and the next add starts at 13.
void VideoFilm::add(const FilmFrame& frame, std::int64_t frames) {
  convert(frame);
  for (std::int64_t i = 0; i < frames; ++i) {
    picture_->pts = nextFrame_++;
    send(picture_);
  }
}

void VideoFilm::finish() {
  send(nullptr);
  check(av_write_trailer(container_));
  // Buffered writes can fail without a returned error, so the context's error is checked after the
  // flush. The file is kept only once all of this has succeeded.
  avio_flush(container_->pb);
  check(container_->pb->error);
  file_.keep();
}

}  // namespace

std::unique_ptr<FilmWriter> openVideoFilm(const std::string& path, VideoKind kind,
                                          const FilmFormat& format) {
  return std::make_unique<VideoFilm>(path, kind, format);
}
