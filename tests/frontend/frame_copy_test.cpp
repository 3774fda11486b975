// A frame is drawn from a copy of the machine's hardware alone, as the window's frame worker does.
#include <gtest/gtest.h>

#include <memory>

#include "frontend/render/frame.h"
#include "platform/bios_video.h"
#include "platform/machine.h"
#include "platform/memory.h"

namespace render {
namespace {

TEST(FrameFromHardware, ACopyDrawsTheSameFrameAsTheMachineInTextAndGraphics) {
  std::string error;
  const auto fonts = loadFonts(error);
  ASSERT_TRUE(fonts) << error;
  pc::boot({});
  pc::writeByte({pc::kColourTextSegment, 0}, 'T');
  pc::writeByte({pc::kColourTextSegment, 1}, 0x1E);
  const auto text = std::make_unique<pc::Hardware>(pc::machine().hardware());
  const Frame fromText = renderFrame(*text, *fonts, {true, true});
  EXPECT_EQ(fromText.rgb, renderFrame(pc::machine(), *fonts, {true, true}).rgb);

  bios::setVideoMode(pc::kGraphicsMode);
  pc::writeByte({pc::kGraphicsSegment, 80 * 100 + 5}, 0xF0);
  const auto graphics = std::make_unique<pc::Hardware>(pc::machine().hardware());
  // The machine moves on; the copy keeps what it was.
  pc::boot({});
  const Frame fromGraphics = renderFrame(*graphics, *fonts);
  EXPECT_EQ(fromGraphics.width, 640);
  EXPECT_EQ(fromGraphics.height, 350);
  EXPECT_NE(fromGraphics.at(40, 100), fromGraphics.at(48, 100));
  EXPECT_NE(fromText.rgb, fromGraphics.rgb);
}

}  // namespace
}  // namespace render
