// The canvas redraw of the main window.
#include "app/form1.h"

void Form1::calculate() {}
