// The keyboard BIOS, INT 16h, over the BIOS keyboard buffer (a ring of 15 keystrokes at
// 40:1Eh..3Dh with head 40:1Ah and tail 40:1Ch), plus the keyboard interrupt's side that stores
// keystrokes, which the frontends use.
//
// A keystroke is one word: the scan code in the high byte, the character in the low byte.
// The ring's bounds come from 40:80h and 40:82h (the standard 1Eh and 3Eh when they make no
// sense); a head or tail that a program has set outside the ring counts as an empty buffer and is
// set back to its start.
// Provided: functions 00h (read) and 01h (test), the Scroll Lock flag at 40:17h bit 4.
// Not provided: the extended functions 10h..12h, shift-state changes other than Scroll Lock,
// typematic rate setting, Ctrl-Break handling (the flag byte 40:71h is kept, never set).
#pragma once

#include <cstdint>
#include <optional>

namespace bios {

// INT 16h AH=01h: is a keystroke waiting? Returns it without taking it (ZF clear, AX = keystroke),
// or nothing (ZF set). Every call tells the frontend that the program checked for a key.
std::optional<std::uint16_t> peekKeystroke();

// INT 16h AH=00h: take the next keystroke, waiting for one. While the buffer is empty the frontend
// is told that the program waits; a frontend that cannot deliver one ends the run (the headless
// runner with exit code 3 when its script is used up).
std::uint16_t readKeystroke();

// The keyboard interrupt's part (INT 09h storing a key): appends a keystroke to the buffer.
// Returns false, dropping the keystroke, when the buffer is full (15 keystrokes).
bool storeKeystroke(std::uint16_t keystroke);

// Number of keystrokes waiting in the buffer (for frontends and tests; no BIOS call).
int keystrokesWaiting();

// Scroll Lock, as the keyboard interrupt toggles it (40:17h bit 4).
void toggleScrollLock();

}  // namespace bios
