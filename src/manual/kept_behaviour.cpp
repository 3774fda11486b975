// What the original program does that a newcomer may not expect, kept as it was: the forms, the
// file list, the printer dump and the save questions (src/forms, src/shell/commands).
#include "manual/manual.h"

namespace manual {
namespace {

// Each entry is one paragraph made of adjacent string literals, which the compiler joins; only the
// comma after the last literal ends it. A comma left out would run two entries together without an
// error, and a literal needs its own blank at the end where the sentence goes on in the next.
// Unlike the key and exit code rows, these are whole sentences with their own full stops. Quoted
// questions keep the blanks inside their quotation marks, as part of the text shown.
constexpr const char* kKept[] = {
    "The save command's file name field starts with the cursor on the first letter of the "
    "previous name, in insert mode: what is typed goes in front of the old name, which is cut at "
    "8 characters (`X` typed before `BILDE` gives `XBILDE`). Ctrl-Y clears the field; Ins "
    "switches to overwriting, for every later field too.",
    "A field ends its edit when its last position is typed, as if Enter were pressed: the eighth "
    "letter of a file name saves at once, and in the new-values form the cursor goes on to the "
    "next field.",
    "The file list of \"Hent bilde fra disk\" shows at most 50 picture files, in the order of "
    "their names, and only files whose names are DOS names ending `.TDP` (in any case): at most 8 "
    "characters before the dot, none that DOS refuses (such as a blank, `+`, `;`, `=`, `[` or "
    "`]`), all of them in code page 865. `Mitt bilde.tdp`, `LANGTNAVN.TDP` and `BILDE.TDP.png` "
    "are not listed.",
    "The new-values form takes any text as a number, as far as it reads as one, without a "
    "message: `12abc` gives 12, a text that is no number 0. Any iteration limit and any four "
    "edges are taken, in any order.",
    "The printer dump (D in the zoom window) prints the black pixels (colour 0) as dots and "
    "leaves every other colour blank; B in the zoom window shows the screen so, colour 0 black "
    "and the others grey.",
    "The question \" Bildet er ikke lagret. Lagre? (J/N) \" is asked once per picture: after N the "
    "picture counts as saved, and no reset, load, new values, zoom, quit or closing of the window "
    "asks again. After J the command goes on only once the picture was saved.",
    "Saving under the name of a file that exists asks \" Filen eksisterer. Overskriv? (J/N) \": J "
    "writes over it, N asks for another name, Esc gives up. Names match in any case, so `bilde` "
    "finds `bilde.tdp` too.",
};

}  // namespace

// Both consts are needed: the table is constexpr, so its pointers are as fixed as the characters
// they point to. Its entries come out in the table's order, and the span stays valid for the whole
// run.
std::span<const char* const> keptBehaviour() { return kKept; }

}  // namespace manual
