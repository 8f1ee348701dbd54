// Reading a PDF file from outside, with the poppler-utils programs.
#include "pdftools.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace pdftools {

QString program(const QString& name)
{
    const QString path = QStandardPaths::findExecutable(name);
    EXPECT_FALSE(path.isEmpty()) << name.toStdString()
                                 << " is not on PATH: scripts/install-deps.sh installs poppler-utils";
    return path;
}

QByteArray run(const QString& name, const QStringList& arguments)
{
    const QString path = program(name);
    if (path.isEmpty())
        return {};
    QProcess process;
    process.start(path, arguments);
    const bool finished = process.waitForFinished(60000);
    EXPECT_TRUE(finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        << name.toStdString() << " " << arguments.join(' ').toStdString() << ": "
        << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

QStringList textLines(const QString& pdf)
{
    QStringList lines;
    const QString text = QString::fromUtf8(run("pdftotext", {"-layout", "-enc", "UTF-8", pdf, "-"}));
    for (QString line : text.split(QLatin1Char('\n'))) {
        line.remove(QLatin1Char('\f'));
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

QList<Word> words(const QString& pdf)
{
    const QString html = QString::fromUtf8(run("pdftotext", {"-bbox", "-enc", "UTF-8", pdf, "-"}));
    static const QRegularExpression pageTag(QStringLiteral("<page |<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" "
                                                           "xMax=\"([-0-9.]+)\" yMax=\"([-0-9.]+)\">([^<]*)</word>"));
    QList<Word> found;
    int page = 0;
    for (const QRegularExpressionMatch& match : pageTag.globalMatch(html)) {
        if (match.captured(0) == QLatin1String("<page ")) {
            ++page;
            continue;
        }
        const double xMin = match.captured(1).toDouble(), yMin = match.captured(2).toDouble();
        const double xMax = match.captured(3).toDouble(), yMax = match.captured(4).toDouble();
        QString text = match.captured(5);
        text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&amp;", "&");
        found.append({page, text, QRectF(QPointF(xMin, yMin), QPointF(xMax, yMax))});
    }
    return found;
}

QStringList fontNames(const QString& pdf)
{
    QStringList names;
    const QStringList lines = QString::fromUtf8(run("pdffonts", {pdf})).split(QLatin1Char('\n'));
    // Two heading lines, then one line a font, its name first.
    for (qsizetype i = 2; i < lines.size(); ++i)
        if (!lines.at(i).trimmed().isEmpty())
            names << lines.at(i).section(QLatin1Char(' '), 0, 0);
    return names;
}

int pageCount(const QString& pdf)
{
    static const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = pages.match(QString::fromUtf8(run("pdfinfo", {pdf})));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QImage renderPage(const QString& pdf, int dpi)
{
    QTemporaryDir dir;
    const QString stem = QDir(dir.path()).filePath(QStringLiteral("page"));
    run("pdftoppm", {"-r", QString::number(dpi), "-f", "1", "-l", "1", "-png", "-singlefile", pdf, stem});
    return QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

QRect colouredBox(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int r = qRed(row[x]), g = qGreen(row[x]), b = qBlue(row[x]);
            if (std::max({r, g, b}) - std::min({r, g, b}) > 128)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

}  // namespace pdftools
