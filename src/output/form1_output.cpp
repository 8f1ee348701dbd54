// Print and Output of the main window.
#include "app/form1.h"
#include "app/layout.h"
#include "output/report.h"

#include <QFontMetrics>
#include <QPrinter>

namespace {

const QString kPrintFailed = QStringLiteral("何らかの原因で印刷ができませんでした。");

// The height of a line of "---" in the window's font, in twips: what places the comment.
double textHeightTwips(const QWidget& window)
{
    return QFontMetrics(window.font()).height() * layout::kTwipsPerPixel;
}

}  // namespace

// The marker file was closed by the toolbar dispatch; nothing of the measurement changes.
void Form1::printReport()
{
    QPrinter printer(QPrinter::HighResolution);
    // A report printed to a file is proposed under this name.
    printer.setDocName(QStringLiteral("MRReport"));
    if (!ui_.showPrinter(printer))
        return;
    const report::Content content{st_.List5.items(), st_.List1.items(), canvasImage(), commentText()};
    if (!report::paint(printer, content, textHeightTwips(*this)) ||
        printer.printerState() == QPrinter::Error)
        ui_.msgBox(kPrintFailed);
}

// The exports come in a later version; until then the button says so rather than doing
// nothing.
void Form1::output()
{
    ui_.msgBox(QStringLiteral("表計算ソフトと CSV ファイルへの出力は、このバージョンではまだ使えません。\n"
                              "測定は Save でデータファイルに保存できます。"));
}

void Form1::SaveCsv() {}
bool Form1::ExportToSpreadsheet() { return false; }
void Form1::sebdData2Excel() {}
