// The frames of a movie, computed on several threads a few frames ahead of the caller, who takes
// them strictly in order (to encode them as they come). Only the frames in flight are held, so
// memory stays bounded by the frame size, whatever the movie's length.
//
// Each frame is the picture of its window at the frame's size and limit, row by row through the
// program's row kernel (the pixel grid of `trolldyp render` at that size), so every frame is
// bit for bit what `trolldyp render` computes for its window. The threads take single rows of the
// frames in flight, in order, so the rows of one frame are spread over all of them and the next
// frames are begun while the caller still encodes an earlier one.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "picture/escape_row.h"
#include "tools/movie_plan.h"

namespace tools {

class MovieFrames {
 public:
  // Starts computing the plan's frames at width × height; `threads` 1 computes each frame on the
  // caller's thread when it is asked for.
  MovieFrames(const MoviePlan& plan, int width, int height, unsigned threads);
  // Stops the threads after the rows they are computing.
  ~MovieFrames();
  MovieFrames(const MovieFrames&) = delete;
  MovieFrames& operator=(const MovieFrames&) = delete;

  // Frame `index` (asked in order from 0, each once): width × height colour indices 0..15, the top
  // row first; valid until the next call.
  const std::uint8_t* frame(int index);

  // Frames held at once.
  int framesInFlight() const { return inFlight_; }

 private:
  struct Slot {
    std::vector<std::uint8_t> pixels;
    RowWindow window{};
    int frame = -1;    // guarded by mutex_: the frame the slot holds or is being computed into
    int rowsLeft = 0;  // guarded by mutex_: rows of it not yet complete
  };

  void work();
  void computeRow(Slot& slot, int row);

  const MoviePlan& plan_;
  const int width_;
  const int height_;
  int inFlight_ = 1;
  std::vector<Slot> slots_;
  std::mutex mutex_;
  std::condition_variable frameDone_;  // a frame was completed
  std::condition_variable slotFree_;   // the caller moved on, or the work ends
  int nextFrame_ = 0;                  // guarded by mutex_: the frame of the next row to start
  int nextRow_ = 0;                    // guarded by mutex_: that row
  int taken_ = 0;                      // guarded by mutex_: frames below this one are free
  bool quit_ = false;                  // guarded by mutex_
  std::vector<std::thread> threads_;
};

}  // namespace tools
