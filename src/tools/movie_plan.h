// The frames of a zoom movie: the window and the iteration limit of every frame, on the path
// through the movie's windows (movie_path.h), each window of the path shown exactly by one frame.
//
// The frames are spread over the legs by their lengths, so the movie runs at one speed; each leg
// gets at least one frame step. A frame between two path windows has the window the path gives
// there, stored as the program stores a window (doubles), so that `trolldyp render` of that window
// at the frame's size and limit computes the frame exactly. Frames are worked out when asked
// for: a movie of any length holds only its path.
//
// The iteration limit grows with the depth: it is interpolated linearly in the logarithm of the
// frame's width, between the limits of the two path windows the frame lies between (a window
// without a limit of its own has the program's default, 320), or, with a schedule A..B, from A at
// the first window's width to B at the last's (held between A and B beyond them). Where the two
// widths are equal, the share of the way stands in for the logarithm.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/movie_path.h"
#include "tools/tool_common.h"

namespace tools {

inline constexpr int kDefaultMaxIter = 320;

// One window of the path, with the limit it was given (a path file's fifth number, a picture
// file's limit, the limit of a picture the session computed).
struct PathWindow {
  PlaneWindow window;
  std::optional<int> maxIter;
};

// --max-iter N (first == last) or A..B.
struct LimitSchedule {
  int first = kDefaultMaxIter;
  int last = kDefaultMaxIter;
};

struct MovieFrame {
  PlaneWindow window;
  std::int16_t maxIter = kDefaultMaxIter;
  int pathWindow = -1;  // the path window this frame shows, or -1 for a frame between them
};

// What is wrong with a window as a movie's window (edges in order, a finite width and height),
// or an empty text.
std::string movieWindowFault(const PlaneWindow& window);

class MoviePlan {
 public:
  // `windows`: at least two, each without fault; `frames` at least windows.size(); frameHeight:
  // the frames' height in pixels, which decides when two aspect ratios count as one (the heights
  // they give differ by less than half a pixel).
  MoviePlan(std::vector<PathWindow> windows, int frames, std::optional<LimitSchedule> schedule,
            int frameHeight);

  int frameCount() const { return frames_; }
  const std::vector<PathWindow>& windows() const { return windows_; }
  // The frame that shows path window k.
  int keyFrame(int k) const { return keyFrames_[static_cast<std::size_t>(k)]; }
  const PathLeg& leg(int k) const { return legs_[static_cast<std::size_t>(k)]; }

  MovieFrame frame(int index) const;

 private:
  int limitAt(int leg, double fraction, double width, int index) const;

  std::vector<PathWindow> windows_;
  std::vector<PlaneView> views_;
  std::vector<PathLeg> legs_;
  std::vector<int> keyFrames_;
  int frames_;
  std::optional<LimitSchedule> schedule_;
};

}  // namespace tools
