#include "tools/deflate_bands.h"

#include <zlib.h>

#include <system_error>

namespace tools {

namespace {

// Bands held at once per thread: enough that no thread waits for the writer while bands take
// different times to compress.
constexpr std::size_t kBandsPerThread = 3;

}  // namespace

DeflateBands::DeflateBands(int level, std::size_t bandBytes, unsigned threads, Writer writer)
    : level_(level),
      bandBytes_(bandBytes > 0 ? bandBytes : 1),
      mostInFlight_(kBandsPerThread * (threads > 1 ? threads : 1)),
      writer_(std::move(writer)),
      filling_(std::make_unique<Band>()) {
  filling_->in.reserve(bandBytes_);
  // A thread the host refuses leaves the bands to those started (or to the caller).
  if (threads > 1) {
    try {
      for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
    }
  }
}

DeflateBands::~DeflateBands() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  work_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

bool DeflateBands::append(const std::uint8_t* data, std::size_t size) {
  while (ok_ && size > 0) {
    const std::size_t room = bandBytes_ - filling_->in.size();
    const std::size_t part = size < room ? size : room;
    filling_->in.insert(filling_->in.end(), data, data + part);
    data += part;
    size -= part;
    if (filling_->in.size() == bandBytes_ && !seal(false)) return false;
  }
  return ok_;
}

bool DeflateBands::finish() {
  if (!ok_ || !seal(true) || !writeReady(true)) return false;
  const std::uint8_t trailer[4] = {
      static_cast<std::uint8_t>(adler_ >> 24), static_cast<std::uint8_t>(adler_ >> 16),
      static_cast<std::uint8_t>(adler_ >> 8), static_cast<std::uint8_t>(adler_)};
  return write(trailer, sizeof trailer);
}

// Raw deflate blocks of the band: ended by a sync flush (an empty stored block, so that the next
// band's blocks start on a byte), the last band by the stream's final block.
void DeflateBands::compress(Band& band) const {
  band.size = band.in.size();
  band.adler = adler32(1, band.in.data(), static_cast<uInt>(band.size));
  z_stream z{};
  if (deflateInit2(&z, level_, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    band.failed = true;
    return;
  }
  band.out.resize(deflateBound(&z, static_cast<uLong>(band.in.size())) + 16);
  z.next_in = band.in.data();
  z.avail_in = static_cast<uInt>(band.in.size());
  const int flush = band.last ? Z_FINISH : Z_SYNC_FLUSH;
  int result = Z_OK;
  for (;;) {
    z.next_out = band.out.data() + z.total_out;
    z.avail_out = static_cast<uInt>(band.out.size() - z.total_out);
    result = deflate(&z, flush);
    if (result == Z_STREAM_END || (result == Z_OK && z.avail_out > 0)) break;
    if (result != Z_OK && result != Z_BUF_ERROR) break;
    band.out.resize(band.out.size() * 2);
  }
  band.failed = !(band.last ? result == Z_STREAM_END : result == Z_OK) || z.avail_in != 0;
  band.out.resize(z.total_out);
  deflateEnd(&z);
}

bool DeflateBands::seal(bool last) {
  std::unique_ptr<Band> band = std::move(filling_);
  band->last = last;
  if (spare_.empty()) {
    filling_ = std::make_unique<Band>();
    if (!last) filling_->in.reserve(bandBytes_);
  } else {
    filling_ = std::move(spare_.back());
    spare_.pop_back();
    filling_->in.clear();
    filling_->taken = filling_->done = filling_->failed = false;
  }
  if (threads_.empty()) {
    compress(*band);
    band->done = true;
    const std::lock_guard<std::mutex> lock(mutex_);
    inFlight_.push_back(std::move(band));
  } else {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      inFlight_.push_back(std::move(band));
    }
    work_.notify_one();
  }
  return writeReady(false);
}

bool DeflateBands::writeReady(bool all) {
  for (;;) {
    std::unique_ptr<Band> band;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      if (inFlight_.empty()) return ok_;
      // Waits for the oldest band when every band is to be written, or when too many are held.
      if (all || inFlight_.size() > mostInFlight_)
        done_.wait(lock, [&] { return inFlight_.front()->done; });
      if (!inFlight_.front()->done) return ok_;
      band = std::move(inFlight_.front());
      inFlight_.pop_front();
    }
    if (band->failed) return ok_ = false;
    adler_ = adler32_combine(adler_, band->adler, static_cast<z_off_t>(band->size));
    if (!headerWritten_) {
      // The stream's header as zlib writes it: deflate with a 32 KiB window, the level's mark,
      // and the check bits that make the two bytes a multiple of 31.
      const unsigned mark = level_ < 2 ? 0 : level_ < 6 ? 1 : level_ == 6 ? 2 : 3;
      const unsigned flags = (mark << 6) + (31 - ((0x78u << 8) + (mark << 6)) % 31) % 31;
      const std::uint8_t header[2] = {0x78, static_cast<std::uint8_t>(flags)};
      headerWritten_ = true;
      if (!write(header, sizeof header)) return false;
    }
    if (!band->out.empty() && !write(band->out.data(), band->out.size())) return false;
    spare_.push_back(std::move(band));
  }
}

bool DeflateBands::write(const std::uint8_t* data, std::size_t size) {
  if (ok_ && !writer_(data, size)) ok_ = false;
  return ok_;
}

void DeflateBands::work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    Band* band = nullptr;
    work_.wait(lock, [&] {
      if (quit_) return true;
      for (const std::unique_ptr<Band>& b : inFlight_)
        if (!b->taken) {
          band = b.get();
          return true;
        }
      return false;
    });
    if (band == nullptr) return;
    band->taken = true;
    lock.unlock();
    compress(*band);
    lock.lock();
    band->done = true;
    done_.notify_all();
  }
}

}  // namespace tools
