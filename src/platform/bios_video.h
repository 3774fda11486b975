// The video BIOS, INT 10h, as the virtual PC's adapter answers it (the adapter kind comes from the
// machine's configuration, `--adapter`).
//
// Provided: the functions the program uses (00h, 01h, 02h, 03h, 05h, 06h, 07h, 08h, 0Eh for the
// bell, 0Fh, 10h/00h, 10h/02h, 11h/12h, 12h with BL = 10h, 1Ah/00h), keeping the BIOS data area
// fields of bios_data_area.h and the adapter's registers as a real EGA/VGA BIOS does.
// Supported modes: 3 (80 × 25 colour text), 7 (80 × 25 monochrome text) and 10h (640 × 350,
// 16 colours); a mode the adapter cannot show (any other number, 7 on a colour adapter, 3 or 10h
// in monochrome operation, 10h without an EGA-class BIOS) is not set and nothing changes.
// Not provided: teletype output of characters other than the bell, pixel functions, light pen,
// write string, the other font and palette subfunctions.
#pragma once

#include <cstdint>

namespace bios {

// INT 10h AH=00h: set video mode AL. Clears the mode's memory (text: blanks in attribute 07h over
// the whole 32 KiB of text memory; graphics: all four planes 0), loads the mode's default palette,
// resets the adapter registers, the active page (0), the page start (0), all eight cursor
// positions (0, 0) and the cursor shape, and sets 40:49h, 4Ah, 4Ch, 84h, 85h.
void setVideoMode(std::uint8_t mode);

// INT 10h AH=01h: set cursor shape, CH = start line (bit 5: cursor off), CL = end line. Stores
// CX in 40:60h and programs CRTC registers 0Ah and 0Bh.
void setCursorShape(std::uint16_t cx);

// INT 10h AH=02h: set the cursor position of page BH to row DH, column DL (40:50h + 2·page); on the
// active page of a text mode the CRTC cursor location (0Eh/0Fh) follows: 40:4Eh / 2 + row ·
// columns + column. A page above 7 (which would land on 40:60h and beyond) is ignored.
void setCursorPosition(std::uint8_t page, std::uint8_t row, std::uint8_t column);

struct CursorState {
  std::uint8_t row = 0;     // DH
  std::uint8_t column = 0;  // DL
  std::uint16_t shape = 0;  // CX: CH start line, CL end line (from 40:60h)
};
// INT 10h AH=03h: read the cursor position of page BH and the cursor shape (a page above 7
// answers row 0, column 0).
CursorState readCursor(std::uint8_t page);

// INT 10h AH=05h: select the active display page AL: 40:62h, 40:4Eh = page × page size, CRTC start
// address (text modes: 40:4Eh / 2 cells; mode 10h: 40:4Eh bytes), and the CRTC cursor location
// from the page's cursor. A page the mode lacks changes nothing: text modes have as many pages as
// fit in 32 KiB (16 KiB on a CGA), at most 8; mode 10h has 2 (1 with 64 KB).
void selectPage(std::uint8_t page);

// INT 10h AH=06h (scroll up) and AH=07h (scroll down): scroll the rectangle of rows CH..DH and
// columns CL..DL of the active page by AL lines (0: blank it all), filling with blanks in
// attribute BH. Corners beyond the screen are cut to it; a rectangle with its right or bottom
// edge before its left or top edge changes nothing. In mode 10h the rectangle is scrolled in
// character cells of the planes (fill colour = BH's low four bits).
void scrollUp(std::uint8_t lines, std::uint8_t attribute, std::uint8_t top, std::uint8_t left,
              std::uint8_t bottom, std::uint8_t right);
void scrollDown(std::uint8_t lines, std::uint8_t attribute, std::uint8_t top, std::uint8_t left,
                std::uint8_t bottom, std::uint8_t right);

struct CharAttr {
  std::uint8_t character = 0;  // AL
  std::uint8_t attribute = 0;  // AH
};
// INT 10h AH=08h: read the character and attribute at the cursor of page BH (text modes; in
// mode 10h it answers 0, 0).
CharAttr readCharAttr(std::uint8_t page);

// INT 10h AH=0Eh: teletype output of AL on page BH with colour BL. Only the bell (07h) is
// provided: it tells the frontend to sound it; every other character is ignored.
void teletype(std::uint8_t character, std::uint8_t page, std::uint8_t colour);

struct VideoState {
  std::uint8_t mode = 0;     // AL
  std::uint8_t columns = 0;  // AH
  std::uint8_t page = 0;     // BH
};
// INT 10h AH=0Fh: read the current video mode, the columns and the active page.
VideoState getVideoState();

// INT 10h AX=1000h: set palette register BL to BH (EGA-class adapters only; the value is masked
// to 6 bits). BL = 11h sets the overscan register; other numbers above 0Fh are ignored.
void setPaletteRegister(std::uint8_t index, std::uint8_t value);

// INT 10h AX=1002h: set the 16 palette registers and the overscan register from the 17 bytes at
// ES:DX (here: a host pointer; nullptr is ignored), EGA-class adapters only, each masked to 6 bits.
void setAllPaletteRegisters(const std::uint8_t* registers17);

// INT 10h AX=1112h: load the ROM 8 × 8 character set into block BL and recalculate the screen:
// 43 rows on an EGA (350 lines), 50 on a VGA (400 lines); 40:84h, 85h and 4Ch follow and the
// cursor shape becomes 0607h. Text modes on EGA-class adapters only. The rows follow from the
// frame: 350 lines give 43, 400 give 50. The active page stays if the taller pages still leave it
// in text memory (else page 0 is shown); text memory is not cleared. Every block shows the font.
void loadRom8x8Font(std::uint8_t block);

struct EgaInformation {
  std::uint8_t bh = 0;  // 0 colour operation, 1 monochrome
  std::uint8_t bl = 0;  // memory code 0 = 64 KB .. 3 = 256 KB; left at 10h without an EGA BIOS
  std::uint8_t ch = 0;  // feature bits
  std::uint8_t cl = 0;  // switch settings
};
// INT 10h AH=12h BL=10h: return EGA information. BH is 1 while a monochrome mode (7) is in effect,
// 0 otherwise; BL the memory code (3, or 0 for the 64 KB EGA); CH 0, CL 9. Without an EGA-class
// BIOS (`--adapter cga`) the registers come back as they went in: BL = 10h, BH, CH, CL 0.
EgaInformation getEgaInformation();

// INT 10h AH=12h BL=30h: select the scan lines of the text modes set from now on (AL: 0 = 200,
// 1 = 350, 2 = 400), kept in 40:89h. VGA-class BIOS only; returns true (AL = 12h) when it took,
// false with nothing changed otherwise. A 350-line VGA text mode has 14-line cells, so loading
// the 8 × 8 font then gives 43 rows as on an EGA.
bool selectScanLines(std::uint8_t code);

struct DisplayCombination {
  std::uint8_t al = 0;  // 1Ah when the function is supported (VGA-class BIOS)
  std::uint8_t bl = 0;  // active display code
  std::uint8_t bh = 0;  // alternate display code
};
// INT 10h AX=1A00h: read the display combination code. Only a VGA-class BIOS answers AL = 1Ah;
// the others leave AL at 00h.
DisplayCombination readDisplayCombination();

}  // namespace bios
