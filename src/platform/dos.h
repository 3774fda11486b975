// DOS, INT 21h file functions and the idle interrupt INT 28h.
//
// Files live in the process's current directory, which stands for the DOS current directory.
// DOS names are 8.3 in code page 865: the name part is cut to 8 characters and the extension to 3,
// as DOS does, and upper-cased with the code page 865 table (æ ø å become Æ Ø Å). A name with a
// path separator (\ or /), a drive ("B:"), an empty name part, more than one dot, or a character
// DOS refuses (controls, blank, " * + , : ; < = > ? [ ] |) is refused with error 3 and touches
// nothing; nothing outside the current directory can be reached. Lookups match host files
// case-insensitively (a host file's name is its DOS name converted from code page 865 to UTF-8);
// new files are created with the upper-case name.
// Handles 0..4 are the standard devices and are not files here; files get 5..19.
// Not provided: other functions, devices as files, sharing, file attributes other than ordinary.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dos {

// DOS error numbers.
inline constexpr std::uint16_t kFileNotFound = 2;
inline constexpr std::uint16_t kPathNotFound = 3;
inline constexpr std::uint16_t kTooManyOpenFiles = 4;
inline constexpr std::uint16_t kAccessDenied = 5;
inline constexpr std::uint16_t kInvalidHandle = 6;
inline constexpr std::uint16_t kInvalidAccessCode = 12;

// The result of a DOS call: error 0 is success (carry clear) and value holds AX (or DX:AX);
// otherwise the carry was set and error holds the DOS error number.
struct Result {
  std::uint16_t error = 0;
  std::uint32_t value = 0;
  bool ok() const { return error == 0; }
};

// The DOS form of a program-given file name (code page 865 bytes): upper case, 8.3, or nullopt
// when DOS refuses it (see above).
std::optional<std::string> canonicalName(std::string_view name);

// INT 21h AH=3Ch: create a file with ordinary attributes (CX = 0), emptying an existing one.
// value = the handle.
Result createFile(std::string_view name);

// INT 21h AH=3Dh: open an existing file; access 0 read, 1 write, 2 read and write (AL).
// value = the handle.
Result openFile(std::string_view name, std::uint8_t access);

// INT 21h AH=3Eh: close a handle.
Result closeFile(std::uint16_t handle);

// INT 21h AH=3Fh: read up to count bytes; value = bytes read (0 at the end of the file).
Result readFile(std::uint16_t handle, void* buffer, std::uint16_t count);

// INT 21h AH=40h: write count bytes; value = bytes written (fewer on a full disk).
Result writeFile(std::uint16_t handle, const void* buffer, std::uint16_t count);

// INT 21h AH=42h: move the file pointer; origin AL (0 start, 1 current, 2 end), offset CX:DX.
// value = the new position (DX:AX).
Result seekFile(std::uint16_t handle, std::int32_t offset, std::uint8_t origin);

// INT 28h: DOS idle. Tells the frontend that the program waits for a key in a loop.
void idle();

// Closes every open file (at program exit); buffered host data is flushed.
void closeAllFiles();

// The host path (in the current directory) of an existing file with this DOS name, matched
// case-insensitively; nullopt when there is none. For the run-time library's services.
std::optional<std::string> findHostFile(std::string_view dosName);

}  // namespace dos
