// The one-key questions: yes or no, man or woman, answered behind a prompt.
#include "forms/choice_words.h"
#include "forms/field_output.h"
#include "forms/fields.h"
#include "forms/key_rules.h"
#include "screen/keyboard.h"
#include "screen/screen.h"

namespace {

bool endsQuestion(int key, const ChoiceWords& words, int exitOnEdge, int exitKeyCount) {
  return key == words.yesKey || key == words.noKey || key == kKeyEsc ||
         isExitFunctionKey(key, exitKeyCount) || (exitOnEdge && (key < 0 || key == kKeyEnter));
}

// Waits for the answer and writes its word at the cursor. The cursor shows while the question
// waits; afterwards it is hidden again if it was hidden before, or always when alwaysHide is set.
int askWord(const ChoiceWords& words, int exitOnEdge, int exitKeyCount, bool alwaysHide) {
  const int wasVisible = scrCursorVisible();
  scrCursorOn();
  int key = 0;
  do {
    key = upperCaseKey(kbdGetKey());
  } while (!endsQuestion(key, words, exitOnEdge, exitKeyCount));

  if (key == words.yesKey) fieldPutText(words.yesWord);
  if (key == words.noKey) fieldPutText(words.noWord);
  if (alwaysHide || !wasVisible) scrCursorOff();
  return key;
}

}  // namespace

int askYesNo(int exitOnEdge, int exitKeyCount) {
  return askWord(kYesNoChoice, exitOnEdge, exitKeyCount, false);
}

int askSex(int exitOnEdge, int exitKeyCount) {
  return askWord(kSexChoice, exitOnEdge, exitKeyCount, true);
}
