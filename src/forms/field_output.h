// Field output: puts bytes into the cells of the current text window from the console cursor, row
// after row as the console's own output lays them out, but cell by cell. Every byte shows as its
// character (a control code as its symbol, never as a cursor move or a bell), and output stops at
// the window's last cell instead of scrolling the window. Fields, choice words and the selection
// grid write through here, so a field that ends in the window's bottom-right cell, or a text that
// holds control characters, keeps its place and its layout.
#pragma once

// Writes count bytes of text (any values) from the cursor in the current attribute, then puts the
// cursor on the cell behind the last one written, or on the window's last cell when the text
// reached it. Bytes that would fall behind the window's last cell are dropped. Nothing is written
// when the cursor lies outside the window.
void fieldPut(const char* text, int count);

// fieldPut of a zero-terminated text.
void fieldPutText(const char* text);

// fieldPut of count blanks.
void fieldPutBlanks(int count);
