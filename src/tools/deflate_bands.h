// One zlib stream (RFC 1950) of a large input, compressed in bands on several threads: the
// input is cut into bands of a fixed size, each band deflated on its own into raw deflate blocks
// that end on a byte boundary (a sync flush; the last band ends the stream), and the pieces are
// put one after the other between the stream's header and the Adler-32 of the whole input,
// combined from the bands' (as parallel gzip tools do). A band starts with an empty dictionary,
// which costs a little of the compression, nothing of the data.
//
// The bands depend only on the band size, never on the threads: the stream's bytes are the same
// whatever the number of threads, one included (then every band is compressed on the caller's
// thread). The pieces leave in order through the writer as soon as they are ready; the bands
// held at once are bounded (a few per thread), so memory stays bounded however long the input.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tools {

class DeflateBands {
 public:
  // Receives the stream's bytes in order; false stops the stream (a write failed).
  using Writer = std::function<bool(const std::uint8_t* data, std::size_t size)>;

  // Bands of `bandBytes` input bytes, compressed at `level` (zlib's 0..9) on `threads` threads.
  DeflateBands(int level, std::size_t bandBytes, unsigned threads, Writer writer);
  ~DeflateBands();
  DeflateBands(const DeflateBands&) = delete;
  DeflateBands& operator=(const DeflateBands&) = delete;

  // The next input bytes. False when the writer failed or zlib did.
  bool append(const std::uint8_t* data, std::size_t size);
  // The last band, every piece written, then the Adler-32. False as append().
  bool finish();

 private:
  struct Band {
    std::vector<std::uint8_t> in;
    std::vector<std::uint8_t> out;
    std::size_t size = 0;  // of the input
    unsigned long adler = 1;
    bool last = false;
    bool taken = false;  // a thread compresses it
    bool done = false;
    bool failed = false;
  };

  void compress(Band& band) const;
  // Hands the band being filled to the threads (or compresses it here), and writes what is ready.
  bool seal(bool last);
  // Writes the finished bands at the front; with `all`, waits for every band first.
  bool writeReady(bool all);
  bool write(const std::uint8_t* data, std::size_t size);
  void work();

  const int level_;
  const std::size_t bandBytes_;
  const std::size_t mostInFlight_;
  Writer writer_;
  std::unique_ptr<Band> filling_;
  unsigned long adler_ = 1;
  bool headerWritten_ = false;
  bool ok_ = true;

  std::mutex mutex_;
  std::condition_variable work_;                // a band to compress, or the end
  std::condition_variable done_;                // a band compressed
  std::deque<std::unique_ptr<Band>> inFlight_;  // guarded by mutex_, in the stream's order
  bool quit_ = false;                           // guarded by mutex_
  // Bands written, kept for the next ones: their buffers are reused, never given back to the
  // system band after band (which would cost page faults, and every thread's core an interrupt).
  std::vector<std::unique_ptr<Band>> spare_;
  std::vector<std::thread> threads_;
};

}  // namespace tools
