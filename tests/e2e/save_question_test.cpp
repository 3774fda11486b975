// The question before an unsaved picture is replaced, " Bildet er ikke lagret. Lagre? (J/N) ",
// keeps its promise: after J, a save that does not complete (Esc at the name prompt, an empty
// name, a save that fails) leaves the picture unsaved and the command that asked is abandoned as
// if Esc had been pressed where it started. N, and J with a completed save, let it go ahead.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/run_trolldyp.h"
#include "e2e/save_load_support.h"

namespace e2e {
namespace {

using SaveQuestion = TrolldypRun;

// The first row computed, the graphics screen left: an unsaved picture, in the menu.
constexpr const char* kUnsavedPicture = "{Esc}V{poll 1}{Esc}{Esc}";
const std::string kQuestion = " Bildet er ikke lagret. Lagre? (J/N) ";

bool screenHolds(const std::filesystem::path& file, const std::string& text) {
  if (!std::filesystem::exists(file)) return false;
  const nlohmann::json dump = readJson(file);
  if (!dump.contains("text")) return false;
  for (const auto& row : dump["text"])
    if (row.get<std::string>().find(text) != std::string::npos) return true;
  return false;
}

struct Command {
  const char* name;
  const char* keys;       // from the menu, up to the question
  const char* wentAhead;  // shown once the command went ahead (nullptr: the program ended)
  const char* abandoned;  // shown when it did not
};

const Command kCommands[] = {
    {"quit", "A", nullptr, " MENY "},
    {"reset", "R", "Linjer: 0/350", "Linjer: 1/350"},
    {"new values", "N", " NYE VERDIER ", "Linjer: 1/350"},
    {"zoom Return", "V{poll 1}{Esc}{Enter}", "X1 : -0.", "X1 : -2.11"},
    {"load", "H", " VELG FIL ", "Linjer: 1/350"},
};

struct Answer {
  const char* name;
  const char* keys;  // after the question
  bool completes;    // a save or N: the command goes ahead
  const char* savedAs;
};

const Answer kAnswers[] = {
    {"J, Esc at the name prompt", "J{Esc}", false, nullptr},
    {"J, an empty name", "J{Ctrl-Y}{Enter}{Esc}", false, nullptr},
    {"J, a save that fails (a folder of the name)", "J{Ctrl-Y}busy{Enter}{Esc}", false, nullptr},
    {"J, a save that completes", "J{Ctrl-Y}done{Enter}", true, "DONE.TDP"},
    {"N", "N", true, nullptr},
};

TEST_F(SaveQuestion, ACommandGoesAheadOnlyAfterNOrACompletedSave) {
  for (const Command& command : kCommands) {
    for (const Answer& answer : kAnswers) {
      SCOPED_TRACE(std::string(command.name) + ", " + answer.name);
      std::filesystem::remove_all(folder_);
      std::filesystem::create_directory(folder_);
      std::filesystem::create_directory(path("BUSY.TDP"));
      {
        Codec codec;
        writeBytes(path("OTHER.TDP"), codec.pictureFile(HeaderValues{}, patternRows(1)));
      }
      // The question, the answer, the screen, then back to the menu and quit, where a picture
      // still unsaved is asked about again (N).
      std::string script =
          std::string(kUnsavedPicture) + command.keys + "{dump q.json}" + answer.keys;
      if (command.wentAhead || !answer.completes)
        script += answer.completes ? "{dump after.json}{Esc}{Home}A"
                                   : "{dump after.json}{Esc}{Home}A{dump end.json}N";
      const RunResult r = runScript(script);
      EXPECT_EQ(r.exitCode, 0) << r.err;
      EXPECT_EQ(r.err, "");
      EXPECT_TRUE(screenHolds(path("q.json"), kQuestion));
      const bool ended = !std::filesystem::exists(path("after.json"));
      if (answer.completes && !command.wentAhead) {
        EXPECT_TRUE(ended) << "quitting went ahead";
      } else {
        if (ended) {
          ADD_FAILURE() << "the program ended";
          continue;
        }
        const auto after = path("after.json");
        const char* expected = answer.completes ? command.wentAhead : command.abandoned;
        EXPECT_TRUE(screenHolds(after, expected)) << expected;
        if (!answer.completes && command.wentAhead) {
          EXPECT_FALSE(screenHolds(after, command.wentAhead)) << command.wentAhead;
        }
      }
      // Not saved: the picture is still unsaved, so quitting asks again.
      if (!answer.completes) {
        EXPECT_TRUE(screenHolds(path("end.json"), kQuestion));
      }
      std::vector<std::string> pictures;
      for (const std::string& name : folderNames(folder_))
        if (name.ends_with(".TDP")) pictures.push_back(name);
      std::vector<std::string> expected = {"BUSY.TDP", "OTHER.TDP"};
      if (answer.savedAs) expected.insert(expected.begin() + 1, answer.savedAs);
      EXPECT_EQ(pictures, expected);
    }
  }
}

}  // namespace
}  // namespace e2e
