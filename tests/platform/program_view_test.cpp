// The program's view as the machine holds it: registered for a scope, answered through the
// platform, withdrawn when the scope ends, and gone with a boot.
#include "platform/program_view.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/machine.h"

namespace {

bool unsaved() { return true; }
bool zoomWaits(pc::ZoomView& view) {
  view.centreX = 0.5;
  return true;
}
bool listWaits(pc::ChoiceView& view) {
  view.count = 3;
  return true;
}

pc::ProgramView standIn() {
  pc::ProgramView view;
  view.pictureUnsaved = unsaved;
  view.zoom = zoomWaits;
  view.choice = listWaits;
  view.zoomRules.columns = 640;
  view.choiceKeys.choose = 13;
  return view;
}

TEST(ProgramView, AnswersWhileRegisteredWithTheRulesItCarries) {
  pc::boot({});
  EXPECT_FALSE(pc::pictureUnsaved());
  EXPECT_FALSE(pc::zoomView());
  EXPECT_FALSE(pc::choiceView());
  const pc::ProgramView view = standIn();
  {
    const pc::ProgramViewScope scope(view);
    EXPECT_TRUE(pc::pictureUnsaved());
    ASSERT_TRUE(pc::zoomView());
    EXPECT_EQ(pc::zoomView()->centreX, 0.5);
    EXPECT_EQ(pc::zoomView()->rules.columns, 640);
    ASSERT_TRUE(pc::choiceView());
    EXPECT_EQ(pc::choiceView()->count, 3);
    EXPECT_EQ(pc::choiceView()->keys.choose, 13);
  }
  EXPECT_FALSE(pc::pictureUnsaved());
  EXPECT_FALSE(pc::zoomView());
  EXPECT_FALSE(pc::choiceView());
}

TEST(ProgramView, QuestionsLeftOutAnswerNo) {
  pc::boot({});
  const pc::ProgramView view;
  const pc::ProgramViewScope scope(view);
  EXPECT_FALSE(pc::pictureUnsaved());
  EXPECT_FALSE(pc::zoomView());
  EXPECT_FALSE(pc::choiceView());
}

// A second boot in one process starts without the first run's view, and the first run's scope
// ending later leaves the second run's view in place.
TEST(ProgramView, ABootStartsWithoutOne) {
  pc::boot({});
  const pc::ProgramView first = standIn();
  pc::ProgramView second = standIn();
  second.pictureUnsaved = nullptr;
  auto firstScope = std::make_unique<pc::ProgramViewScope>(first);
  pc::boot({});
  EXPECT_EQ(pc::machine().programView, nullptr);
  EXPECT_FALSE(pc::zoomView());
  const pc::ProgramViewScope secondScope(second);
  firstScope.reset();
  EXPECT_EQ(pc::machine().programView, &second);
  EXPECT_TRUE(pc::zoomView());
}

}  // namespace
