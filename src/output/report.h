// The printed report of a measurement: its text lines, the comment wrap, and the painting
// of the page onto a printer or a PDF file, in twips of the printable area.
#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QStringView>

class QPagedPaintDevice;

namespace report {

constexpr double kTwipsPerInch = 1440.0;
// The canvas image is stretched into this rectangle, whatever its own proportions.
constexpr QRect kPictureTwips(3000, 1500, 8000, 6000);
// The report's font size, and the same in twips.
constexpr int kFontPoints = 14;
constexpr int kFontTwips = kFontPoints * 20;
// Lines are 1.2 times the font size apart, as printed text usually is. (The Japanese face's
// own line height, nearly 1.5 times its size, would run long lists into the comment.)
constexpr int kLineTwips = kFontTwips * 6 / 5;
// A comment line ends as soon as it holds this many bytes of code page 932.
constexpr int kWrapBytes = 60;
// The comment is placed at least this many of the main window's line heights down.
constexpr int kLeastCommentLines = 45;

// Print positions: the two headings start further left than every other line.
constexpr int kHeadingPosition = 2;
constexpr int kTextPosition = 5;

inline const QString kDataHeading = QStringLiteral("--------------- MOBI-RUN DATA ---------------");
inline const QString kMarkerHeading = QStringLiteral("Marker M.Mass");
inline const QString kSampleHeading = QStringLiteral("Sample M.Mass");
inline const QString kCommentHeading = QStringLiteral("--------------- Comment ---------------");
// Put before every mass, so that the masses stand in from their list's heading.
inline const QString kIdeographicSpace = QStringLiteral("\u3000");

// What the report shows of a measurement.
struct Content {
    QStringList markers;  // List5, the marker masses as shown
    QStringList samples;  // List1, the sample masses as shown
    QImage canvas;        // the canvas's persistent image, lines and marks included
    QString comment;      // the comment box's text
};

// One printed line: its text starting at a print position; an empty text is an empty line.
struct Line {
    int position = 0;
    QString text;
    bool operator==(const Line&) const = default;
};

// The bytes a character (one UTF-16 unit, or a surrogate pair) takes in code page 932;
// one for a character the code page cannot hold.
int codePageBytes(QStringView character);

// The comment as printed lines: a line ends at a line break of the comment (CR LF, LF or
// CR), at the end of the comment, or as soon as it holds kWrapBytes bytes or more.
QStringList wrapComment(const QString& comment);

// The lines printed from the top of the page: the data heading and the two mass lists.
QList<Line> dataLines(const QStringList& markers, const QStringList& samples);
// The lines printed from the comment's place: its heading, an empty line, the comment.
QList<Line> commentLines(const QString& comment);

// How many of the main window's line heights down the comment is placed:
// markers + samples + 30, at least kLeastCommentLines.
int commentLineCount(qsizetype markers, qsizetype samples);

// Where a print position starts, in twips from the left of the printable area: position n
// is n - 1 character cells in, a cell being as wide as a digit of the report's font.
double positionLeft(int position, double cellTwips);

// One printed line of several texts side by side, each at its print position (a table row).
using Row = QList<Line>;

// The standard-curve page, printed after the measurement when the user asks for it: rows
// above the plot (heading, date, files, model), the plot, and the rows below it (tables).
struct CurvePage {
    QList<Row> above;
    QImage plot;  // none when no curve can be drawn
    QList<Row> below;
    // The rows of below that head a table (its title, its heading row): each is printed on the
    // page of the table's first row.
    QList<int> belowHeadings;
};

// How many of the rows after rows[index] must be printed on its page: for a heading, those up
// to and including the first row of text that is no heading, so that a heading never ends a
// page above its first line; none for any other row, or a heading with no text after it.
int keptWithNext(const QList<Row>& rows, const QList<bool>& headings, qsizetype index);
// The plot's size on the page, centred across the printable area.
constexpr QSize kCurvePlotTwips(8000, 6000);

// Paints the report onto the device's pages, one unit a twip of the printable area, with
// the comment lineHeightTwips × commentLineCount() down, or right below the last mass
// when the lists reach further. Lines that no longer fit on a page go on to the next. False, with
// the reason, when the device cannot be painted on.
bool paint(QPagedPaintDevice& device, const Content& content, double lineHeightTwips,
           QString* error = nullptr);
// The same, then, with a curve page, that page from the top of a new page (or, when the
// measurement ran over onto a page of its own, after an empty line there). The curve page's
// rows are fitted to the page's width: a table too wide for it is narrowed to its texts and
// its widest column wrapped, a row never broken across pages and a heading never left alone.
bool paint(QPagedPaintDevice& device, const Content& content, double lineHeightTwips,
           const CurvePage* curvePage, QString* error = nullptr);

}  // namespace report
