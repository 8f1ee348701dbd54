// Size ladders: their text files, the library of shipped and user's own ladders, and the
// size the marker mass prompt offers next.
#include "ladder/ladder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace ladder {

namespace {

// A file name stem keeps at most this many characters: well inside every file system's limit
// even where each is several bytes of UTF-8.
constexpr qsizetype kLongestFileStem = 60;

// Matching ignores case but the result is one fixed spelling, so "KDA" in a file becomes "kDa" and
// the rest of the code can compare units exactly.
std::optional<QString> unitOf(const QString& text)
{
    if (text.compare(QStringLiteral("kDa"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("kDa");
    if (text.compare(QStringLiteral("bp"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("bp");
    return std::nullopt;
}

std::optional<double> positiveNumber(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value <= 0)
        return std::nullopt;
    return value;
}

// A band line: the size (a doublet's parts joined by "+", spaces around it allowed), then
// optionally the amount, then optionally "*".
std::optional<LadderBand> bandOf(const QString& line)
{
    // Traced for "517 + 500 70 *": the star goes first and sets reference, the spaces around "+"
    // close up, and the split leaves "517+500" and "70". The components are then 517 and 500, and
    // the size 1017 / 2 = 508.5.
    LadderBand band;
    QString text = line.trimmed();
    if (text.endsWith(QLatin1Char('*'))) {
        band.reference = true;
        text.chop(1);
    }
    static const QRegularExpression aroundPlus(QStringLiteral("\\s*\\+\\s*"));
    // Must come before the split on white space, or a doublet written with spaces would fall into
    // three fields and be refused.
    text.replace(aroundPlus, QStringLiteral("+"));
    const QStringList fields = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (fields.isEmpty() || fields.size() > 2)
        return std::nullopt;
    if (fields.size() == 2) {
        band.amount = positiveNumber(fields[1]);
        if (!band.amount)
            return std::nullopt;
    }
    band.text = fields[0];
    double sum = 0;
    // The split keeps empty parts, so "517+" yields an empty component that positiveNumber
    // refuses. It also gives at least one part, so the mean below never divides by zero.
    for (const QString& component : band.text.split(QLatin1Char('+'))) {
        const std::optional<double> size = positiveNumber(component);
        if (!size)
            return std::nullopt;
        band.components.append(*size);
        sum += *size;
    }
    band.size = sum / band.components.size();
    return band;
}

// A load line, "load 1 ug": the number and its unit, in µg; none for a line that is no load.
std::optional<double> loadOf(const QString& line)
{
    // The first field is not examined here; parseLadder has already tested the line with
    // isLoadLine.
    const QStringList fields = line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (fields.size() != 3)
        return std::nullopt;
    const std::optional<double> number = positiveNumber(fields[1]);
    if (!number)
        return std::nullopt;
    const QString unit = fields[2].toLower();
    // The micro sign and the Greek letter mu look alike but are different characters, so both are
    // accepted beside plain "ug".
    if (unit == QStringLiteral("ug") || unit == QStringLiteral("\u00b5g") || unit == QStringLiteral("\u03bcg"))
        return *number;
    // Brought to µg: "load 500 ng" gives 0.5.
    if (unit == QStringLiteral("ng"))
        return *number / 1000;
    return std::nullopt;
}

// Tests only the start of the line, so a misspelt load line gets the message about loads, not the
// one about sizes.
bool isLoadLine(const QString& line) { return line.startsWith(QStringLiteral("load"), Qt::CaseInsensitive); }

// Needs at least one component, which bandOf ensures; on an empty list this would dereference the
// end iterator. A doublet's parts may be written in either order, so neither end of the list can
// be assumed largest.
double largest(const LadderBand& band) { return *std::max_element(band.components.begin(), band.components.end()); }
double smallest(const LadderBand& band) { return *std::min_element(band.components.begin(), band.components.end()); }

// Replaces each character that is not a letter, digit, "-", "_" or space, so "a/b: 10" becomes
// "a_b_ 10". Only a name with nothing but white space reaches the fallback; "///" becomes "___".
QString stemFor(const QString& name)
{
    QString stem;
    for (const QChar c : name)
        stem += (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char(' '))
                    ? c
                    : QLatin1Char('_');
    stem = stem.simplified().left(kLongestFileStem);
    // Nothing but safe characters is left, so the stem names a file in the folder itself;
    // dots were replaced, so it cannot be "." or "..".
    return stem.isEmpty() ? QStringLiteral("ladder") : stem;
}

bool insideFolder(const QString& folder, const QString& path)
{
    // True only for a file directly in the folder, not in one of its subfolders. Both sides are
    // made absolute first, so a relative folder still compares equal to an absolute path.
    return QFileInfo(path).absoluteDir() == QDir(QFileInfo(folder).absoluteFilePath());
}

QList<Ladder> readFolder(const QString& folder, QStringList* messages)
{
    QList<Ladder> ladders;
    // No folder named is no folder: QDir would take the working folder for it.
    if (folder.isEmpty())
        return ladders;
    const QDir dir(folder);
    for (const QFileInfo& file : dir.entryInfoList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        LadderRead read = readLadderFile(file.filePath());
        if (read.ladder)
            ladders.append(std::move(*read.ladder));
        else
            messages->append(unreadableLadderMessage(file.fileName(), read.errorLine, read.why));
    }
    // The files arrive in file name order and the sort is stable, so ladders that share a name
    // stay in that order.
    std::stable_sort(ladders.begin(), ladders.end(),
                     [](const Ladder& a, const Ladder& b) { return a.name.localeAwareCompare(b.name) < 0; });
    return ladders;
}

}  // namespace

QString bandLine(const LadderBand& band)
{
    QString line = band.text;
    // The shortest form that reads back as the same double, so repeated loading and saving does
    // not shift an amount.
    if (band.amount)
        line += QLatin1Char(' ') + QString::number(*band.amount, 'g', QLocale::FloatingPointShortest);
    if (band.reference)
        line += QStringLiteral(" *");
    return line;
}

// Takes the lines in a fixed sequence: the first with content is the name, the second the unit,
// the rest are loads or bands. The first error ends the reading, so a ladder is returned whole or
// not at all.
LadderRead parseLadder(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    if (text.isEmpty() || text.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    Ladder ladder;
    bool named = false, united = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        // A byte order mark is not white space, so trimming would leave it in the name, or make a
        // name of it when the first line is a comment.
        if (i == 0 && line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        // Without a "#" indexOf gives -1, and left(-1) returns the whole line. Trimming also
        // removes the carriage return of a Windows line ending.
        line = line.left(line.indexOf(QLatin1Char('#'))).trimmed();
        if (line.isEmpty())
            continue;
        const int lineNumber = int(i) + 1;
        // The name is taken before any other test, so a ladder may itself be called something that
        // starts with "load".
        if (!named) {
            ladder.name = line;
            named = true;
        } else if (!united) {
            const std::optional<QString> unit = unitOf(line);
            if (!unit)
                return {std::nullopt, lineNumber, QStringLiteral("単位は kDa か bp です")};
            ladder.unit = *unit;
            united = true;
        } else if (isLoadLine(line)) {
            const std::optional<double> load = loadOf(line);
            // Tested before the value, so a second load line is reported as a repeat even when it
            // is also malformed.
            if (ladder.load)
                return {std::nullopt, lineNumber, QStringLiteral("ロード量の行が2つあります")};
            if (!load)
                return {std::nullopt, lineNumber, QStringLiteral("ロード量は「load 1 ug」のように書きます")};
            if (*load > kMostLoad)
                return {std::nullopt, lineNumber,
                        QStringLiteral("ロード量が多すぎます（%1 µg までです）").arg(kMostLoad)};
            ladder.load = load;
        } else {
            const std::optional<LadderBand> band = bandOf(line);
            if (!band)
                return {std::nullopt, lineNumber,
                        QStringLiteral("サイズ（と量）は正の数で書きます")};
            // Compares the new band's largest part with the previous band's smallest, so
            // neighbouring bands cannot overlap. After "517+500" a 500 is reported here as a
            // repeat, a 510 fails the next test as out of order, and a 400 passes.
            if (!ladder.bands.isEmpty() && largest(*band) == smallest(ladder.bands.last()))
                return {std::nullopt, lineNumber,
                        QStringLiteral("サイズ %1 が前のバンドと同じです").arg(bandLine(*band))};
            if (!ladder.bands.isEmpty() && !(largest(*band) < smallest(ladder.bands.last())))
                return {std::nullopt, lineNumber,
                        QStringLiteral("サイズはゲルの上から下へ小さくなる順に書きます")};
            // Fifteen digits make the limit print as 1000000; the usual six would give 1e+06.
            if (band->amount && *band->amount > kMostAmount)
                return {std::nullopt, lineNumber,
                        QStringLiteral("バンドの量が多すぎます（%1 ng までです）").arg(QLocale::c().toString(kMostAmount, 'g', 15))};
            // Checked before appending, so band 300 is accepted and band 301 refused.
            if (ladder.bands.size() >= kMostBands)
                return {std::nullopt, lineNumber,
                        QStringLiteral("バンドが多すぎます（%1 本までです）").arg(kMostBands)};
            ladder.bands.append(*band);
        }
    }
    // A ladder of fewer than two bands cannot calibrate anything.
    if (ladder.bands.size() < 2)
        return {std::nullopt, int(lines.size()) + 1, QStringLiteral("バンドが2本以上要ります")};
    return {std::move(ladder), 0, {}};
}

LadderRead readLadderFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, 1, file.errorString()};
    // Only a ladder read through here carries a path, and removeUserLadder depends on it;
    // parseLadder alone leaves it empty.
    LadderRead read = parseLadder(QString::fromUtf8(file.readAll()));
    if (read.ladder)
        read.ladder->path = path;
    return read;
}

QString ladderFileText(const Ladder& ladder)
{
    // The name and unit must come first because parseLadder goes by position. Comments are not
    // part of a Ladder, so writing over a file that had some drops them.
    QString text = ladder.name + QLatin1Char('\n') + ladder.unit + QLatin1Char('\n');
    if (ladder.load)
        text += QStringLiteral("load ") + QString::number(*ladder.load, 'g', QLocale::FloatingPointShortest) +
                QStringLiteral(" ug\n");
    for (const LadderBand& band : ladder.bands)
        text += bandLine(band) + QLatin1Char('\n');
    return text;
}

QString unreadableLadderMessage(const QString& fileName, int line, const QString& why)
{
    if (why.isEmpty())
        return QStringLiteral("ラダーファイル「%1」を読めないため、使いません（%2行目）").arg(fileName).arg(line);
    return QStringLiteral("ラダーファイル「%1」を読めないため、使いません（%2行目: %3）").arg(fileName).arg(line).arg(why);
}

LadderLibrary readLadderLibrary(const QString& shippedFolder, const QString& userFolder)
{
    LadderLibrary library;
    library.ladders = readFolder(shippedFolder, &library.messages);
    // Only user files that parse count here, so a broken one does not hide the shipped ladder of
    // the same name. Names are compared exactly, including case.
    const QList<Ladder> users = readFolder(userFolder, &library.messages);
    library.ladders.removeIf([&users](const Ladder& shipped) {
        return std::any_of(users.begin(), users.end(), [&shipped](const Ladder& own) { return own.name == shipped.name; });
    });
    // Taken after the replaced ladders are removed and before the user's are appended: with five
    // shipped and one replaced, it is 4.
    library.firstUsers = library.ladders.size();
    library.ladders.append(users);
    return library;
}

QString userLadderPath(const QString& userFolder, const Ladder& ladder)
{
    const QDir dir(userFolder);
    // Looks inside the files, since a file's name need not follow from the ladder's. Saving under
    // a known name therefore overwrites that file wherever it sits in the folder.
    for (const QFileInfo& file : dir.entryInfoList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        const LadderRead read = readLadderFile(file.filePath());
        if (read.ladder && read.ladder->name == ladder.name)
            return file.filePath();
    }
    // Two names can make the same stem ("a/b" and "a_b"): the later one gets a number.
    const QString stem = stemFor(ladder.name);
    QString path = dir.filePath(stem + QStringLiteral(".txt"));
    // An unreadable file is skipped by the search above but still occupies its name, so it is not
    // overwritten. With "a_b.txt" taken, the next try is "a_b (2).txt".
    for (int number = 2; QFileInfo::exists(path); ++number)
        path = dir.filePath(QStringLiteral("%1 (%2).txt").arg(stem).arg(number));
    return path;
}

bool writeUserLadder(const QString& userFolder, const Ladder& ladder, QString* error)
{
    // The name is one line of the file, and "#" would start a comment in it.
    if (ladder.name.trimmed().isEmpty() || ladder.name.contains(QLatin1Char('#')) ||
        ladder.name.contains(QLatin1Char('\n')) || ladder.name.contains(QLatin1Char('\r'))) {
        *error = QStringLiteral("ラダーの名前が空か、「#」か改行を含んでいます");
        return false;
    }
    // Reads back the very text to be written, so units, order and limits follow the same rules as
    // for any ladder file. It comes before mkpath, so a refused ladder leaves no new folder
    // behind.
    if (!parseLadder(ladderFileText(ladder)).ladder) {
        *error = QStringLiteral("ラダーの単位かサイズが正しくありません");
        return false;
    }
    if (!QDir().mkpath(userFolder)) {
        *error = QStringLiteral("フォルダ「%1」を作れません").arg(QDir::toNativeSeparators(userFolder));
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves the earlier ladder intact.
    QSaveFile file(userLadderPath(userFolder, ladder));
    if (!file.open(QIODevice::WriteOnly) || file.write(ladderFileText(ladder).toUtf8()) < 0 || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

bool removeUserLadder(const QString& userFolder, const Ladder& ladder, QString* error)
{
    // Goes by the path, not the name, so a shipped ladder or one never saved is refused. A library
    // read earlier still lists the ladder until it is read again.
    if (ladder.path.isEmpty() || !insideFolder(userFolder, ladder.path)) {
        *error = QStringLiteral("ラダー「%1」は利用者のラダーではありません").arg(ladder.name);
        return false;
    }
    QFile file(ladder.path);
    if (!file.remove()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

QString offeredSize(const Ladder& ladder, const QList<PlacedMarker>& markersInLane, double clickY)
{
    // Rows grow downwards, so the nearest marker above has the largest y still below clickY. With
    // markers at 100 and 180, a click at 200 takes 180; one exactly at the click's row does not
    // count.
    const PlacedMarker* above = nullptr;
    for (const PlacedMarker& marker : markersInLane)
        if (marker.y < clickY && (!above || marker.y > above->y))
            above = &marker;
    if (ladder.bands.isEmpty())
        return {};
    if (!above)
        return ladder.bands.first().text;
    QString text = above->massText;
    // Band texts hold no spaces, so "517 + 500" has to lose its own to match.
    text.remove(QLatin1Char(' '));
    bool isNumber = false;
    const double number = text.toDouble(&isNumber);
    for (qsizetype i = 0; i < ladder.bands.size(); ++i) {
        const LadderBand& band = ladder.bands[i];
        // With bands 1000, 517+500 and 400, a marker reading "517", "500" or "508.5" matches the
        // doublet and 400 is offered. Numbers must be exactly equal; there is no tolerance.
        const bool matches = band.text == text ||
                             (isNumber && (band.size == number || band.components.contains(number)));
        if (matches)
            return i + 1 < ladder.bands.size() ? ladder.bands[i + 1].text : QString();
    }
    return {};
}

}  // namespace ladder
