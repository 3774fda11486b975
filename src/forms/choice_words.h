// The two choices of the choice fields and questions: the letter keys and the words shown.
#pragma once

#include "platform/cp865.h"

struct ChoiceWords {
  int yesKey;           // sets the flag (J, M)
  int noKey;            // clears it (N, K)
  const char* yesWord;  // shown for a nonzero flag
  const char* noWord;   // shown for a zero flag
};

inline constexpr ChoiceWords kYesNoChoice{'J', 'N', "Ja "_cp, "Nei"_cp};
inline constexpr ChoiceWords kSexChoice{'M', 'K', "Mann  "_cp, "Kvinne"_cp};
