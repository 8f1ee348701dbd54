// The printed report of a measurement: its text lines, the comment wrap, and the painting
// of the page onto a printer or a PDF file, in twips of the printable area.
#include "output/report.h"

#include "toolkit/textfile.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <optional>

namespace report {

int codePageBytes(QStringView character)
{
    const QString text = character.toString();
    if (!textfile::unstorableCharacters(text).isEmpty())
        return 1;
    return static_cast<int>(textfile::encode(text).size());
}

QStringList wrapComment(const QString& comment)
{
    QStringList lines;
    const qsizetype length = comment.size();
    qsizetype i = 0;
    while (i < length) {
        QString line;
        int bytes = 0;
        while (bytes < kWrapBytes) {
            const QChar c = comment.at(i);
            if (c == u'\r' || c == u'\n') {
                i += (c == u'\r' && i + 1 < length && comment.at(i + 1) == u'\n') ? 2 : 1;
                break;
            }
            // A character outside the basic plane stays whole.
            const qsizetype units =
                (c.isHighSurrogate() && i + 1 < length && comment.at(i + 1).isLowSurrogate()) ? 2 : 1;
            const QStringView character = QStringView(comment).mid(i, units);
            bytes += codePageBytes(character);
            line += character;
            i += units;
            if (i >= length)
                break;
        }
        lines << line;
    }
    return lines;
}

QList<Line> dataLines(const QStringList& markers, const QStringList& samples)
{
    QList<Line> lines{{}, {}, {kHeadingPosition, kDataHeading}, {}, {kTextPosition, kMarkerHeading}};
    for (const QString& mass : markers)
        lines.append({kTextPosition, kIdeographicSpace + mass});
    lines.append(Line{});
    lines.append({kTextPosition, kSampleHeading});
    for (const QString& mass : samples)
        lines.append({kTextPosition, kIdeographicSpace + mass});
    lines.append(Line{});
    return lines;
}

QList<Line> commentLines(const QString& comment)
{
    QList<Line> lines{{kHeadingPosition, kCommentHeading}, {}};
    for (const QString& text : wrapComment(comment))
        lines.append({kTextPosition, text});
    return lines;
}

int commentLineCount(qsizetype markers, qsizetype samples)
{
    return static_cast<int>(std::max<qsizetype>(markers + samples + 30, kLeastCommentLines));
}

double positionLeft(int position, double cellTwips) { return (position - 1) * cellTwips; }

int keptWithNext(const QList<Row>& rows, const QList<bool>& headings, qsizetype index)
{
    if (!headings.value(index))
        return 0;
    for (qsizetype next = index + 1; next < rows.size(); ++next) {
        const bool text = std::any_of(rows.at(next).begin(), rows.at(next).end(),
                                      [](const Line& cell) { return !cell.text.isEmpty(); });
        if (text && !headings.value(next))
            return static_cast<int>(next - index);
    }
    // Nothing follows to keep it company (an empty comment): it stays with what is above it.
    return 0;
}

namespace {

// A face that holds Japanese, so that the comment and the ideographic spaces print.
QFont reportFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans JP")});
    font.setStyleHint(QFont::SansSerif);
    // In twips, as the painter counts: the same size on every printer's resolution.
    font.setPixelSize(kFontTwips);
    font.setHintingPreference(QFont::PreferNoHinting);
    // Glyphs straight from the face's character map: substituted glyphs (the face gives
    // digits after Latin letters other glyphs) would be lost to a reader of a PDF file
    // that searches or copies its text.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// Prints lines one under the other, as a printer does: each line with the top of its
// text at the current position, which then moves down one line; a line that does not fit
// on the page goes to the top of the next.
class LinePrinter {
public:
    LinePrinter(QPainter& painter, QPagedPaintDevice& device, double pageHeight)
        : painter_(painter), device_(device), metrics_(painter.font(), &device),
          pageHeight_(pageHeight)
    {
    }

    // Sets the print position to y on the first page, but never so high that the next line
    // would print over text already printed. On a later page the text already runs past y.
    void moveTo(double y)
    {
        if (page_ == 0)
            y_ = std::max(y, textBottom_);
    }

    // Starts a new page first when the next `lines` lines would not all fit on this one.
    bool keepTogether(int lines)
    {
        if (lines <= 1 || y_ <= 0 || y_ + lines * kLineTwips <= pageHeight_)
            return true;
        return newPage();
    }

    // The rows one under the other, each heading on the page of the rows it heads.
    bool printAll(const QList<Row>& rows, const QList<bool>& headings)
    {
        for (qsizetype i = 0; i < rows.size(); ++i)
            if (!keepTogether(1 + keptWithNext(rows, headings, i)) || !print(rows.at(i)))
                return false;
        return true;
    }

    bool print(const Line& line) { return print(Row{line}); }

    // The texts of a row side by side on one line.
    bool print(const Row& row)
    {
        const std::optional<double> top = reserve(kLineTwips);
        if (!top)
            return false;
        for (const Line& cell : row) {
            if (cell.text.isEmpty())
                continue;
            painter_.drawText(QPointF(positionLeft(cell.position, cellWidth()), *top + metrics_.ascent()),
                              cell.text);
            textBottom_ = *top + kLineTwips;
        }
        return true;
    }

    // Room of the height given at the print position, or at the top of the next page when
    // it does not fit on this one; its top, the print position moved below it. nullopt
    // when no new page can be started.
    std::optional<double> reserve(double height)
    {
        if (y_ > 0 && y_ + height > pageHeight_ && !newPage())
            return std::nullopt;
        const double top = y_;
        y_ += height;
        return top;
    }

    // Marks what was painted down to y as printed, so that moveTo stays below it.
    void printedTo(double y) { textBottom_ = std::max(textBottom_, y); }

private:
    bool newPage()
    {
        if (!device_.newPage())
            return false;
        y_ = 0;
        textBottom_ = 0;
        ++page_;
        return true;
    }

    // Print positions count cells of the width of a digit.
    double cellWidth() const { return metrics_.horizontalAdvance(QLatin1Char('0')); }

    QPainter& painter_;
    QPagedPaintDevice& device_;
    const QFontMetricsF metrics_;
    const double pageHeight_;
    double y_ = 0;
    double textBottom_ = 0;  // below the last line of text on this page
    int page_ = 0;           // pages started after the first
};

// Lines as rows of one text each, with which of them are headings.
struct Printed {
    QList<Row> rows;
    QList<bool> headings;
};
Printed printed(const QList<Line>& lines, const QStringList& headings)
{
    Printed result;
    for (const Line& line : lines) {
        result.rows.append(Row{line});
        result.headings.append(!line.text.isEmpty() && headings.contains(line.text));
    }
    return result;
}

}  // namespace

bool paint(QPagedPaintDevice& device, const Content& content, double lineHeightTwips, QString* error)
{
    return paint(device, content, lineHeightTwips, nullptr, error);
}

bool paint(QPagedPaintDevice& device, const Content& content, double lineHeightTwips,
           const CurvePage* curvePage, QString* error)
{
    const auto fail = [error](const char* reason) {
        if (error)
            *error = QString::fromLatin1(reason);
        return false;
    };
    QPainter painter;
    if (!painter.begin(&device))
        return fail("The printer could not be opened");
    // One unit is one twip of the printable area, whatever the printer's resolution.
    painter.scale(device.logicalDpiX() / kTwipsPerInch, device.logicalDpiY() / kTwipsPerInch);
    const double pageHeight = device.height() * kTwipsPerInch / device.logicalDpiY();

    painter.drawImage(QRectF(kPictureTwips), content.canvas);

    painter.setFont(reportFont());
    painter.setPen(Qt::black);
    LinePrinter printer(painter, device, pageHeight);
    const Printed data = printed(dataLines(content.markers, content.samples),
                                 {kDataHeading, kMarkerHeading, kSampleHeading});
    if (!printer.printAll(data.rows, data.headings))
        return fail("A new page could not be started");

    // The comment is placed by the main window's line height, below the picture for the
    // usual short lists; lists that reach further push it down below them.
    printer.moveTo(lineHeightTwips * commentLineCount(content.markers.size(), content.samples.size()));
    const Printed comment = printed(commentLines(content.comment), {kCommentHeading});
    if (!printer.printAll(comment.rows, comment.headings))
        return fail("A new page could not be started");

    if (curvePage) {
        if (!device.newPage())
            return fail("A new page could not be started");
        LinePrinter curvePrinter(painter, device, pageHeight);
        // The page's heading is its first row, on its first page.
        for (const Row& row : curvePage->above)
            if (!curvePrinter.print(row))
                return fail("A new page could not be started");
        if (!curvePage->plot.isNull()) {
            const std::optional<double> top = curvePrinter.reserve(kCurvePlotTwips.height());
            if (!top)
                return fail("A new page could not be started");
            const double pageWidth = device.width() * kTwipsPerInch / device.logicalDpiX();
            const double left = std::max(0.0, (pageWidth - kCurvePlotTwips.width()) / 2);
            painter.drawImage(QRectF(QPointF(left, *top), QSizeF(kCurvePlotTwips)), curvePage->plot);
            curvePrinter.printedTo(*top + kCurvePlotTwips.height());
        }
        QList<bool> headings(curvePage->below.size(), false);
        for (const int heading : curvePage->belowHeadings)
            if (heading >= 0 && heading < headings.size())
                headings[heading] = true;
        if (!curvePrinter.printAll(curvePage->below, headings))
            return fail("A new page could not be started");
    }

    if (!painter.end())
        return fail("The page could not be finished");
    return true;
}

}  // namespace report
