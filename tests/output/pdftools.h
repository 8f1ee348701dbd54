// Reading a PDF file from outside, with the poppler-utils programs: its text, the boxes of
// its words, its fonts, its pages rendered.
#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace pdftools {

// The full path of a poppler-utils program; fails the test when it is missing.
QString program(const QString& name);

// Runs a poppler-utils program and gives its standard output; fails the test when the
// program does not end well.
QByteArray run(const QString& name, const QStringList& arguments);

// The lines of `pdftotext -layout`, with the blanks at their ends and the empty lines
// left out.
QStringList textLines(const QString& pdf);

// One word of `pdftotext -bbox`, its box in points from the top left of its page.
struct Word {
    int page = 0;
    QString text;
    QRectF box;
};
QList<Word> words(const QString& pdf);

// The names of the fonts of `pdffonts`, and the number of pages of `pdfinfo`.
QStringList fontNames(const QString& pdf);
int pageCount(const QString& pdf);

// The first page rendered by `pdftoppm` at the resolution given.
QImage renderPage(const QString& pdf, int dpi);

// The bounding box of the strongly coloured pixels (neither white, grey nor black) of a
// rendering: where the gel picture lies, the text being black.
QRect colouredBox(const QImage& image);

}  // namespace pdftools
