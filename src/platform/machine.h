// The virtual PC: one pc::Machine value owning its parts, the current machine that every BIOS,
// DOS and run-time service works on, and the events the machine reports to the frontend that
// shows it.
//
// A machine is two things. Its pc::Hardware is what a real PC holds: the adapter that is plugged
// in, the memory image (BIOS data area, text memory, keyboard buffer) and the EGA adapter's planes
// and registers. It is a plain value: a frame is drawn from a copy of it alone, and a test can save
// it and compare it as one value. The rest is the host side: the configuration it was booted
// with, the drive that the DOS's files are on and the files open on it, the DOS's temporary files,
// the printer's file, the memory budget of the run-time library, the clock, the counters of the
// services called, the attached frontend and the program's read-only view (program_view.h).
// Everything of the host side belongs to the machine, so a boot starts each part afresh.
//
// A test boots a fresh machine with pc::boot and drives it through the services; a frontend
// attaches itself with pc::attachHost and is told when the program checks for a key, waits for
// one, pauses, rings the bell and exits.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/drive.h"
#include "host/temporary_files.h"
#include "platform/adapter_facts.h"
#include "platform/ega_adapter.h"
#include "platform/memory.h"

// The row engine's worker threads (picture/row_engine.h); the machine only carries the pointer.
class RowPool;

namespace pc {

struct ProgramView;

struct MachineConfig {
  AdapterKind adapter = AdapterKind::Ega;
  int startupRows = 25;                  // 25, 43 (EGA-class) or 50 (VGA)
  std::uint32_t memoryKB = 600;          // memory the program may obtain
  std::string printerPath = "LPT1.PRN";  // file the printer's bytes are appended to
  unsigned threads = 1;                  // threads that may compute picture rows ahead
  // The drive the DOS's files are on (a host folder or a folder in memory), shared with whoever
  // made it; none: the process's current directory, opened at boot.
  std::shared_ptr<host::Drive> drive = nullptr;
  // The worker threads that the program's rendering passes borrow, kept from pass to pass by
  // their owner (main()); none: each pass starts workers of its own.
  RowPool* rowPool = nullptr;
};

// What the machine tells the frontend. Every method has a harmless default.
class HostEvents {
 public:
  virtual ~HostEvents() = default;
  // The program checked for a waiting key (INT 16h AH=01h, or the run-time key test).
  virtual void keyCheck() {}
  // The program waits for a key in a loop (INT 28h). The buffer may hold keys already.
  virtual void idle() {}
  // A key read would block: the buffer is empty. Store a keystroke (bios::storeKeystroke), or
  // return to be asked again, or end the run by throwing ExitRequest.
  virtual void keyWait() {}
  // The program pauses for ms milliseconds.
  virtual void pause(std::uint32_t ms) { (void)ms; }
  // The BIOS was asked to sound the bell.
  virtual void bell() {}
  // The program ends with this exit code (called once, before the final screen is printed).
  virtual void exiting(int code) { (void)code; }
};

// Thrown by rt::exit (and by a frontend that ends the run) and caught by the platform's entry.
struct ExitRequest {
  int code = 0;
};

struct MemoryBudget {
  std::size_t limitBytes = 0;
  std::size_t usedBytes = 0;
  std::unordered_map<const void*, std::size_t> blocks;
};

struct PrinterPort {
  std::string path;
  std::FILE* file = nullptr;  // opened for appending at the first byte
  bool failed = false;        // the file could not be written; later bytes are dropped
  std::uint64_t bytesPrinted = 0;
};

struct DosFile {
  bool open = false;
  std::shared_ptr<host::DriveFile> file;  // on the drive; a copy of the machine shares it
  std::string hostName;                   // the file's name on the drive
  std::uint8_t access = 0;                // 0 read, 1 write, 2 read and write
};

// A file that INT 21h AH=5Ah created and that is neither renamed nor deleted yet, listed in
// flight on a drive on the disk.
struct DosTemporary {
  std::string hostName;
  std::shared_ptr<host::InFlight> listing;  // ends with the last copy of the machine holding it
};

// The DOS's own bookkeeping beside the handles.
struct DosState {
  std::vector<DosTemporary> temporaries;
  std::uint32_t temporariesMade = 0;  // counted into the next temporary file's name
};

struct ClockState {
  std::chrono::steady_clock::time_point start{};
  std::optional<std::int32_t> fixedTicks;  // tests may freeze clock() at a value
};

struct RuntimeState {
  int pendingScanCode = -1;  // getch(): the scan code still owed after an extended key's 0
};

// Calls made, for tests that check which services the program used.
struct ServiceCounters {
  std::array<std::uint64_t, 256> video{};     // INT 10h by AH
  std::array<std::uint64_t, 256> keyboard{};  // INT 16h by AH
  std::array<std::uint64_t, 256> dos{};       // INT 21h by AH
  std::uint64_t printer = 0;                  // INT 17h AH=00h
  std::uint64_t idle = 0;                     // INT 28h
  std::uint64_t keyChecks = 0;                // INT 16h AH=01h and the run-time key test
};

// What a real PC holds, as one copyable value.
struct Hardware {
  AdapterKind adapter = AdapterKind::Ega;  // the display adapter plugged in
  Memory memory;
  EgaAdapter ega;

  bool operator==(const Hardware&) const = default;
};

// A machine is its hardware (the base, so `m.memory` and `m.ega` name its parts) and the host
// side it runs on.
struct Machine : Hardware {
  Hardware& hardware() { return *this; }
  const Hardware& hardware() const { return *this; }

  MachineConfig config;
  MemoryBudget budget;
  PrinterPort printer;
  std::shared_ptr<host::Drive> drive;  // never null after boot
  std::array<DosFile, 20> files{};
  DosState dosState;
  ClockState clock;
  RuntimeState runtime;
  ServiceCounters counters;
  HostEvents* host = nullptr;
  const ProgramView* programView = nullptr;  // registered by the program (program_view.h)
  // What the machine was set up for by whoever booted it for a use of its own (the tools'
  // machine: "tools"); empty for the program's run.
  std::string purpose;
};

namespace detail {
extern Machine* current;        // owned by machine.cpp; set by boot()
[[noreturn]] void noMachine();  // the message of machine() before a boot
}  // namespace detail

// The current machine, for the services' entry points (the platform's internals take the
// hardware or machine they work on as a parameter). Before the first boot() it stops the run with
// a message naming the mistake.
inline Machine& machine() {
  if (!detail::current) [[unlikely]]
    detail::noMachine();
  return *detail::current;
}

// Whether a machine has been booted (machine() may be called).
inline bool booted() { return detail::current != nullptr; }

// Replaces the current machine by a fresh one in the start-up state: the BIOS data area filled in,
// the start-up text mode set (mode 3, or 7 for the monochrome adapter) with the configured rows,
// the cursor at the top left, an empty keyboard buffer, no host attached, every service counter 0,
// no file open and no temporary file listed, the configured drive (or the current directory)
// mounted. The machine it replaces is ended first: its files closed, its temporary files removed.
// More than 25 rows load the 8 × 8 font: 43 rows on an EGA-class adapter (a VGA asked for 43 is
// put into 350-line text first, one asked for 50 stays at 400 lines), none on a CGA, whose screen
// stays at 25 rows; an EGA asked for 50 shows 43.
void boot(const MachineConfig& config);

// Attaches the frontend that is told about the machine's events (nullptr: none). Without a host a
// key wait with an empty buffer ends the run with exit code 3, as a used-up key script does.
void attachHost(HostEvents* host);

// Ends the run: closes the open files and the printer file, tells the host, and writes the final
// text screen's non-blank lines (trailing blanks removed, UTF-8) to `out`. Returns the code.
int finish(int code, std::FILE* out = stdout);

// The rows of the displayed text page as the screen shows them (code page 865 glyphs in UTF-8,
// 00h as a blank, 01h..1Fh and 7Fh as the PC's symbols), and their attributes as two lower-case
// hex digits a cell. Empty in mode 10h.
std::vector<std::string> textRows();
std::vector<std::string> attributeRows();
std::vector<std::string> textRows(const Hardware& hardware);
std::vector<std::string> attributeRows(const Hardware& hardware);

}  // namespace pc
