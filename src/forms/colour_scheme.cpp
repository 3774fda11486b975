/*
 * Keeps one shared set of screen attributes and overwrites it whole from one of two constant
 * tables. Until chooseColourScheme has run, every attribute is 0, black on black, so it must come
 * before anything is drawn with them.
 */
#include "forms/colour_scheme.h"

ColourScheme colourScheme = {};

void colourSchemeReset() { colourScheme = ColourScheme{}; }
bool colourSchemeAtStart() { return colourScheme == ColourScheme{}; }

namespace {

constexpr int kColourTextMode = 3;

// The high digit is the background, the low one the foreground: 0x1F is white on blue, 0x4F white
// on red.
constexpr ColourScheme kColourScheme = {
    .screenAttr = 0x1F,
    .menuTextAttr = 0x1F,
    .menuFrameAttr = 0x1F,
    .menuBarAttr = 0x30,
    .errorTextAttr = 0x4F,
    .errorFrameAttr = 0x47,
    .helpTextAttr = 0x70,
    .helpFrameAttr = 0x71,
    .aboutTextAttr = 0x5F,
    .aboutFrameAttr = 0x5E,
    .dialogTextAttr = 0x3F,
    .dialogFrameAttr = 0x3E,
};

constexpr ColourScheme kMonochromeScheme = {
    .screenAttr = 0x07,
    .menuTextAttr = 0x0F,
    .menuFrameAttr = 0x07,
    .menuBarAttr = 0x70,
    .errorTextAttr = 0x70,
    .errorFrameAttr = 0x70,
    .helpTextAttr = 0x0F,
    .helpFrameAttr = 0x07,
    .aboutTextAttr = 0x0F,
    .aboutFrameAttr = 0x07,
    .dialogTextAttr = 0x0F,
    .dialogFrameAttr = 0x07,
};

}  // namespace

void chooseColourScheme(int videoMode) {
  colourScheme = (videoMode == kColourTextMode) ? kColourScheme : kMonochromeScheme;
}
