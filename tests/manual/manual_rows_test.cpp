// The manual's rows against the code they describe: every variable the program reads has its row,
// the choices of options and variables are those the code takes, the log's parts are those the
// log knows, and the key script's tokens and named keys parse.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "frontend/common/key_catalogue.h"
#include "frontend/common/key_script.h"
#include "manual/manual.h"
#include "picture/kernel_choice.h"
#include "platform/adapter_facts.h"
#include "platform/diagnostics.h"
#include "support/child_process.h"

namespace {

namespace fs = std::filesystem;

// Looks for a row whose whole names text equals the given name. A missing row is a non-fatal
// failure, and the first row stands in for it so that the caller still gets a valid reference; the
// list must therefore not be empty.
const manual::Variable& variable(const std::string& name) {
  for (const manual::Variable& v : manual::environment())
    if (v.names == name) return v;
  ADD_FAILURE() << "no row for " << name;
  return manual::environment().front();
}

std::vector<std::string> valueChoices(const char* value) {
  // An option with nothing but its value set, so that a variable's choices go through the same
  // manual::choices as an option's.
  const manual::Option asOption{"", nullptr, value, nullptr, "", nullptr};
  return manual::choices(asOption);
}

TEST(ManualRows, EveryVariableTheProgramReadsHasItsRow) {
  // Finds only names written as a literal directly inside the call, as in getenv("HOME"); a read
  // of the environment has to take that form to be held against the rows.
  const std::regex read(R"re(getenv\("([A-Za-z_0-9]+)"\))re");
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(TROLLDYP_SOURCE_DIR "/src")) {
    if (!entry.is_regular_file()) continue;
    // Kept in a variable because the regex iterators point into it.
    const std::string text = testsupport::readFile(entry.path());
    for (auto m = std::sregex_iterator(text.begin(), text.end(), read); m != std::sregex_iterator();
         ++m)
      names.insert((*m)[1]);
  }
  // With no names found, the loop below would pass without checking a thing.
  ASSERT_FALSE(names.empty());
  const std::vector<std::string> rows = manual::variableNames();
  for (const std::string& name : names)
    EXPECT_NE(std::find(rows.begin(), rows.end(), name), rows.end())
        << name << " is read in src/ but has no row in src/manual/environment.cpp";
  // And the rows name no variable of ours that nothing reads.
  for (const std::string& row : rows)
    if (row.rfind("TROLLDYP_", 0) == 0) {
      // Rows without the prefix are not asked for a reader in src/.
      EXPECT_TRUE(names.count(row)) << row << " is read nowhere";
    }
}

TEST(ManualRows, TheChoicesAreThoseTheCodeTakes) {
  std::vector<std::string> adapters;
  for (const pc::AdapterFacts& facts : pc::kAdapterFacts) adapters.push_back(facts.name);
  // Compared as lists, so the order of the choices counts too.
  EXPECT_EQ(manual::choices(manual::option("--adapter")), adapters);

  // Sets here, because adapters may share a number of rows and the order does not matter.
  std::set<std::string> rows;
  for (const pc::AdapterFacts& facts : pc::kAdapterFacts)
    rows.insert(std::to_string(facts.maxStartupRows));
  const std::vector<std::string> rowChoices = manual::choices(manual::option("--rows"));
  EXPECT_EQ(std::set<std::string>(rowChoices.begin(), rowChoices.end()), rows);

  std::vector<std::string> kernels;
  for (const KernelKind kind : allKernels()) kernels.push_back(kernelName(kind));
  EXPECT_EQ(valueChoices(variable("TROLLDYP_KERNEL").value), kernels);
}

TEST(ManualRows, TheLogsPartsAreThoseTheLogKnows) {
  unsigned all = 0;
  for (const manual::LogPart& part : manual::logParts()) {
    const unsigned bits = pc::parseLogParts(part.name);
    EXPECT_NE(bits, 0u) << part.name;
    // The bits must be disjoint: parts with bits 1 and 2 give a union of 3, and a third part with
    // bit 2 would fail.
    EXPECT_EQ(bits & all, 0u) << part.name << " is another part's too";
    all |= bits;
  }
  EXPECT_EQ(pc::parseLogParts("all"), all) << "a part of the log has no row";
}

TEST(ManualRows, TheKeyScriptsTokensAndNamedKeysParse) {
  std::string error;
  for (const manual::ScriptToken& token : manual::scriptTokens()) {
    const auto tokens = frontend::parseKeyScript(token.example, error);
    // Fatal, since the next line dereferences the result.
    ASSERT_TRUE(tokens) << token.example << ": " << error;
    EXPECT_EQ(tokens->size(), 1u) << token.example;
  }
  // The named keys the list gives, the two ends of each run among them, are the catalogue's.
  for (const std::string& group : manual::scriptKeyNames()) {
    std::string text = group;
    const std::string run = "…";
    // Turns a run's two ends into two names parted by one blank, which the split below expects.
    if (const std::size_t dots = text.find(run); dots != std::string::npos)
      text.replace(dots, run.size(), " ");
    for (std::size_t start = 0; start < text.size();) {
      const std::size_t end = std::min(text.find(' ', start), text.size());
      const std::string name = text.substr(start, end - start);
      // One enclosing character on each side and at least one between them; on a shorter name the
      // size less 2 below would be 0 or wrap round.
      ASSERT_GE(name.size(), 3u) << group;
      EXPECT_TRUE(keys::namedKeystroke(name.substr(1, name.size() - 2))) << name;
      start = end + 1;
    }
  }
}

TEST(ManualRows, EachOptionHasOneRowAndTheExcludedOnesPair) {
  std::set<std::string> names;
  for (const manual::Option& o : manual::options()) {
    EXPECT_TRUE(names.insert(o.name).second) << o.name;
    if (o.excludes) {
      // Exclusion must be mutual: if A names B, B must name A.
      EXPECT_STREQ(manual::option(o.excludes).excludes, o.name) << o.name;
    }
  }
}

}  // namespace
