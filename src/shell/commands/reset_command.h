// The reset command: the question before an unsaved picture is replaced, then the picture's
// defaults and the status screen. A J whose save did not complete leaves the picture as it was.
#pragma once

void resetCommand();
