// The run-time library the program was linked with: clock and pause, key test and key read,
// binary file services, existence test, directory search, path split and join, upper-casing,
// memory blocks and program exit. Built on the virtual BIOS and DOS of this folder.
//
// The standard C formatting and conversions (vsnprintf, atof, atol) are the host's.
// Not provided: text-mode file translation, console I/O other than the key functions, signals,
// the rest of the library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// --- time ----------------------------------------------------------------------------------------

// clock(): processor time in ticks of 18.2 per second, counted from the start of the run.
inline constexpr double kTicksPerSecond = 18.2;
std::int32_t clock();

// delay(): pause for ms milliseconds. The frontend decides how long it really waits (a window
// waits, the headless runner returns at once).
void delayMs(std::uint32_t ms);

// --- keys ----------------------------------------------------------------------------------------

// kbhit(): is a key waiting? (INT 16h AH=01h, or the second byte of an extended key.)
bool keyWaiting();

// getch(): read one key without echo and without the program's hotkeys, waiting for it. An
// extended key gives 0 first and its scan code on the next call.
int readKeyNoEcho();

// --- files (binary mode, handles as DOS gives them; -1 on failure) -------------------------------

int openRead(const char* name);   // open(name, O_RDONLY | O_BINARY)
int openWrite(const char* name);  // open(name, O_WRONLY | O_BINARY): existing file, not truncated
int read(int handle, void* buffer, unsigned count);         // bytes read, 0 at end, -1 on failure
int write(int handle, const void* buffer, unsigned count);  // bytes written, -1 on failure
int close(int handle);                                      // 0, or -1 on failure
bool fileExists(const char* name);                          // access(name, 0) == 0
int commit(int handle);  // _commit(handle): written data on the disk (INT 21h AH=68h); 0 or -1
// _chmod(name, 0): the DOS attributes (01h read-only, 10h directory; INT 21h AH=43h); -1 when
// there is no such entry, -2 for a name DOS refuses.
int fileAttributes(const char* name);
int rename(const char* oldName, const char* newName);  // rename() (INT 21h AH=56h); 0 or -1
int remove(const char* name);                          // remove() (INT 21h AH=41h); 0 or -1
// creattemp(): a new file of a unique name in the current directory (INT 21h AH=5Ah), opened for
// reading and writing; its handle, with its DOS name in `name`, or -1.
int createTemporary(std::string& name);

// --- directory search (findfirst / findnext) -----------------------------------------------------

inline constexpr std::uint8_t kOrdinaryFiles = 0x00;  // no hidden, system or directory entries

// The caller's search block: the entries still to deliver and the one found last.
struct FindBlock {
  std::vector<std::string> entries;  // DOS names (code page 865), in search order
  std::size_t next = 0;
  std::string name;  // the entry found last, e.g. "TEST.TDP"
};

// Starts a search of the current directory for the DOS pattern (wildcards * and ?, 8.3 rules)
// among the entries the attributes allow (kOrdinaryFiles: regular files only; 10h: directories
// too). Only host names that are DOS names as they stand take part (see dos::listDirectory).
// Name and extension are matched separately, as DOS does: "*" fills the rest of its part with
// "?", and "?" matches any character or the end of the part, so "*.TDP" matches "A.TDP" but not
// "TEST.TD" or "TESTTDP", and "*" alone matches only names without an extension. Entries come in
// order of their DOS names. Returns 0 with block.name set, or -1 when nothing matches (also for a
// pattern DOS refuses, such as one with a path).
int findFirst(const char* pattern, std::uint8_t attributes, FindBlock& block);
// The next entry of the search: 0 with block.name set, or -1 when there is none.
int findNext(FindBlock& block);

// --- paths (fnsplit / fnmerge)
// ---------------------------------------------------------------------

struct PathParts {
  std::string drive;      // "B:" or empty
  std::string directory;  // "\\PICS\\" or empty
  std::string name;       // at most 8 characters
  std::string extension;  // ".DAT" (the dot and at most 3 characters) or empty
};
// Splits a path into drive, directory, name and extension; leading blanks are skipped. The drive
// is kept as typed ("b:x.dat" gives "b:", "x", ".dat"); the directory runs to the last \ or /;
// the extension starts at the last dot of the rest. Name and extension are cut to their lengths.
PathParts splitPath(std::string_view path);
// Joins the parts again: drive + directory + name + extension, adding a missing ":" after the
// drive, "\" after the directory and "." before the extension.
std::string joinPath(const PathParts& parts);

// strupr(): upper-cases a..z in place (other bytes stay).
char* upperCase(char* text);

// --- memory --------------------------------------------------------------------------------------

// malloc()/farmalloc(): a block of bytes counted against the machine's memory budget
// (`--memory`) with its exact size; nullptr for 0 bytes and when the budget or the host cannot
// give it.
void* allocate(std::size_t bytes);
// free(): gives a block back to the budget; nullptr is ignored, as are pointers not from allocate
// and blocks already released. A block obtained before the machine was booted again stays valid
// until it is released; releasing it then frees it without crediting the new machine's budget.
void release(void* block);
// Bytes still available in the budget.
std::size_t memoryAvailable();

// --- exit ----------------------------------------------------------------------------------------

// exit(): flushes and closes the open files and ends the program with the code. The virtual PC
// unwinds to the platform's entry (pc::ExitRequest), which ends the frontend and writes the final
// text screen's non-blank lines to standard output. As with DOS, only the low 8 bits of the code
// remain (exit(-1) ends with 255).
[[noreturn]] void exit(int code);

}  // namespace rt
