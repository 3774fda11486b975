// trolldyp info and trolldyp convert on pictures the program saved, on older and damaged files,
// and on bad command lines.
#include <nlohmann/json.hpp>

#include <limits>

#include "tools/tools_support.h"

namespace tooltest {
namespace {

using e2e::HeaderValues;

// Each test runs the tool as a command with a saved or built picture in the test's folder, then
// judges it by exit code, its two output streams and the files left behind. Expected values come
// from a source other than the command under test: the header values a file was built from, the
// packed rows, or the screen dump written beside the saved picture. The damaged files are made by
// changing single bytes of a good one, so each differs from a valid picture in one respect.
// Failures are checked for what they leave alone as well as for what they say.
class InfoConvert : public ToolRun {};

// The edges are compared with EXPECT_EQ, not with a tolerance, so the JSON numbers must parse back
// to the same doubles. timeUsed has no constant here: it is compared with the header parsed
// straight from the saved file.
TEST_F(InfoConvert, InfoReportsTheHeaderOfASavedPicture) {
  savePicture(true);
  const auto header = e2e::parseHeader(file("TEST.TDP"));
  const e2e::RunResult json = run({"info", "TEST.TDP", "--json"});
  ASSERT_EQ(json.exitCode, 0) << json.err;
  EXPECT_EQ(json.err, "");
  const auto fields = nlohmann::json::parse(json.out);
  std::vector<std::string> names;
  for (const auto& item : fields.items()) names.push_back(item.key());
  // Sorted so that the comparison is of the set of keys, whatever order the JSON holds them in. An
  // added or missing key fails as much as a renamed one.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"body", "error", "linesDone", "maxIter", "message",
                                             "seconds", "timeUsed", "valid", "version", "xMax",
                                             "xMin", "yMax", "yMin"}));
  EXPECT_EQ(fields["version"], 2);
  EXPECT_EQ(fields["xMin"].get<double>(), -2.11);
  EXPECT_EQ(fields["xMax"].get<double>(), 1.12);
  EXPECT_EQ(fields["yMin"].get<double>(), -1.25);
  EXPECT_EQ(fields["yMax"].get<double>(), 1.25);
  EXPECT_EQ(fields["maxIter"], 320);
  EXPECT_EQ(fields["linesDone"], 1);
  EXPECT_EQ(fields["timeUsed"], header.timeUsed);
  // The seconds are timeUsed / 18.2. The tolerance of 0.006 leaves room for a value given to two
  // decimals, which may be off by up to 0.005.
  EXPECT_NEAR(fields["seconds"].get<double>(), header.timeUsed / 18.2, 0.006);
  EXPECT_EQ(fields["body"], "lzw");
  EXPECT_EQ(fields["valid"], true);
  EXPECT_TRUE(fields["error"].is_null());
  EXPECT_TRUE(fields["message"].is_null());

  // The text form is asked for with a full path, where the JSON form above used a bare name, so
  // both ways of naming the file are exercised.
  const e2e::RunResult text = run({"info", path("TEST.TDP").string()});
  ASSERT_EQ(text.exitCode, 0) << text.err;
  // The window with 17 significant digits: the text reads back as the very same doubles.
  EXPECT_NE(text.out.find("x           -2.1099999999999999 .. 1.1200000000000001\n"),
            std::string::npos)
      << text.out;
  EXPECT_NE(text.out.find("linesDone   1 of 350\n"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("valid       yes\n"), std::string::npos) << text.out;
}

// Windows whose 17 digits matter, and an older file whose rows are run-length records.
TEST_F(InfoConvert, InfoReadsBackTheExactWindowOfEveryFileVersion) {
  // 0.30000000000000004 is the double next to 0.3, and 5e-324 is the smallest positive double;
  // printing too few digits or flushing tiny values to zero would change them. A timeUsed of 182
  // makes the seconds exactly 182 / 18.2 = 10.
  HeaderValues values;
  values.xMin = 0.1;
  values.xMax = 0.30000000000000004;
  values.yMin = -1e-300;
  values.yMax = 5e-324;
  values.maxIter = 32767;
  values.timeUsed = 182;
  const Bytes rows = e2e::patternRows(3);
  e2e::writeBytes(path("OLD.TDP"), e2e::rowRecordFile(values, rows, 5));
  {
    e2e::Codec codec;
    e2e::writeBytes(path("NEW.TDP"), codec.pictureFile(values, rows));
  }
  // Both files hold the same header values and rows, so apart from version and body every
  // expectation is shared. The first letter of the name chooses between them: 'O' expects version
  // 0 with "rows", 'N' version 2 with "lzw".
  for (const char* name : {"OLD.TDP", "NEW.TDP"}) {
    SCOPED_TRACE(name);
    const e2e::RunResult r = run({"info", "--json", name});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto fields = nlohmann::json::parse(r.out);
    EXPECT_EQ(fields["version"], name[0] == 'O' ? 0 : 2);
    EXPECT_EQ(fields["body"], name[0] == 'O' ? "rows" : "lzw");
    EXPECT_EQ(fields["xMin"].get<double>(), values.xMin);
    EXPECT_EQ(fields["xMax"].get<double>(), values.xMax);
    EXPECT_EQ(fields["yMin"].get<double>(), values.yMin);
    EXPECT_EQ(fields["yMax"].get<double>(), values.yMax);
    EXPECT_EQ(fields["maxIter"], 32767);
    EXPECT_EQ(fields["linesDone"], 3);
    EXPECT_EQ(fields["seconds"].get<double>(), 10.0);
    EXPECT_EQ(fields["valid"], true);

    // Either body must decode to the same indices, those of the packed rows that went into the
    // file. The second pass writes over the first one's PNG.
    const e2e::RunResult converted = run({"convert", name, "-o", "rows.png"});
    ASSERT_EQ(converted.exitCode, 0) << converted.err;
    EXPECT_EQ(pngIndices(path("rows.png")), packedIndices(rows));
  }
}

// A header may hold any doubles; JSON has no NaN or infinity, so those edges are null and the
// answer stays one valid JSON object.
TEST_F(InfoConvert, InfoJsonGivesEdgesThatAreNotNumbersAsNull) {
  HeaderValues values;
  values.xMin = std::numeric_limits<double>::quiet_NaN();
  values.xMax = std::numeric_limits<double>::infinity();
  values.yMin = -std::numeric_limits<double>::infinity();
  values.yMax = 1.25;
  {
    e2e::Codec codec;
    e2e::writeBytes(path("ODD.TDP"), codec.pictureFile(values, e2e::patternRows(1)));
  }
  const e2e::RunResult r = run({"info", "--json", "ODD.TDP"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // With exceptions turned off, the parser returns a discarded value for bad JSON, such as a bare
  // nan, and the next assertion can then print the whole output.
  const auto fields = nlohmann::json::parse(r.out, nullptr, false);
  ASSERT_FALSE(fields.is_discarded()) << r.out;
  for (const char* edge : {"xMin", "xMax", "yMin"}) EXPECT_TRUE(fields[edge].is_null()) << edge;
  // The finite edge next to the three nulls must still come through as a number.
  EXPECT_EQ(fields["yMax"].get<double>(), 1.25);
}

// Files that are not pictures, or whose body does not read: an English line with the program's
// own words in parentheses, exit code 1, and neither convert nor render --resume writes anything.
TEST_F(InfoConvert, BadFilesAreReportedInEnglishWithTheProgramsWords) {
  savePicture(true);
  const Bytes good = file("TEST.TDP");
  // Dropping the last four bytes leaves the header whole and damages only the body, so the
  // header's fields can still be reported.
  Bytes cut(good.begin(), good.end() - 4);
  Bytes newer = good;
  // Saved pictures have version 2, so 3 is the first version the program does not know.
  newer[22] = 3;
  Bytes lines = good;
  // The row count is stored low byte first: 0x5F + 256 * 0x01 = 95 + 256 = 351, one more than a
  // picture's 350 rows.
  lines[64] = 0x5F;
  lines[65] = 0x01;  // 351 rows
  Bytes signature = good;
  // Flipping one bit changes the byte whatever its value was.
  signature[3] ^= 1;
  // The member fields says whether the header could be read far enough to report its values. The
  // short file keeps bytes 0 to 64 and so lacks the second byte of the row count at 65; it is
  // refused like a wrong signature.
  const struct {
    const char* name;
    Bytes bytes;
    const char* words;  // the program's
    const char* english;
    bool fields;
  } cases[] = {
      {"short.tdp", Bytes(good.begin(), good.begin() + 65), "Ulovlig filformat",
       "not a picture file", false},
      {"sign.tdp", signature, "Ulovlig filformat", "not a picture file", false},
      {"empty.tdp", Bytes{}, "Ulovlig filformat", "not a picture file", false},
      {"newer.tdp", newer, "Filen er laget av et nyere program.",
       "made by a newer version of the program", true},
      {"lines.tdp", lines, "Ulovlig antall linjer i datafil",
       "the number of rows done is not 0 to 350", true},
      {"cut.tdp", cut, "Feil under lesing fra datafil",
       "the picture's rows cannot be read (the file is damaged or cut short)", true},
  };
  std::filesystem::create_directory(path("sub dir"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = "sub dir/" + std::string(c.name);
    // One sentence serves info, convert and render, which differ only in the prefix they put
    // before it. The name appears as it was typed, folder and space included.
    const std::string line =
        name + ": " + std::string(c.english) + " (\"" + std::string(c.words) + "\")";
    e2e::writeBytes(path(name), c.bytes);
    const e2e::RunResult text = run({"info", name});
    EXPECT_EQ(text.exitCode, 1);
    EXPECT_EQ(text.err, "trolldyp: info: " + line + "\n");
    // Text output is present exactly when the header was readable, even though the exit code is 1
    // in both cases.
    EXPECT_EQ(text.out.empty(), !c.fields) << text.out;
    if (c.fields) {
      // The text report leaves out the file name, so the name and the ": " after it are cut off:
      // for "sub dir/cut.tdp" that is 15 + 2 = 17 characters.
      EXPECT_NE(text.out.find("valid       no: " + line.substr(name.size() + 2)), std::string::npos)
          << text.out;
    }

    const e2e::RunResult json = run({"info", name, "--json"});
    EXPECT_EQ(json.exitCode, 1);
    const auto fields = nlohmann::json::parse(json.out);
    EXPECT_EQ(fields["valid"], false);
    EXPECT_EQ(fields["error"], c.words);
    EXPECT_EQ(fields["message"], line);
    EXPECT_EQ(fields["version"].is_null(), !c.fields);

    // An older output is put in place for each case, because a convert that emptied or replaced it
    // before reading its input would otherwise go unnoticed.
    e2e::writeBytes(path("old.png"), Bytes{'o', 'l', 'd'});
    const e2e::RunResult converted = run({"convert", name, "-o", "old.png"});
    EXPECT_EQ(converted.exitCode, 1);
    EXPECT_EQ(converted.err, "trolldyp: convert: " + line + "\n");
    EXPECT_EQ(file("old.png"), (Bytes{'o', 'l', 'd'}));

    // Resumed, the file is refused the same way and stays as it was.
    const e2e::RunResult resumed = run({"render", "--resume", name, "--threads", "2"});
    EXPECT_EQ(resumed.exitCode, 1);
    EXPECT_EQ(resumed.err, "trolldyp: render: " + line + "\n");
    EXPECT_EQ(file(name), c.bytes);
  }
  // The complete listing also catches a temporary file left beside the output.
  EXPECT_EQ(e2e::folderNames(folder_),
            (std::vector<std::string>{"TEST.TDP", "g.json", "old.png", "sub dir"}));
}

// info --json answers every failure with its object, also those before any header is read: a
// file that is missing or a folder (exit code 1), a bad command line (exit code 2).
TEST_F(InfoConvert, InfoJsonAnswersEveryFailure) {
  std::filesystem::create_directory(path("folder.tdp"));
  // The first two failures come from opening the file, the last two from the arguments. Since
  // --json stands before, after or without a file name, it must take effect wherever it is given,
  // even on a command line that is refused.
  const struct {
    std::vector<std::string> args;
    int code;
    const char* message;
  } cases[] = {
      {{"info", "--json", "missing.tdp"}, 1, "cannot read missing.tdp: No such file or directory"},
      {{"info", "folder.tdp", "--json"}, 1, "cannot read folder.tdp: it is a folder"},
      {{"info", "--json"}, 2, "FILE.TDP is required: the picture file"},
      {{"info", "--json", "a.tdp", "b.tdp"},
       2,
       "unexpected argument \"b.tdp\" (see trolldyp info --help)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const e2e::RunResult r = run(c.args);
    EXPECT_EQ(r.exitCode, c.code);
    EXPECT_EQ(r.err, "trolldyp: info: " + std::string(c.message) + "\n");
    const auto fields = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_FALSE(fields.is_discarded()) << r.out;
    // The same 13 keys as for a readable picture, so a script can look up any of them without
    // first testing for success.
    EXPECT_EQ(fields.size(), 13u);
    EXPECT_EQ(fields["valid"], false);
    EXPECT_TRUE(fields["error"].is_null());  // the program has no words for these
    // The JSON message is the line of standard error without its "trolldyp: info: " prefix.
    EXPECT_EQ(fields["message"], c.message);
    EXPECT_TRUE(fields["version"].is_null());
  }
  // Without --json the same failures print nothing on standard output.
  EXPECT_EQ(run({"info", "missing.tdp"}).out, "");
}

// The picture is converted three ways and compared with the dump of the screen, of which only the
// first row was computed and saved. Each size is asserted before the rows are indexed, since a
// shorter image would be read past its end.
TEST_F(InfoConvert, ConvertShowsTheRowsAsTheScreenDid) {
  savePicture(true);
  const Indices screen = dumpIndices(e2e::readJson(path("g.json")));
  ASSERT_EQ(screen.size(), 350u);
  // One row computed: the file holds it, and the rest is black.
  Indices expected(350, std::vector<int>(640, 0));
  expected[0] = screen[0];

  ASSERT_EQ(run({"convert", "TEST.TDP", "-o", "raw.png"}).exitCode, 0);
  EXPECT_EQ(pngIndices(path("raw.png")), expected);

  ASSERT_EQ(run({"convert", "TEST.TDP", "-o", "tall.png", "--aspect", "4:3"}).exitCode, 0);
  const Indices tall = pngIndices(path("tall.png"));
  ASSERT_EQ(tall.size(), 480u);
  // Each of the 480 rows takes the source row under its middle, (y + 1/2) * 350 / 480, written in
  // integers. Row 0 gives 350 / 960 = 0, rows 1 and 2 both give 1, and row 479 gives 349, so the
  // index stays within the 350 rows.
  for (int y = 0; y < 480; ++y) EXPECT_EQ(tall[y], expected[(2 * y + 1) * 350 / 960]) << y;

  // The ending is in capitals here, so .PNG must be accepted like .png.
  ASSERT_EQ(run({"convert", "TEST.TDP", "-o", "big.PNG", "--scale", "3"}).exitCode, 0);
  const Indices big = pngIndices(path("big.PNG"));
  ASSERT_EQ(big.size(), 1050u);
  // Steps of 7 and 5 have no factor in common with 3, so the samples reach every position within
  // the 3 by 3 blocks without comparing all two million pixels.
  for (int y = 0; y < 1050; y += 7)
    for (int x = 0; x < 1920; x += 5) ASSERT_EQ(big[y][x], expected[y / 3][x / 3]) << x << "," << y;
}

// A usage fault gives exit code 2, one line that names the faulty option, and nothing on standard
// output. A valid picture is present, so the fault cannot be blamed on the input file.
TEST_F(InfoConvert, BadCommandLinesAreUsageFaults) {
  savePicture(true);
  const struct {
    std::vector<std::string> args;
    const char* fault;
  } cases[] = {
      {{"info"}, "FILE.TDP is required"},
      {{"info", "TEST.TDP", "--jsn"}, "--jsn"},
      {{"convert", "TEST.TDP"}, "--output is required"},
      {{"convert", "TEST.TDP", "-o", "out.jpg"}, ".png"},
      {{"convert", "TEST.TDP", "-o", "out.png", "--scale", "0"}, "--scale"},
      {{"convert", "TEST.TDP", "-o", "out.png", "--aspect", "16:9"}, "--aspect"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    const e2e::RunResult r = run(c.args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    // rfind with start position 0 can match only at the beginning, so this tests for a prefix.
    EXPECT_EQ(r.err.rfind("trolldyp: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.fault), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
  // Neither out.png nor out.jpg may appear: the arguments are refused before an output is created.
  EXPECT_EQ(e2e::folderNames(folder_), (std::vector<std::string>{"TEST.TDP", "g.json"}));

  const e2e::RunResult help = run({"convert", "--help"});
  EXPECT_EQ(help.exitCode, 0);
  for (const char* option : {"--output", "--aspect", "--scale", "FILE.TDP"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace tooltest
