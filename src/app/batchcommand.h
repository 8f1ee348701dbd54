// The command line's --analyze: pictures measured without a window, in parallel, each saved as
// a data file with its picture copy, their bands printed as one table in the pictures' order.
#pragma once

#include <QString>
#include <QStringList>

class QCommandLineParser;
class QTextStream;

namespace batchcommand {

// The options of --analyze, added to the program's own.
void addOptions(QCommandLineParser& parser);

// Whether the arguments ask for --analyze (before any "--").
bool asksForAnalysis(const QStringList& arguments);

// Measures the pictures the parsed arguments name: progress and one line for each picture that
// cannot be measured on err, the table on out. appDir: the program's folder (its ladders);
// userDataDir: where the user's data folder goes when it cannot be beside the program. The exit
// status: 0 every picture measured, 2 one was not, 1 options that cannot be used (nothing written).
int run(const QCommandLineParser& parser, const QString& appDir, const QString& userDataDir, QTextStream& out,
        QTextStream& err);

}  // namespace batchcommand
