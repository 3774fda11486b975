// The yes/no and man/woman fields and their choice key loops.
#include "forms/choice_words.h"
#include "forms/field_output.h"
#include "forms/fields.h"
#include "forms/key_rules.h"
#include "screen/console.h"
#include "screen/keyboard.h"
#include "screen/screen.h"

namespace {

// Writes the word of a choice key at the cell, in the current attribute, and goes back to it.
void showChoice(const ChoiceWords& words, int choice, int x, int y) {
  conGoto(x, y);
  // Any choice other than yesKey shows the no word, so callers check for a valid choice first.
  // Both words of a pair have equal length, so one fully covers the other.
  fieldPutText(choice == words.yesKey ? words.yesWord : words.noWord);
  conGoto(x, y);
}

bool endsChoice(int key, const ChoiceWords& words, int exitOnEdge, int exitKeyCount) {
  // Negative keys end the loop only when exitOnEdge is set; a key that fails every test is dropped
  // and the next one read.
  return key == words.yesKey || key == words.noKey || key == kKeyEnter || key == kKeyEsc ||
         isExitFunctionKey(key, exitKeyCount) || (exitOnEdge && key < 0);
}

int chooseWord(const ChoiceWords& words, int exitOnEdge, int exitKeyCount, int currentChoice) {
  const int x = conWhereX();
  const int y = conWhereY();
  const bool hasChoice = currentChoice == words.yesKey || currentChoice == words.noKey;
  if (hasChoice) showChoice(words, currentChoice, x, y);

  scrCursorOn();
  int key = 0;
  do {
    key = upperCaseKey(kbdGetKey());
  } while (!endsChoice(key, words, exitOnEdge, exitKeyCount));

  // Enter confirms the current choice. If that was neither letter, it is returned as it stands and
  // no word is drawn.
  if (key == kKeyEnter) key = currentChoice;
  if (key == words.yesKey || key == words.noKey) showChoice(words, key, x, y);
  scrCursorOff();
  return key;
}

int editChoice(const ChoiceWords& words, int* flag, int attribute, int exitOnEdge,
               int exitKeyCount) {
  if (flag == nullptr) return 0;
  const int x = conWhereX();
  const int y = conWhereY();
  const int callerAttribute = scrAttr();
  conSetAttr(attribute);

  int key = chooseWord(words, exitOnEdge, exitKeyCount, *flag ? words.yesKey : words.noKey);
  // Restored before the last showChoice, so the word stands in the field's attribute only during
  // editing and is left in the caller's.
  conSetAttr(callerAttribute);
  if (key == words.yesKey || key == words.noKey) {
    *flag = key == words.yesKey ? 1 : 0;
    // Both letters, and Enter on the current choice, come back as kKeyEnter; the answer itself is
    // in the flag. A flag of 5 confirmed with Enter becomes 1, while Esc or an exit key leaves it
    // at 5 and is returned unchanged.
    key = kKeyEnter;
  }
  // Drawn from the flag, not the key, so leaving with Esc shows the kept value again.
  showChoice(words, *flag ? words.yesKey : words.noKey, x, y);
  return key;
}

}  // namespace

int chooseYesNo(int exitOnEdge, int exitKeyCount, int currentChoice) {
  return chooseWord(kYesNoChoice, exitOnEdge, exitKeyCount, currentChoice);
}

int chooseSex(int exitOnEdge, int exitKeyCount, int currentChoice) {
  return chooseWord(kSexChoice, exitOnEdge, exitKeyCount, currentChoice);
}

int editYesNo(int* flag, int attribute, int exitOnEdge, int exitKeyCount) {
  return editChoice(kYesNoChoice, flag, attribute, exitOnEdge, exitKeyCount);
}

int editSex(int* flag, int attribute, int exitOnEdge, int exitKeyCount) {
  return editChoice(kSexChoice, flag, attribute, exitOnEdge, exitKeyCount);
}
