/*
 * Checks picture files at three levels: the 66-byte header, the two kinds of body, and whole saves
 * and loads. RowFeed stands between the shared picture rows and the codec, handing bytes out for
 * encoding and taking them in for decoding; its position is static, so start must run before each
 * pass. Version 2 files carry an LZW body, older versions one packed record per row. The load
 * helper checks the header first, reads the body into the rows next and applies the header values
 * last, and several tests depend on that order.
 */
#include "files/picture_file.h"

#include <cstring>
#include <random>

#include "files/bit_stream.h"
#include "files_fixture.h"
#include "platform/rt.h"

namespace {

class PictureFileTest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    // The rows must exist before clearPicture and the tests use them, and a fatal failure in SetUp
    // keeps the test body from running.
    ASSERT_EQ(allocatePictureRows(), 0);
    ASSERT_EQ(allocatePackedRowBuffer(), 0);
    ASSERT_EQ(lzwInit(13, 100000), 0);
    clearPicture();
  }
};

// Moves the bytes of picture rows 0..lines-1 in order, like the save and load commands' source
// and sink.
struct RowFeed {
  static inline int lines = 0;
  static inline int row = 0;
  static inline int column = 0;
  static void start(int lineCount) {
    lines = lineCount;
    row = 0;
    column = 0;
  }
  static bool advance() {
    // After the last byte of a row the position is already column 0 of the next one, so a complete
    // pass ends with row equal to lines.
    if (++column == kRowBytes) {
      column = 0;
      ++row;
    }
    return true;
  }
  static int next() {
    // -1 tells the encoder that the source has ended; a line count of 0 gives it at once.
    if (row >= lines) return -1;
    const int byte = picture.rows[row]->bytes[column];
    advance();
    return byte;
  }
  static int store(std::uint8_t byte) {
    // Refusing the byte before touching the picture keeps a body that is too long from writing
    // past the announced rows.
    if (row >= lines) return -1;
    picture.rows[row]->bytes[column] = byte;
    advance();
    return 0;
  }
};

void fillRows(unsigned seed, unsigned distinct) {
  // The fixed seed makes every run see the same bytes. A small distinct gives many repeated
  // strings, 256 gives noise that hardly compresses.
  std::mt19937 random(seed);
  for (PictureRow* row : picture.rows)
    for (auto& b : row->bytes) b = static_cast<std::uint8_t>(random() % distinct);
}

Bytes rowBytes(int first, int count) {
  Bytes bytes;
  for (int r = first; r < first + count; ++r)
    bytes.insert(bytes.end(), picture.rows[r]->bytes, picture.rows[r]->bytes + kRowBytes);
  return bytes;
}

// Writes the picture as the save command does: body from offset 66, then the header at offset 0.
void savePictureFile(const char* name) {
  const FileHeader header = makeFileHeader(picture);
  // A failed ASSERT leaves only this helper, not the test that called it, which then goes on with
  // whatever file exists.
  ASSERT_EQ(bitCreate(name), 0);
  ASSERT_EQ(bitSeekWrite(kBodyOffset), 0);
  RowFeed::start(picture.linesDone);
  ASSERT_EQ(encodePictureBody(RowFeed::next), 0);
  // Opening for writing must keep the existing content, since the body is already in place behind
  // the header.
  const int handle = rt::openWrite(name);
  ASSERT_GE(handle, 0);
  EXPECT_EQ(writeFileHeader(handle, header), 0);
  EXPECT_EQ(rt::close(handle), 0);
}

// Reads a file as the load command does. Returns the message of a failure, or nullptr; the
// header is applied to the picture only after the whole body was read.
const char* loadPictureFile(const char* name) {
  const int handle = rt::openRead(name);
  if (handle < 0) return "open";
  FileHeader header{};
  const char* message = readFileHeader(handle, header);
  if (!message) {
    // Starting from failure makes a file that the bit reader cannot open end in msgReadFailure
    // without a branch of its own.
    int result = 1;
    if (hasLzwBody(header)) {
      if (bitOpenRead(name) == 0) {
        // The bit reader opens the file a second time by name and starts at its own position, so
        // it has to be moved past the header.
        bitSeekRead(kBodyOffset);
        RowFeed::start(header.linesDone);
        result = decodePictureBody(RowFeed::store,
                                   kRowBytes * static_cast<std::uint32_t>(header.linesDone));
        bitCloseRead();
      }
    } else {
      // No seek is needed here: readFileHeader has left this handle just behind the header, where
      // the first record begins.
      result = readRowRecordBody(handle, header.linesDone);
    }
    if (result == 0) applyFileHeader(header, picture);
    else message = msgReadFailure;
  }
  rt::close(handle);
  return message;
}

Bytes headerBytes(const FileHeader& header) {
  std::uint8_t bytes[kFileHeaderSize];
  encodeFileHeader(header, bytes);
  return Bytes(bytes, bytes + kFileHeaderSize);
}

FileHeader headerWith(std::int16_t version, std::int16_t linesDone) {
  FileHeader header = makeFileHeader(picture);
  header.version = version;
  header.linesDone = linesDone;
  return header;
}

Bytes concat(const Bytes& a, const Bytes& b) {
  Bytes all = a;
  all.insert(all.end(), b.begin(), b.end());
  return all;
}

// --- header --------------------------------------------------------------------------------------

const Bytes kDefaultHeader = {0x44, 0x61, 0x74, 0x61, 0x66, 0x69, 0x6C, 0x2C, 0x20, 0x54, 0x52,
                              0x4F, 0x4C, 0x4C, 0x44, 0x59, 0x50, 0x0D, 0x0A, 0x1A, 0x00, 0x00,
                              0x02, 0x00, 0x00, 0x00, 0x2C, 0x01, 0x00, 0x00, 0xE1, 0x7A, 0x14,
                              0xAE, 0x47, 0xE1, 0x00, 0xC0, 0xEC, 0x51, 0xB8, 0x1E, 0x85, 0xEB,
                              0xF1, 0x3F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF4, 0xBF, 0x00,
                              0x00, 0x00, 0x00, 0x00, 0x00, 0xF4, 0x3F, 0x40, 0x01, 0x01, 0x00};

TEST_F(PictureFileTest, TheDefaultPictureGivesTheKnownHeaderBytes) {
  // These two values show up as the last two bytes, 01 00, and as 2C 01 00 00 at offset 26,
  // because numbers are stored low byte first.
  picture.linesDone = 1;
  picture.timeUsed = 300;
  EXPECT_EQ(headerBytes(makeFileHeader(picture)), kDefaultHeader);
}

TEST_F(PictureFileTest, DecodingTakesEveryFieldAsStored) {
  Bytes bytes = kDefaultHeader;
  bytes[21] = 0x77;                    // pad
  bytes[22] = 0xFF, bytes[23] = 0xFF;  // version -1
  bytes[24] = 0x34, bytes[25] = 0x12;  // reserved
  bytes[26] = 0xFF, bytes[29] = 0x80;  // timeUsed 800001FFh
  bytes[62] = 0x00, bytes[63] = 0x80;  // maxIter -32768
  std::uint8_t raw[kFileHeaderSize];
  std::memcpy(raw, bytes.data(), kFileHeaderSize);
  // Decoding does not judge the values: a version of -1 and a negative maxIter come through
  // unchanged, and encoding them again must give the same 66 bytes. Refusing a header is left to
  // checkFileHeader.
  const FileHeader header = decodeFileHeader(raw);
  EXPECT_EQ(header.pad, 0x77);
  EXPECT_EQ(header.version, -1);
  EXPECT_EQ(header.reserved, 0x1234);
  EXPECT_EQ(header.timeUsed, 0x800001FFu);
  EXPECT_EQ(header.xMin, -2.11);
  EXPECT_EQ(header.xMax, 1.12);
  EXPECT_EQ(header.yMin, -1.25);
  EXPECT_EQ(header.yMax, 1.25);
  EXPECT_EQ(header.maxIter, -32768);
  EXPECT_EQ(header.linesDone, 1);
  EXPECT_EQ(headerBytes(header), bytes);
}

TEST_F(PictureFileTest, TheLoadChecksNameTheMessageThatApplies) {
  struct Case {
    const char* what;
    FileHeader header;
    const char* message;
    bool lzwBody;
  };
  FileHeader lastByte = headerWith(2, 1);
  lastByte.fileSignature[20] = 'x';
  FileHeader firstByte = headerWith(3, 1);
  firstByte.fileSignature[0] = 'd';
  FileHeader padded = headerWith(2, 1);
  padded.pad = 1;
  padded.reserved = 0xFFFF;
  // The rows with two faults fix the order of the checks: signature, then version, then line
  // count. The last column depends on the version alone, so a header with a bad signature but
  // version 2 still counts as having an LZW body.
  const Case cases[] = {
      {"version 2", headerWith(2, 1), nullptr, true},
      {"version 1", headerWith(1, 1), nullptr, false},
      {"version 0", headerWith(0, 1), nullptr, false},
      {"version -1", headerWith(-1, 1), nullptr, false},
      {"pad and reserved are not examined", padded, nullptr, true},
      {"the signature's zero byte", lastByte, msgBadFormat, true},
      {"the signature before the version", firstByte, msgBadFormat, false},
      {"version 3", headerWith(3, 1), msgNewerVersion, false},
      {"version 3 before the line count", headerWith(3, 999), msgNewerVersion, false},
      {"no lines", headerWith(2, 0), nullptr, true},
      {"all lines", headerWith(2, 350), nullptr, true},
      {"one line too many", headerWith(2, 351), msgBadLineCount, true},
      {"a negative line count", headerWith(0, -1), msgBadLineCount, false},
  };
  for (const Case& c : cases) {
    // EXPECT_EQ compares the pointers here, not the text, so the check has to return the message
    // constant itself.
    EXPECT_EQ(checkFileHeader(c.header), c.message) << c.what;
    EXPECT_EQ(hasLzwBody(c.header), c.lzwBody) << c.what;
  }
  EXPECT_STREQ(msgBadLineCount, "Ulovlig antall linjer i datafil");
}

TEST_F(PictureFileTest, ReadingTheHeaderRefusesShortFilesAndFailedReads) {
  struct Case {
    Bytes file;
    const char* message;
  };
  // One byte short, 65 instead of 66, counts as a wrong format; msgReadFailure is kept for a read
  // that fails, as with handle -1 below.
  const Case cases[] = {
      {{}, msgBadFormat},
      {Bytes(kDefaultHeader.begin(), kDefaultHeader.end() - 1), msgBadFormat},
      {kDefaultHeader, nullptr},
      {concat(kDefaultHeader, Bytes(10, 0xEE)), nullptr},
  };
  for (const Case& c : cases) {
    writeFile("HEAD.TDP", c.file);
    const int handle = rt::openRead("HEAD.TDP");
    ASSERT_GE(handle, 0);
    FileHeader header{};
    EXPECT_EQ(readFileHeader(handle, header), c.message) << c.file.size() << " bytes";
    if (!c.message) {
      EXPECT_EQ(header.maxIter, 320);
    }
    rt::close(handle);
  }
  FileHeader header{};
  EXPECT_EQ(readFileHeader(-1, header), msgReadFailure);
}

TEST_F(PictureFileTest, TheHeaderIsWrittenOverTheStartWithoutShorteningTheFile) {
  writeFile("HEAD.TDP", Bytes(100, 0xEE));
  picture.linesDone = 1;
  picture.timeUsed = 300;
  const int handle = rt::openWrite("HEAD.TDP");
  ASSERT_GE(handle, 0);
  EXPECT_EQ(writeFileHeader(handle, makeFileHeader(picture)), 0);
  rt::close(handle);
  // The 66 header bytes replace the start and the remaining 100 - 66 = 34 bytes stay.
  EXPECT_EQ(readFile("HEAD.TDP"), concat(kDefaultHeader, Bytes(34, 0xEE)));
  EXPECT_EQ(writeFileHeader(-1, makeFileHeader(picture)), 1);
}

// --- version-2 files -----------------------------------------------------------------------------

TEST_F(PictureFileTest, ARowOf11hIsANinetySevenByteFile) {
  std::memset(picture.rows[0]->bytes, 0x11, kRowBytes);
  picture.linesDone = 1;
  picture.timeUsed = 300;
  savePictureFile("ONE.TDP");
  // Read as 9-bit codes, high bit first: 256 clears, 17 is the byte 11h, then 259 to 281 stand for
  // runs of 2 to 24 bytes. That makes 1 + 2 + ... + 24 = 300 bytes; code 277 adds the last 20 and
  // 258 ends the body. The 27 codes take 243 bits, so 31 bytes.
  const Bytes body = {0x80, 0x04, 0x60, 0x70, 0x48, 0x2C, 0x1A, 0x0F, 0x08, 0x84, 0xC2,
                      0xA1, 0x70, 0xC8, 0x6C, 0x3A, 0x1F, 0x10, 0x88, 0xC4, 0xA2, 0x71,
                      0x48, 0xAC, 0x5A, 0x2F, 0x18, 0x8C, 0xC5, 0x60, 0x40};
  EXPECT_EQ(readFile("ONE.TDP"), concat(kDefaultHeader, body));
}

TEST_F(PictureFileTest, SavedPicturesLoadBackRowsAndHeader) {
  struct Case {
    const char* what;
    unsigned distinct;
    std::int16_t linesDone;
  };
  // The middle case has 350 * 320 = 112,000 random bytes, far more than the 7,933 codes from 259
  // to 8191 can take in, so coding must go on correctly after the table has filled.
  const Case cases[] = {{"few strings, one row", 2, 1},
                        {"many strings, all rows", 256, 350},
                        {"a picture's colours", 16, 120}};
  for (const Case& c : cases) {
    fillRows(11, c.distinct);
    picture.linesDone = c.linesDone;
    picture.maxIter = 1000;
    picture.xMin = -0.75;
    picture.timeUsed = 12345;
    const Bytes stored = rowBytes(0, c.linesDone);
    savePictureFile("PIC.TDP");

    clearPicture();
    // New noise from another seed makes sure that the stored rows can only come from the file, and
    // gives the rows behind linesDone a content that a stray write would change.
    fillRows(12, 256);
    const Bytes untouched = rowBytes(c.linesDone, kPictureRows - c.linesDone);
    EXPECT_EQ(loadPictureFile("PIC.TDP"), nullptr) << c.what;
    EXPECT_EQ(rowBytes(0, c.linesDone), stored) << c.what;
    EXPECT_EQ(rowBytes(c.linesDone, kPictureRows - c.linesDone), untouched) << c.what;
    EXPECT_EQ(picture.linesDone, c.linesDone);
    EXPECT_EQ(picture.maxIter, 1000);
    EXPECT_EQ(picture.xMin, -0.75);
    EXPECT_EQ(picture.xMax, 1.12);
    EXPECT_EQ(picture.timeUsed, 12345u);
  }
}

TEST_F(PictureFileTest, ABodyThatDoesNotMatchTheLineCountIsAReadFailure) {
  struct Case {
    const char* what;
    std::int16_t savedLines;
    std::int16_t headerLines;
    int cutBytes;
    int result;
  };
  // Result 1 means that the body ended too early, 2 that it held more than expected. In the last
  // case the rows are complete, yet losing the endCode still counts as a failure.
  const Case cases[] = {
      {"exactly the rows", 3, 3, 0, 0},
      {"fewer bytes than the rows hold", 2, 3, 0, 1},
      {"more bytes than the rows hold", 3, 2, 0, 2},
      {"all rows filled but no endCode", 3, 3, 1, 1},
  };
  fillRows(21, 7);
  for (const Case& c : cases) {
    picture.linesDone = c.savedLines;
    savePictureFile("BODY.TDP");
    resizeFile("BODY.TDP", fileSize("BODY.TDP") - c.cutBytes);
    ASSERT_EQ(bitOpenRead("BODY.TDP"), 0);
    ASSERT_EQ(bitSeekRead(kBodyOffset), 0);
    RowFeed::start(c.headerLines);
    EXPECT_EQ(
        decodePictureBody(RowFeed::store, kRowBytes * static_cast<std::uint32_t>(c.headerLines)),
        c.result)
        << c.what;
    // The last byte holds only bits of endCode, which is at least 9 bits wide.
    if (c.cutBytes > 0) {
      EXPECT_EQ(RowFeed::row, c.headerLines) << c.what;
    }
    bitCloseRead();
  }
}

TEST_F(PictureFileTest, AFailedBodyKeepsTheOldHeaderValuesAndTheRowsReadSoFar) {
  fillRows(31, 16);
  picture.linesDone = 350;
  picture.maxIter = 77;
  const Bytes stored = rowBytes(0, 350);
  savePictureFile("CUT.TDP");
  resizeFile("CUT.TDP", fileSize("CUT.TDP") / 2);

  clearPicture();
  picture.linesDone = 5;
  EXPECT_EQ(loadPictureFile("CUT.TDP"), msgReadFailure);
  EXPECT_EQ(picture.linesDone, 5);
  EXPECT_EQ(picture.maxIter, 320);
  // Rows are stored while decoding, so a failure does not bring the old ones back. The first 10 of
  // 350 rows lie well within the half of the file that is left.
  EXPECT_EQ(rowBytes(0, 10), Bytes(stored.begin(), stored.begin() + 10 * kRowBytes));
}

// --- RowRecord files -----------------------------------------------------------------------------

// A RowRecord: the 16-bit length and the packed bytes.
Bytes record(const Bytes& packed) {
  // The length goes low byte first and counts the packed bytes only, not its own two.
  Bytes bytes = {static_cast<std::uint8_t>(packed.size()),
                 static_cast<std::uint8_t>(packed.size() >> 8)};
  bytes.insert(bytes.end(), packed.begin(), packed.end());
  return bytes;
}

TEST_F(PictureFileTest, UnpackingCountsTheBytesAndNeverWritesPastTheRow) {
  struct Case {
    const char* what;
    Bytes packed;
    std::uint32_t count;
  };
  Bytes literal128 = {0x80};
  for (int i = 0; i < 128; ++i) literal128.push_back(static_cast<std::uint8_t>(i));
  Bytes exact = literal128;
  exact.insert(exact.end(), {0xFF, 0x01, 0xC1, 0x02});
  // A count byte from 81h up repeats the next byte (count - 80h) times; 00h to 80h copies that
  // many literal bytes, so 80h is 128 literals. FFh, FFh and C2h thus give 127 + 127 + 66 = 320.
  // The result counts what the data describes, even beyond the row, which lets a caller tell 321
  // from 320.
  const Case cases[] = {
      {"three repeats", {0xFF, 0x00, 0xFF, 0x00, 0xC2, 0x00}, 320},
      {"a literal of 128 is not a repeat", literal128, 128},
      {"literal, repeats of 127 and 65", exact, 320},
      {"empty runs", {0x00, 0x00, 0x81, 0x09}, 1},
      {"a literal cut short", {0x05, 0x01, 0x02}, 2},
      {"a repeat count as the last byte", {0x82, 0x03, 0x85}, 2},
      {"319 bytes", {0xFF, 0x00, 0xFF, 0x00, 0xC1, 0x00}, 319},
      {"321 bytes", {0xFF, 0x00, 0xFF, 0x00, 0xC3, 0x00}, 321},
      {"far more than a row", Bytes(200, 0xFF), 100 * 127},
  };
  struct Guarded {
    PictureRow row;
    std::uint8_t guard[64];
  };
  for (const Case& c : cases) {
    Guarded target{};
    // None of the cases unpacks to A5h, so a single byte written past the row would show in the
    // guard.
    std::memset(target.guard, 0xA5, sizeof target.guard);
    EXPECT_EQ(unpackRow(c.packed.data(), static_cast<std::uint16_t>(c.packed.size()), target.row),
              c.count)
        << c.what;
    EXPECT_EQ(Bytes(target.guard, target.guard + sizeof target.guard),
              Bytes(sizeof target.guard, 0xA5))
        << c.what;
  }
  PictureRow row{};
  ASSERT_EQ(unpackRow(exact.data(), static_cast<std::uint16_t>(exact.size()), row), 320u);
  // The literals fill 0 to 127, the 127 repeats of 01h fill 128 to 254 and the 65 repeats of 02h
  // fill 255 to 319; the indexes checked are the edges of these runs.
  EXPECT_EQ(row.bytes[127], 127);
  EXPECT_EQ(row.bytes[128], 1);
  EXPECT_EQ(row.bytes[254], 1);
  EXPECT_EQ(row.bytes[255], 2);
  EXPECT_EQ(row.bytes[319], 2);
}

TEST_F(PictureFileTest, AVersionZeroFileIsReadIntoTheRows) {
  fillRows(41, 256);
  const Bytes before = rowBytes(0, kPictureRows);
  // Row 0: zeros; row 1: 0..127 then 192 bytes 5Ah; row 2: a full-size record padded with empty
  // runs.
  Bytes row1 = {0x80};
  for (int i = 0; i < 128; ++i) row1.push_back(static_cast<std::uint8_t>(i));
  row1.insert(row1.end(), {0xFF, 0x5A, 0xC1, 0x5A});
  // Each 00h is a literal run of no bytes, so the record reaches the full buffer size while only
  // its last six bytes produce the row.
  Bytes row2(kPackedRowBufferSize - 6, 0x00);
  row2.insert(row2.end(), {0xFF, 0x33, 0xFF, 0x33, 0xC2, 0x33});
  FileHeader header = headerWith(0, 3);
  header.maxIter = 55;
  const Bytes file =
      concat(concat(concat(headerBytes(header), record({0xFF, 0x00, 0xFF, 0x00, 0xC2, 0x00})),
                    record(row1)),
             record(row2));
  writeFile("OLD.TDP", file);

  EXPECT_EQ(loadPictureFile("OLD.TDP"), nullptr);
  EXPECT_EQ(picture.linesDone, 3);
  EXPECT_EQ(picture.maxIter, 55);
  EXPECT_EQ(rowBytes(0, 1), Bytes(kRowBytes, 0x00));
  Bytes expected1;
  for (int i = 0; i < 128; ++i) expected1.push_back(static_cast<std::uint8_t>(i));
  expected1.resize(kRowBytes, 0x5A);
  EXPECT_EQ(rowBytes(1, 1), expected1);
  EXPECT_EQ(rowBytes(2, 1), Bytes(kRowBytes, 0x33));
  EXPECT_EQ(rowBytes(3, kPictureRows - 3), Bytes(before.begin() + 3 * kRowBytes, before.end()));
}

TEST_F(PictureFileTest, BadRowRecordsAreReadFailuresThatStopAtTheirRow) {
  const Bytes good = record({0xFF, 0x00, 0xFF, 0x00, 0xC2, 0x00});
  Bytes tooLong = {0x44, 0xFF};  // 65,348 bytes: one more than packedRowBuffer holds
  // All the announced bytes are present, so a short read is not what makes this record fail.
  tooLong.resize(2 + 65348, 0x00);
  struct Case {
    const char* what;
    Bytes body;
    std::int16_t linesDone;
    int rowsRead;
  };
  const Case cases[] = {
      {"two good rows", concat(good, good), 2, 2},
      {"no rows", {}, 0, 0},
      {"a record longer than the buffer", concat(good, tooLong), 2, 1},
      {"a record of 319 bytes", concat(good, record({0xFF, 0x00, 0xFF, 0x00, 0xC1, 0x00})), 2, 1},
      {"a record of 321 bytes", concat(good, record({0xFF, 0x00, 0xFF, 0x00, 0xC3, 0x00})), 2, 1},
      {"an empty record", concat(good, record({})), 2, 1},
      {"a record cut short", Bytes(good.begin(), good.end() - 1), 1, 0},
      {"a length cut short", concat(good, {0x06}), 2, 1},
      {"fewer records than lines", good, 2, 1},
  };
  for (const Case& c : cases) {
    // EEh marks rows that were not written. The body starts at offset 0 of this file because
    // readRowRecordBody reads from where the handle stands and needs no header.
    for (int r = 0; r < 3; ++r) std::memset(picture.rows[r]->bytes, 0xEE, kRowBytes);
    writeFile("OLD.TDP", c.body);
    const int handle = rt::openRead("OLD.TDP");
    ASSERT_GE(handle, 0);
    EXPECT_EQ(readRowRecordBody(handle, c.linesDone), c.rowsRead == c.linesDone ? 0 : 1) << c.what;
    rt::close(handle);
    for (int r = 0; r < c.rowsRead; ++r)
      EXPECT_EQ(rowBytes(r, 1), Bytes(kRowBytes, 0x00)) << c.what << " row " << r;
    // Row 2 must stay untouched in every case. The row of a bad record itself is not compared, as
    // it may already be partly overwritten.
    EXPECT_EQ(rowBytes(2, 1), Bytes(kRowBytes, 0xEE)) << c.what;
  }
  // The reader checks the line count itself, so it does not depend on checkFileHeader having run
  // before.
  for (std::int16_t lines : {std::int16_t{-1}, std::int16_t{351}}) {
    const int handle = rt::openRead("OLD.TDP");
    EXPECT_EQ(readRowRecordBody(handle, lines), 1);
    rt::close(handle);
  }
}

TEST_F(PictureFileTest, ALineCountOutsideThePictureIsRefusedBeforeAnyRowIsWritten) {
  fillRows(51, 256);
  const Bytes before = rowBytes(0, kPictureRows);
  for (std::int16_t version : {std::int16_t{0}, std::int16_t{2}}) {
    FileHeader header = headerWith(version, 400);
    Bytes file = headerBytes(header);
    // For version 0 all 400 records are valid, so nothing but the line count can stop the load
    // before it passes row 349, the last one.
    for (int r = 0; r < 400; ++r) file = concat(file, record({0xFF, 0x11, 0xFF, 0x11, 0xC2, 0x11}));
    writeFile("MANY.TDP", file);
    EXPECT_EQ(loadPictureFile("MANY.TDP"), msgBadLineCount);
    EXPECT_EQ(rowBytes(0, kPictureRows), before);
    EXPECT_EQ(picture.linesDone, 0);
  }
}

}  // namespace
