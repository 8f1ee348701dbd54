// The figure of a data file from the command line: mobirun --figure FILE.mrd writes the gel as a
// figure (output/gelfigure.h) beside the data file, without a window.
#pragma once

#include <QStringList>

class QCommandLineParser;
class QTextStream;

namespace commandline {

// --figure FILE, --figure-format png|tiff|svg|pdf, --figure-dpi 300|600, --figure-masses,
// --figure-saturated.
void addFigureOptions(QCommandLineParser& parser);

// Whether the arguments ask for a figure.
bool asksForFigure(const QStringList& arguments);

// Writes the figure the parsed arguments ask for as FILE's base name + "-figure.png" (or the
// format's extension) beside it, and the picture before its crop beside that when it is
// cropped; prints the files written to out, one a line, and why not to err. The exit status:
// 0 written, 2 when the file cannot be read or written, 1 for an option's value the program
// does not take.
int writeFigure(const QCommandLineParser& parser, QTextStream& out, QTextStream& err);

}  // namespace commandline
