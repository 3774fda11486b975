#include "picture/render_rows.h"

#include <algorithm>
#include <cstdint>

#include "picture/picture.h"
#include "picture/row_engine.h"
#include "platform/machine.h"
#include "platform/rt.h"

int picturedRows() { return std::clamp<int>(picture.linesDone, 0, kPictureRows); }

void storePictureRow(int row, const RowColours& colours) {
  PictureRow* stored = picture.rows[row];
  if (!stored) return;
  for (int x = 0; x < kPictureColumns; x += 2)
    stored->bytes[x / 2] = static_cast<std::uint8_t>(colours[x] * 16 + colours[x + 1]);
}

int renderRows(const PixelSteps& steps, unsigned threads, RowSink& sink) {
  int stop = 0;
  const std::int32_t t0 = rt::clock();
  int row = picturedRows();
  // The rows are computed ahead by the engine (row k from the bottom at ci = k·dy + yMin, each
  // pixel by the escape-time iteration) and taken here one by one, in order.
  const RowWindow window{picture.xMin, steps.dx, picture.yMin, steps.dy, picture.maxIter};
  RowEngine engine(pc::machine().config.rowPool, window, row, threads);
  while (row < kPictureRows && stop == 0) {
    const RowColours& colours = engine.row(row);
    storePictureRow(row, colours);
    stop = sink.takeRow(row, colours) ? 0 : 1;
    ++row;
  }
  // The rows computed beyond the last one taken are dropped with the engine.
  engine.stop();
  // The tick difference in 32-bit unsigned arithmetic, so that a clock that wraps still counts.
  const auto spent = static_cast<std::uint32_t>(static_cast<std::uint32_t>(rt::clock()) -
                                                static_cast<std::uint32_t>(t0));
  picture.timeUsed += spent;
  picture.linesDone = static_cast<std::int16_t>(row);
  return stop;
}
