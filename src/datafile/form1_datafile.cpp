// Save and Data open of the main window.
#include "app/form1.h"

void Form1::SaveDataFile() {}
void Form1::OpenDataFile() {}
