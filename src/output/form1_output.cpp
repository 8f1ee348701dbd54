// Print and Output of the main window.
#include "app/form1.h"

// The printed report and the exports come in a later version; until then the buttons
// say so rather than doing nothing.
void Form1::printReport()
{
    ui_.msgBox(QStringLiteral("印刷は、このバージョンではまだ使えません。\n"
                              "測定は Save でデータファイルに保存できます。"));
}

void Form1::output()
{
    ui_.msgBox(QStringLiteral("表計算ソフトと CSV ファイルへの出力は、このバージョンではまだ使えません。\n"
                              "測定は Save でデータファイルに保存できます。"));
}

void Form1::SaveCsv() {}
bool Form1::ExportToSpreadsheet() { return false; }
void Form1::sebdData2Excel() {}
