// The measurement data file (".mrd"): its bytes from a measurement, its reading back,
// and the path of the picture copy that travels with it.
#include "datafile/datafileformat.h"

#include "calibration/models.h"
#include "analysis/lanetext.h"
#include "measurement/quantitytext.h"
#include "measurement/lanenamestext.h"
#include "measurement/loadingtext.h"
#include "measurement/measurementstate.h"
#include "toolkit/numbertext.h"
#include "toolkit/textfile.h"


namespace datafile {
namespace {

QByteArray numberLine(const QString& first, const QString& second)
{
    return first.toLatin1() + ',' + second.toLatin1() + "\r\n";
}

// The comment box breaks lines with "\n"; the file keeps them as CR LF.
QString withFileLineBreaks(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

QString withBoxLineBreaks(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

std::optional<double> readNumber(textfile::ItemReader& reader)
{
    const std::optional<QString> item = reader.next();
    if (!item)
        return std::nullopt;
    return numbertext::toDoubleC(*item);
}

}  // namespace

QString endLine(int number) { return QString::number(number) + QLatin1String("----------"); }

QString copyPath(const QString& dataFilePath)
{
    const qsizetype dot = dataFilePath.lastIndexOf(QLatin1Char('.'));
    return dataFilePath.left(dot + 1) + QLatin1String("gim");
}

QByteArray dataFileBytes(const MeasurementState& st, const QString& copyPath,
                         const QString& comment)
{
    QByteArray bytes = textfile::textItemLine(copyPath);
    for (const int number : kSectionOrder) {
        for (const QString& entry : st.list(number).items())
            bytes += textfile::textItemLine(entry);
        bytes += textfile::textItemLine(endLine(number));
    }
    bytes += numberLine(numbertext::doubleTextC(st.fitconst), numbertext::doubleTextC(st.fitslope));
    bytes += numberLine(QString::number(st.fheigh2), QString::number(st.fwide2));
    bytes += textfile::textItemLine(withFileLineBreaks(comment));
    const auto model = static_cast<calibration::Model>(st.model);
    if (model != calibration::Model::Line)
        bytes += textfile::textItemLine(kModelItemPrefix + calibration::modelKey(model));
    if (st.lanes)
        bytes += textfile::textItemLine(kLanesItemPrefix + *st.lanes);
    if (st.quantity)
        bytes += textfile::textItemLine(kQuantityItemPrefix + *st.quantity);
    if (st.laneNames)
        bytes += textfile::textItemLine(kLaneNamesItemPrefix + *st.laneNames);
    if (st.loading)
        bytes += textfile::textItemLine(kLoadingItemPrefix + *st.loading);
    return bytes;
}

QString storageNotice(const MeasurementState& st, const QString& comment)
{
    QString texts = comment;
    for (int number = 1; number <= 11; ++number)
        texts += st.list(number).items().join(QString());
    QStringList notes;
    if (texts.contains(QLatin1Char('"')))
        notes << QStringLiteral("「\"」は、全角の「%1」として保存します。").arg(textfile::kStoredQuote);
    const QString unstorable = textfile::unstorableCharacters(texts);
    if (!unstorable.isEmpty())
        notes << QStringLiteral("「%1」は、「?」として保存します。").arg(unstorable);
    if (notes.isEmpty())
        return {};
    return QStringLiteral("コメントまたはデータに、ファイルにそのまま保存できない文字があります。\n") +
           notes.join(QLatin1Char('\n')) + QStringLiteral("\nこのまま保存しますか？");
}

std::optional<Contents> readDataFile(const QByteArray& bytes)
{
    textfile::ItemReader reader(bytes);
    Contents contents;

    const std::optional<QString> first = reader.next();
    if (!first)
        return std::nullopt;
    contents.fpath = *first;

    // A section ends only at its own end line, which is read into the list and taken out
    // again; the end line of any other section is an ordinary entry.
    QString last;
    for (const int number : kSectionOrder) {
        const QString end = endLine(number);
        QStringList& list = contents.list(number);
        while (last != end) {
            const std::optional<QString> item = reader.next();
            if (!item)
                return std::nullopt;
            last = *item;
            list.append(last);
        }
        list.removeLast();
    }

    const auto fitconst = readNumber(reader);
    const auto fitslope = readNumber(reader);
    const auto height = readNumber(reader);
    const auto width = readNumber(reader);
    if (!fitconst || !fitslope || !height || !width)
        return std::nullopt;
    contents.fitconst = *fitconst;
    contents.fitslope = *fitslope;
    contents.height = static_cast<float>(*height);
    contents.width = static_cast<float>(*width);

    const std::optional<QString> comment = reader.next();
    if (!comment)
        return std::nullopt;
    contents.comment = withBoxLineBreaks(*comment);
    // The model's and the lanes' items count only as the file's last ones: anything else after
    // the comment is some other writer's, and the file is read as if it ended with the comment.
    std::optional<QString> modelItem, lanesItem, quantityItem, laneNamesItem, loadingItem;
    if (std::optional<QString> extra = reader.next()) {
        if (extra->startsWith(kModelItemPrefix)) {
            modelItem = extra;
            extra = reader.next();
        }
        if (extra && extra->startsWith(kLanesItemPrefix)) {
            lanesItem = extra;
            extra = reader.next();
        }
        if (extra && extra->startsWith(kQuantityItemPrefix)) {
            quantityItem = extra;
            extra = reader.next();
        }
        if (extra && extra->startsWith(kLaneNamesItemPrefix)) {
            laneNamesItem = extra;
            extra = reader.next();
        }
        if (extra && extra->startsWith(kLoadingItemPrefix)) {
            loadingItem = extra;
            extra = reader.next();
        }
        if (extra || !reader.atEnd())
            modelItem = lanesItem = quantityItem = laneNamesItem = loadingItem = std::nullopt;
    }
    if (modelItem) {
        const QString key = modelItem->mid(kModelItemPrefix.size());
        if (const std::optional<calibration::Model> model = calibration::modelFromKey(key))
            contents.model = static_cast<std::uint8_t>(*model);
        else
            contents.unknownModel = key;
    }
    if (lanesItem) {
        const QString lanes = lanesItem->mid(kLanesItemPrefix.size());
        if (lanetext::parse(lanes))
            contents.lanes = lanes;
    }
    if (quantityItem) {
        const QString quantity = quantityItem->mid(kQuantityItemPrefix.size());
        if (quantitytext::parse(quantity))
            contents.quantity = quantity;
    }
    if (laneNamesItem) {
        const QString names = laneNamesItem->mid(kLaneNamesItemPrefix.size());
        if (lanenamestext::parse(names))
            contents.laneNames = names;
    }
    if (loadingItem) {
        const QString loading = loadingItem->mid(kLoadingItemPrefix.size());
        if (loadingtext::parse(loading))
            contents.loading = loading;
    }
    return contents;
}

void applyContents(const Contents& contents, MeasurementState& st)
{
    st.fpath = contents.fpath;
    for (int number = 1; number <= 11; ++number)
        st.list(number).setItems(contents.list(number));
    st.fitconst = contents.fitconst;
    st.fitslope = contents.fitslope;
    st.model = contents.model;
    st.lanes = contents.lanes;
    st.quantity = contents.quantity;
    st.laneNames = contents.laneNames;
    st.loading = contents.loading;
}

}  // namespace datafile
