// DOS, INT 21h file functions and the idle interrupt INT 28h.
//
// Files live on the machine's drive (pc::Machine::drive: a host folder, by default the process's
// current directory when the machine was booted, or a folder in memory), which stands for the DOS
// current directory; the DOS reaches files through the drive only.
// DOS names are 8.3 in code page 865: the name part is cut to 8 characters and the extension to 3,
// as DOS does, and upper-cased with the code page 865 table (æ ø å become Æ Ø Å). A name with a
// path separator (\ or /), a drive ("B:"), an empty name part, more than one dot, or a character
// DOS refuses (controls, blank, " * + , : ; < = > ? [ ] |) is refused with error 3 and touches
// nothing; nothing outside the drive's folder can be reached. Lookups match host files
// case-insensitively (a host file's name is its DOS name converted from code page 865 to UTF-8);
// new files are created with the upper-case name.
// Handles 0..4 are the standard devices and are not files here (every call on them gives error
// 6); files get 5..19, the lowest free one first.
// Host files are reached without host buffering, so a read or write moves bytes at once and a
// full disk shows as a short write. Entries that are neither regular files nor directories (pipes,
// devices) are never opened. Symbolic links in the folder are followed for reading only:
// creating, emptying or opening for writing through a link fails with error 5, so that no write
// reaches a file outside the folder.
// Not provided: other functions, devices as files, sharing, setting file attributes,
// the truncation that a DOS write of 0 bytes performs (here it writes nothing).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

// DOS error numbers.
inline constexpr std::uint16_t kInvalidFunction = 1;  // seek origin above 2, or a position below 0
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
// value = the handle (opened for reading and writing). An existing host file that matches is
// emptied in place and keeps its host name; a new one gets the upper-case DOS name. Errors: 3 a
// refused name, 4 no free handle (checked first: nothing is created or emptied), 5 a directory of
// that name, or the host refuses.
Result createFile(std::string_view name);

// INT 21h AH=3Dh: open an existing file; access 0 read, 1 write, 2 read and write (AL bits 0..2;
// the sharing bits 4..7 are ignored). value = the handle. The file is neither emptied nor created.
// Errors: 12 another access code, 3 a refused name, 4 no free handle, 2 no such file, 5 the host
// refuses.
Result openFile(std::string_view name, std::uint8_t access);

// INT 21h AH=3Eh: close a handle.
Result closeFile(std::uint16_t handle);

// INT 21h AH=3Fh: read up to count bytes; value = bytes read (0 at the end of the file).
// Errors: 6 not an open file handle, 5 a handle opened for writing only, or a host read error.
Result readFile(std::uint16_t handle, void* buffer, std::uint16_t count);

// INT 21h AH=40h: write count bytes; value = bytes written (fewer on a full disk).
// Errors: 6 not an open file handle, 5 a handle opened for reading only, or a host write error
// before any byte was written.
Result writeFile(std::uint16_t handle, const void* buffer, std::uint16_t count);

// INT 21h AH=42h: move the file pointer; origin AL (0 start, 1 current, 2 end), offset CX:DX.
// value = the new position (DX:AX). From the start the offset counts as unsigned (CX:DX as DOS
// takes it); from the current position or the end it is signed. A position past the end is allowed
// (a later write fills the gap with zeros). Errors: 6 not an open file handle, 1 an origin above 2
// or a resulting position below 0 or above FFFFFFFFh (the pointer stays where it was).
Result seekFile(std::uint16_t handle, std::int32_t offset, std::uint8_t origin);

// INT 21h AH=41h: delete a file. Errors: 3 a refused name, 2 no such file, 5 a directory of that
// name, or the host refuses. A temporary file (AH=5Ah) deleted here is no longer one.
Result deleteFile(std::string_view name);

// INT 21h AH=43h AL=00h: the attributes of a file or directory: value = 10h for a directory, 01h
// (read-only) for a file this process cannot write or a symbolic link (never written through),
// else 0. Errors: 3 a refused name, 2 no such entry.
Result getAttributes(std::string_view name);

// INT 21h AH=56h: rename a file of the drive. Errors: 3 a refused name, 2 no such
// file, 5 a directory or a read-only file (see getAttributes) of the new name, or the host refuses.
// Unlike DOS, which refuses a new name that exists, an existing file of the new name is replaced
// in one host step, so that the name always holds either the old file or the renamed one; the
// replaced file's host name and permissions are kept, and the directory is flushed to the disk
// afterwards. A temporary file (AH=5Ah) renamed here is no longer one.
Result renameFile(std::string_view oldName, std::string_view newName);

// INT 21h AH=5Ah: create a new file of a unique name on the drive, opened for reading
// and writing; value = the handle, name = its DOS name (8 hexadecimal digits, no extension).
// Errors: 4 no free handle, 5 the host refuses.
// Such a file that is still neither renamed nor deleted when the program ends, or when the process
// is ended by SIGTERM, SIGHUP or SIGINT, is removed: it can only be the work of a save cut short.
Result createTemporaryFile(std::string& name);

// INT 21h AH=68h: commit a file: everything written through any handle on it is on the disk when
// this returns (fsync). Errors: 6 not an open file handle, 5 the host fails.
Result commitFile(std::uint16_t handle);

// INT 28h: DOS idle. Tells the frontend that the program waits for a key in a loop. Without a
// frontend, an empty keyboard buffer ends the run here with exit code 3 (nothing could ever come).
void idle();

// Closes every open file (at program exit); buffered host data is flushed. Temporary files still
// unnamed are removed (see createTemporaryFile).
void closeAllFiles();

// The host name (on the drive) of an existing regular file with this DOS name (any
// name canonicalName accepts), matched case-insensitively; nullopt when there is none. When several
// host files match (test.tdp and TEST.TDP), the one with the upper-case name wins, else the first
// in byte order. For the run-time library's services.
std::optional<std::string> findHostFile(std::string_view dosName);

// The code page 865 upper-case form of a name (cp865::toUpper on each byte).
std::string upperCase(std::string_view name);

// An entry of the drive whose host name, converted from UTF-8 to code page 865 and
// upper-cased, is a valid DOS name as it stands (not cut). Others (long names, characters DOS
// refuses or code page 865 lacks, invalid UTF-8, pipes and devices) do not appear.
struct DirectoryEntry {
  std::string dosName;   // code page 865, upper case, e.g. "TEST.TDP"
  std::string hostName;  // the host's name, UTF-8, e.g. "test.tdp"
  bool directory = false;
};
// The entries of the drive, in order of their DOS names; entries with the same DOS
// name follow each other, the one whose host name is the upper-case name first.
std::vector<DirectoryEntry> listDirectory();

}  // namespace dos
