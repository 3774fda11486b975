// Reading RowRecord bodies from arbitrary files: every record is unpacked into the picture's rows
// through packedRowBuffer, and the input is also unpacked directly as one record's data. Neither
// may write past the buffer or a row.
#include <cstdint>
#include <cstdlib>

#include "files/picture_file.h"
#include "fuzz_setup.h"
#include "picture/picture.h"
#include "platform/rt.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzBootOnce();
  static const bool allocated = allocatePictureRows() == 0 && allocatePackedRowBuffer() == 0;
  if (!allocated) std::abort();

  // A row of its own on the heap, exactly one row long, so that an overrun is seen at once.
  PictureRow* row = new PictureRow;
  const std::uint16_t n = static_cast<std::uint16_t>(size > 0xFFFF ? 0xFFFF : size);
  unpackRow(data, n, *row);
  delete row;

  fuzzPutFile("FUZZ.TDP", data, size);
  const int handle = rt::openRead("FUZZ.TDP");
  if (handle < 0) std::abort();
  const int result = readRowRecordBody(handle, kPictureRows);
  rt::close(handle);
  if (result != 0 && result != 1) std::abort();
  return 0;
}
