// The program's command line: --help, --version, one file to open, and the tables of results
// (--bands, --models) of any number of data files, printed without a window.
#pragma once

#include "output/resulttables.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstdarg>

class QCommandLineParser;
class QTextStream;

namespace commandline {

// Sets up the options and the file argument. helpPath: where the help text is, told in --help.
void setUp(QCommandLineParser& parser, const QString& helpPath);

// Whether the arguments ask only for --help or --version: text printed without a window,
// so without a display.
bool asksForTextOnly(const QStringList& arguments);

// A measurement data file, by its extension; anything else is taken for a picture.
bool isDataFile(const QString& path);

// Whether the arguments ask for a table of results (--bands or --models), printed without a
// window, so without a display.
bool asksForTables(const QStringList& arguments);

// The canvas, in pixels, a picture was painted on in a main window of fwide2 x fheigh2 twips
// that was not maximized: the stored positions are pixels of that canvas.
QSize paintedCanvasPixels(int fwide2, int fheigh2);

// Writes the tables the parsed arguments ask for to out (UTF-8, tab-separated, a header line
// each; both, an empty line between, when both are asked for), every file in the order given,
// and to err one line for each file that cannot be read, naming it and why. The exit status:
// 0 when every file was read, 2 when one was not, 1 for a model name the program does not have.
int writeTables(const QCommandLineParser& parser, QTextStream& out, QTextStream& err);

// The picture decoders' own warnings (unknown TIFF tags, say) left out while one lives: they
// would mix with the program's one line for each file that cannot be read. They come from
// libtiff's warning handler and Qt's message handler, which are turned off for the time;
// standard error itself stays open to everything else, the sanitizers' reports among them.
class QuietDecoderWarnings {
public:
    QuietDecoderWarnings();
    ~QuietDecoderWarnings();
    QuietDecoderWarnings(const QuietDecoderWarnings&) = delete;
    QuietDecoderWarnings& operator=(const QuietDecoderWarnings&) = delete;

private:
    using TiffHandler = void (*)(const char*, const char*, va_list);
    static QtMessageHandler& previous();
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);
    TiffHandler tiffWarnings_;
};

}  // namespace commandline
