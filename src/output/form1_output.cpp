// Print and Output of the main window.
#include "app/form1.h"

void Form1::printReport() {}
void Form1::output() {}
void Form1::SaveCsv() {}
bool Form1::ExportToSpreadsheet() { return false; }
void Form1::sebdData2Excel() {}
