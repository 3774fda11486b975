// The documents made from the manual's rows: the committed README holds exactly the sections that
// the rows make, and the manual page that the build makes is clean roff that says what the rows
// say, with the letters æ ø å as such.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "manual/manual.h"
#include "manual/marked_text.h"
#include "manual/sections.h"
#include "support/child_process.h"

namespace {

namespace fs = std::filesystem;

// Runs a program; its standard output and error, and its exit code.
struct Ran {
  int code = -1;
  std::string out, err;
};

Ran runProgram(const std::vector<std::string>& argv) {
  const fs::path folder =
      fs::temp_directory_path() / ("trolldyp-manual-" + std::to_string(getpid()));
  fs::create_directories(folder);
  testsupport::ChildProcess child;
  Ran ran;
  if (child.start({.argv = argv,
                   .out = (folder / "out.txt").string(),
                   .err = (folder / "err.txt").string()}))
    ran.code = child.wait();
  ran.out = testsupport::readFile(folder / "out.txt");
  ran.err = testsupport::readFile(folder / "err.txt");
  fs::remove_all(folder);
  return ran;
}

// The words of a text with every run of blanks and line breaks as one blank, and roff's hyphen
// and minus signs as the hyphen-minus, so that a rendered page and a row's text compare.
std::string words(const std::string& text) {
  std::string out;
  bool blank = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ' ' || c == '\n' || c == '\t') {
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    // U+2010 hyphen and U+2212 minus, as roff writes them in UTF-8.
    if (text.compare(i, 3, "\xE2\x80\x90") == 0 || text.compare(i, 3, "\xE2\x88\x92") == 0) {
      out += '-';
      i += 2;
      continue;
    }
    out += c;
  }
  return out;
}

TEST(ManualDocuments, TheReadmeHoldsTheSectionsTheRowsMake) {
  const std::string readme = testsupport::readFile(TROLLDYP_SOURCE_DIR "/README.md");
  std::string error;
  const auto filled = manual::fillReadme(readme, error);
  ASSERT_TRUE(filled) << error;
  EXPECT_TRUE(*filled == readme)
      << "README.md differs from the manual's rows (src/manual/): run `make docs` and commit it";
}

TEST(ManualDocuments, TheManualPageIsCleanRoff) {
  const Ran checked = runProgram({"groff", "-man", "-ww", "-z", TROLLDYP_MAN_PAGE});
  EXPECT_EQ(checked.code, 0);
  EXPECT_EQ(checked.err, "");
}

TEST(ManualDocuments, TheManualPageSaysWhatTheRowsSay) {
  const Ran shown =
      runProgram({"groff", "-man", "-Tutf8", "-rHY=0", "-P-c", "-P-b", "-P-u", TROLLDYP_MAN_PAGE});
  ASSERT_EQ(shown.code, 0) << shown.err;
  const std::string page = words(shown.out);
  const auto says = [&](const std::string& marked) {
    EXPECT_NE(page.find(words(manual::plainText(marked))), std::string::npos) << marked;
  };
  for (const manual::Option& o : manual::options()) {
    says(o.name);
    says(o.help);
    if (o.defaultValue) says(std::string("Default: ") + o.defaultValue + ".");
  }
  for (const manual::Variable& v : manual::environment()) says(v.meaning);
  for (const manual::LogPart& p : manual::logParts()) says(p.logs);
  for (const manual::ExitStatus& s : manual::programExitStatus()) says(s.when);
  says(manual::toolExitSentence());
  for (const auto keys : {manual::windowKeys(), manual::terminalKeys()})
    for (const manual::OwnKey& k : keys) {
      says(k.keys);
      says(k.does);
    }
  for (const manual::ScriptToken& t : manual::scriptTokens()) says(t.does);
  for (const std::string& group : manual::scriptKeyNames()) says(group);
  for (const char* kept : manual::keptBehaviour()) says(kept);
  says("BEHAVIOUR KEPT FROM THE ORIGINAL PROGRAM");
  // The keyboard's letters, not the acute accent that roff's \(aa is.
  EXPECT_NE(page.find("æ ø å"), std::string::npos);
  EXPECT_EQ(page.find("´"), std::string::npos);
}

TEST(ManualDocuments, EachSectionGoesInOnceAndOnlyByItsName) {
  std::string all;
  for (const manual::Section s : manual::allSections())
    all += std::string(".\\\" manual: ") + manual::sectionName(s) + "\n";
  std::string error;
  ASSERT_TRUE(manual::fillManPage(all, error)) << error;
  const struct {
    std::string manTemplate;
    const char* says;
  } cases[] = {
      {".TH X 1\n", "lacks the section \"synopsis\""},
      {all + ".\\\" manual: options\n", "has the section \"options\" twice"},
      {all + ".\\\" manual: nothing\n", "names no section \"nothing\""},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(manual::fillManPage(c.manTemplate, error)) << c.says;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  // The README: an unclosed section, and one that is missing.
  EXPECT_FALSE(manual::fillReadme("<!-- manual: options -->\n", error));
  EXPECT_NE(error.find("without its end"), std::string::npos) << error;
  EXPECT_FALSE(manual::fillReadme("# README\n", error));
  EXPECT_NE(error.find("lacks the section"), std::string::npos) << error;
}

TEST(ManualDocuments, RoffEscapesWhatRoffWouldTakeOtherwise) {
  const struct {
    const char* marked;
    const char* roff;
  } cases[] = {
      {"`--display` sdl", "\\fB\\-\\-display\\fR sdl"},
      {"start-up", "start-up"},
      {".TDP first", "\\&.TDP first"},
      {"a \\ b", "a \\e b"},
      {"æ ø å Å × − …", "\\(ae \\(/o \\(oa \\(oA \\(mu \\(mi \\[u2026]"},
  };
  for (const auto& c : cases) EXPECT_EQ(manual::roffText(c.marked), c.roff) << c.marked;
  EXPECT_EQ(manual::roffValue("auto|sdl"), "\\fIauto\\fR|\\fIsdl\\fR");
  EXPECT_EQ(manual::roffValue("PART,..."), "\\fIPART\\fR,...");
  EXPECT_EQ(manual::markdownText("`a|b`", true), "`a\\|b`");
}

}  // namespace
