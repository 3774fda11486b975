// Framed, titled, shadowed windows that save what they cover and the console state, stacked ten
// deep, opened with a short animation; and the plain single-line box.
#pragma once

int winOpen(int left, int top, int right, int bottom, int fillAttribute, int frameAttribute,
            const char* title, int frameStyle);
void winClose();
void winFrame(int left, int top, int right, int bottom, int fillAttribute, int frameAttribute,
              int frameStyle);
void winBox(int left, int top, int right, int bottom);
void winSetExplode(int on);
void winSetShadow(int on);
