// The marker and sample result lists: highlight, recolouring and deletion.
#include "app/form1.h"

void Form1::List1_Click() {}
void Form1::List1_LostFocus() {}
void Form1::List1_MouseDown(int) {}
void Form1::List5_Click() {}
void Form1::List5_LostFocus() {}
void Form1::List5_MouseDown(int) {}
