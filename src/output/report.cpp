// The printed report of a measurement: its text lines, the comment wrap, and the painting
// of the page onto a printer or a PDF file, in twips of the printable area.
#include "output/report.h"

#include "toolkit/textfile.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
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
    LinePrinter(QPainter& painter, QPagedPaintDevice& device, double pageHeight, double pageWidth)
        : painter_(painter), device_(device), metrics_(painter.font(), &device),
          pageHeight_(pageHeight), pageWidth_(pageWidth)
    {
    }

    // Sets the print position to y on the first page, but never so high that the next line
    // would print over text already printed. On a later page the text already runs past y.
    void moveTo(double y)
    {
        if (page_ == 0)
            y_ = std::max(y, textBottom_);
    }

    // From now on rows are fitted to the page's width (see layOut); before, each text is
    // printed whole on its line, as the measurement's page always has been.
    void fitToWidth() { fit_ = true; }

    // Whether a page was started after the one printing began on.
    bool startedPages() const { return page_ > 0; }

    // Starts a new page first when the next rows, `height` high together, would not all fit
    // on this one.
    bool keepTogether(double height)
    {
        if (y_ <= 0 || y_ + height <= pageHeight_)
            return true;
        return newPage();
    }

    // The rows one under the other, each heading on the page of the rows it heads; a row of
    // several lines (a text wrapped in its column) never broken across pages.
    bool printAll(const QList<Row>& rows, const QList<bool>& headings)
    {
        const QList<Laid> laid = layOut(rows);
        for (qsizetype i = 0; i < rows.size(); ++i) {
            double height = 0;
            for (qsizetype k = i; k <= i + keptWithNext(rows, headings, i) && k < laid.size(); ++k)
                height += laid.at(k).lines * kLineTwips;
            if (!keepTogether(height) || !print(laid.at(i)))
                return false;
        }
        return true;
    }

    bool print(const Row& row) { return printAll({row}, {}); }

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

    bool newPage()
    {
        if (!device_.newPage())
            return false;
        y_ = 0;
        textBottom_ = 0;
        ++page_;
        return true;
    }

private:
    // A row as printed: each text's left and its lines, and the lines the row takes.
    struct Cell {
        double left = 0;
        QStringList lines;
    };
    struct Laid {
        QList<Cell> cells;
        int lines = 1;
    };

    // The texts of a row side by side, each line of a wrapped text under its first.
    bool print(const Laid& row)
    {
        const std::optional<double> top = reserve(row.lines * kLineTwips);
        if (!top)
            return false;
        for (const Cell& cell : row.cells)
            for (qsizetype n = 0; n < cell.lines.size(); ++n) {
                if (cell.lines.at(n).isEmpty())
                    continue;
                painter_.drawText(QPointF(cell.left, *top + n * kLineTwips + metrics_.ascent()), cell.lines.at(n));
                textBottom_ = *top + (n + 1) * kLineTwips;
            }
        return true;
    }

    double textWidth(const QString& text) const { return metrics_.horizontalAdvance(text); }

    // The text broken into lines no wider than width: after a comma (、) or a blank where it
    // can be, or else between words or any two characters of a Japanese text.
    QStringList wrapped(const QString& text, double width) const
    {
        if (text.isEmpty() || textWidth(text) <= width)
            return {text};
        QStringList pieces;
        qsizetype from = 0;
        for (qsizetype i = 0; i < text.size(); ++i)
            if (text.at(i) == u'、' || text.at(i) == u' ') {
                pieces << text.mid(from, i + 1 - from);
                from = i + 1;
            }
        pieces << text.mid(from);
        QStringList lines;
        QString line;
        for (const QString& piece : pieces) {
            if (textWidth((line + piece).trimmed()) <= width) {
                line += piece;
                continue;
            }
            if (!line.trimmed().isEmpty())
                lines << line.trimmed();
            line = piece;
            if (textWidth(piece.trimmed()) > width) {
                const QStringList broken = brokenAnywhere(piece.trimmed(), width);
                lines << broken.mid(0, broken.size() - 1);
                line = broken.last();
            }
        }
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
        return lines;
    }

    QStringList brokenAnywhere(const QString& text, double width) const
    {
        QTextLayout layout(text, painter_.font(), &device_);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        QStringList lines;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines << text.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
        return lines;
    }

    // The rows laid out as printed. Unfitted, every text stands whole at its print position.
    // Fitted, rows of several texts side by side make a table with its rows around: when the
    // table at its print positions would reach past the page's right edge, each column is
    // narrowed to its widest text and a space, and what is still too wide is taken from the
    // widest column, whose texts are wrapped; a single text too long for the page is wrapped.
    QList<Laid> layOut(const QList<Row>& rows) const
    {
        const double cell = metrics_.horizontalAdvance(QLatin1Char('0'));
        QList<Laid> laid;
        for (const Row& row : rows) {
            Laid one;
            for (const Line& text : row)
                one.cells.append({positionLeft(text.position, cell), {text.text}});
            laid.append(one);
        }
        if (!fit_)
            return laid;
        for (qsizetype first = 0; first < rows.size();) {
            if (rows.at(first).size() < 2) {
                if (rows.at(first).size() == 1) {
                    Cell& only = laid[first].cells[0];
                    only.lines = wrapped(rows.at(first).at(0).text, std::max(cell, pageWidth_ - only.left));
                    laid[first].lines = static_cast<int>(only.lines.size());
                }
                ++first;
                continue;
            }
            qsizetype end = first;
            while (end < rows.size() && rows.at(end).size() >= 2)
                ++end;
            fitTable(rows.mid(first, end - first), laid, first, cell);
            first = end;
        }
        return laid;
    }

    void fitTable(const QList<Row>& rows, QList<Laid>& laid, qsizetype first, double cell) const
    {
        QList<int> positions;
        for (const Row& row : rows)
            for (const Line& text : row)
                if (!positions.contains(text.position))
                    positions.append(text.position);
        std::sort(positions.begin(), positions.end());
        QList<double> widest(positions.size(), 0.0);
        for (const Row& row : rows)
            for (const Line& text : row) {
                const qsizetype column = positions.indexOf(text.position);
                widest[column] = std::max(widest[column], textWidth(text.text));
            }
        QList<double> lefts;
        for (const int position : positions)
            lefts.append(positionLeft(position, cell));
        if (lefts.last() + widest.last() <= pageWidth_)
            return;
        // Each column no wider than its texts and a cell's space.
        QList<double> widths;
        for (qsizetype c = 0; c < positions.size(); ++c)
            widths.append(c + 1 < positions.size() ? std::min(lefts.at(c + 1) - lefts.at(c), widest.at(c) + cell)
                                                   : widest.at(c));
        double right = lefts.first();
        for (const double width : widths)
            right += width;
        const double over = right - pageWidth_;
        QList<double> limits(positions.size(), -1.0);  // the width a column's texts wrap at; none
        if (over > 0) {
            const qsizetype column = std::max_element(widest.begin(), widest.end()) - widest.begin();
            const double space = column + 1 < positions.size() ? cell : 0.0;
            limits[column] = std::max(2 * cell, widths.at(column) - over - space);
            widths[column] = limits[column] + space;
        }
        for (qsizetype c = 1; c < positions.size(); ++c)
            lefts[c] = lefts.at(c - 1) + widths.at(c - 1);
        for (qsizetype r = 0; r < rows.size(); ++r) {
            Laid& row = laid[first + r];
            row.lines = 1;
            for (qsizetype i = 0; i < rows.at(r).size(); ++i) {
                const Line& text = rows.at(r).at(i);
                const qsizetype column = positions.indexOf(text.position);
                Cell& printed = row.cells[i];
                printed.left = lefts.at(column);
                if (limits.at(column) >= 0)
                    printed.lines = wrapped(text.text, limits.at(column));
                row.lines = std::max(row.lines, static_cast<int>(printed.lines.size()));
            }
        }
    }

    QPainter& painter_;
    QPagedPaintDevice& device_;
    const QFontMetricsF metrics_;
    const double pageHeight_;
    const double pageWidth_;
    bool fit_ = false;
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
    const double pageWidth = device.width() * kTwipsPerInch / device.logicalDpiX();

    painter.drawImage(QRectF(kPictureTwips), content.canvas);

    painter.setFont(reportFont());
    painter.setPen(Qt::black);
    LinePrinter printer(painter, device, pageHeight, pageWidth);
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
        // The curve page starts a page of its own after the measurement's page; when the
        // measurement ran over onto another page, it follows there after an empty line, so
        // that no page holds only the end of the measurement (its comment's heading).
        printer.fitToWidth();
        double firstPart = kLineTwips * static_cast<double>(curvePage->above.size());
        if (!curvePage->plot.isNull())
            firstPart += kCurvePlotTwips.height();
        if (printer.startedPages() ? !printer.print(Row{}) || !printer.keepTogether(firstPart) : !printer.newPage())
            return fail("A new page could not be started");
        // The page's heading is its first row, on its first page.
        if (!printer.printAll(curvePage->above, {}))
            return fail("A new page could not be started");
        if (!curvePage->plot.isNull()) {
            const std::optional<double> top = printer.reserve(kCurvePlotTwips.height());
            if (!top)
                return fail("A new page could not be started");
            const double left = std::max(0.0, (pageWidth - kCurvePlotTwips.width()) / 2);
            painter.drawImage(QRectF(QPointF(left, *top), QSizeF(kCurvePlotTwips)), curvePage->plot);
            printer.printedTo(*top + kCurvePlotTwips.height());
        }
        QList<bool> headings(curvePage->below.size(), false);
        for (const int heading : curvePage->belowHeadings)
            if (heading >= 0 && heading < headings.size())
                headings[heading] = true;
        if (!printer.printAll(curvePage->below, headings))
            return fail("A new page could not be started");
    }

    if (!painter.end())
        return fail("The page could not be finished");
    return true;
}

}  // namespace report
