// Canvas clicks and moves of the main window, the rubber band and the range setup.
#include "app/form1.h"
#include "canvas/form3.h"

void Form1::Picture1_MouseDown(int, int, float, float) {}
void Form1::Picture1_MouseMove(int, int, float, float) {}
void Form1::DrawRubberLine(float, float) {}
void Form1::markerset(float&, float&, std::uint8_t&, bool&) {}
void Form1::showSettingsWindow() {}
