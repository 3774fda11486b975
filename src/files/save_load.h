// The save and load commands, the question before an unsaved picture is replaced, and the byte
// source and sink that move the picture's rows through the LZW codec with a progress figure.
#pragma once

void savePicture();
void loadPicture();
void offerSave();
