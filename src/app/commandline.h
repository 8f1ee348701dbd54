// The program's command line: --help, --version and one file to open.
#pragma once

#include <QString>
#include <QStringList>

class QCommandLineParser;

namespace commandline {

// Sets up the options and the file argument. helpPath: where the help text is, told in --help.
void setUp(QCommandLineParser& parser, const QString& helpPath);

// Whether the arguments ask only for --help or --version: text printed without a window,
// so without a display.
bool asksForTextOnly(const QStringList& arguments);

// A measurement data file, by its extension; anything else is taken for a picture.
bool isDataFile(const QString& path);

}  // namespace commandline
