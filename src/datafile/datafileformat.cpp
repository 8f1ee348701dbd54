// The measurement data file (".mrd"): its bytes from a measurement, its reading back,
// and the path of the picture copy that travels with it.
#include "datafile/datafileformat.h"

#include "calibration/models.h"
#include "analysis/lanetext.h"
#include "measurement/doubtfulmarkers.h"
#include "measurement/quantitytext.h"
#include "toolkit/picturetransform.h"
#include "measurement/lanenamestext.h"
#include "measurement/loadingtext.h"
#include "measurement/measurementstate.h"
#include "ladder/ladder.h"
#include "toolkit/layout.h"
#include "toolkit/numbertext.h"
#include "toolkit/textfile.h"

#include <QDir>
#include <QLocale>
#include <array>
#include <cmath>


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

// The main window's canvas has a frame of this many pixels on each side
// (toolkit::CanvasView::frameWidthPixels).
constexpr int kCanvasFramePixels = 2;

QString numberText(double value) { return QLocale::c().toString(value, 'g', 15); }

// The optional items, in the order they are written: each reads its value into the contents
// (the reason it cannot, for the user, or empty) and gives the value the state holds.
struct ItemKind {
    OptionalItem item;
    QString name;
    QString (*read)(const QString& value, const QSize& canvas, Contents& contents);
    std::optional<QString> (*write)(const MeasurementState& st);
};

QString readModel(const QString& key, const QSize&, Contents& contents)
{
    const std::optional<calibration::Model> model = calibration::modelFromKey(key);
    if (!model) {
        contents.unknownModel = key;
        return QStringLiteral("検量モデル「%1」はないため、直線で開きました").arg(key);
    }
    contents.model = static_cast<std::uint8_t>(*model);
    return {};
}

std::optional<QString> writtenModel(const MeasurementState& st)
{
    const auto model = static_cast<calibration::Model>(st.model);
    if (model == calibration::Model::Line)
        return std::nullopt;
    return calibration::modelKey(model);
}

QString readLanes(const QString& value, const QSize& canvas, Contents& contents)
{
    const std::optional<std::vector<lanetext::Edges>> lanes = lanetext::parse(value);
    if (!lanes)
        return QStringLiteral("「左端:右端」（左端 < 右端）を「;」で区切ったレーンの並びではありません");
    if (lanes->size() > std::size_t(kMostLanes))
        return QStringLiteral("レーンが %1 本あります（%2 本までです）").arg(lanes->size()).arg(kMostLanes);
    for (const lanetext::Edges& lane : *lanes)
        if (!canvas.isEmpty() && (lane.x1 <= 0 || lane.x0 >= canvas.width()))
            return QStringLiteral("レーン「%1:%2」が、キャンバス（幅 %3 ピクセル）の外にあります")
                .arg(numberText(lane.x0), numberText(lane.x1))
                .arg(canvas.width());
    contents.lanes = value;
    return {};
}

std::optional<QString> writtenLanes(const MeasurementState& st) { return st.lanes; }

QString readQuantity(const QString& value, const QSize&, Contents& contents)
{
    const std::optional<quantitytext::Settings> settings = quantitytext::parse(value);
    if (!settings)
        return QStringLiteral("バンド量の設定として読めません");
    std::vector<double> loads, amounts;
    if (settings->load)
        loads.push_back(*settings->load);
    for (const auto& laneLoad : settings->laneLoads)
        loads.push_back(laneLoad.second);
    if (settings->ladder) {
        if (settings->ladder->load)
            loads.push_back(*settings->ladder->load);
        if (settings->ladder->amounts.size() > std::size_t(ladder::kMostBands))
            return QStringLiteral("ラダーのバンドが %1 本あります（%2 本までです）")
                .arg(settings->ladder->amounts.size())
                .arg(ladder::kMostBands);
        for (const auto& band : settings->ladder->amounts)
            amounts.push_back(band.second);
    }
    if (settings->standards.size() > std::size_t(kMostStandards))
        return QStringLiteral("量を決めたバンドが %1 本あります（%2 本までです）")
            .arg(settings->standards.size())
            .arg(kMostStandards);
    for (const quantitytext::Standard& standard : settings->standards)
        amounts.push_back(standard.amount);
    for (const double load : loads)
        if (load > ladder::kMostLoad)
            return QStringLiteral("ロード量 %1 µg は、1 レーンには多すぎます（%2 µg までです）")
                .arg(numberText(load), numberText(ladder::kMostLoad));
    for (const double amount : amounts)
        if (amount > ladder::kMostAmount)
            return QStringLiteral("バンドの量 %1 ng は、1 バンドには多すぎます（%2 ng までです）")
                .arg(numberText(amount), numberText(ladder::kMostAmount));
    contents.quantity = value;
    return {};
}

std::optional<QString> writtenQuantity(const MeasurementState& st) { return st.quantity; }

QString readDoubtful(const QString& value, const QSize&, Contents& contents)
{
    const std::optional<QStringList> keys = doubtfulmarkers::parse(value);
    if (!keys)
        return QStringLiteral("「x:y」を「;」で区切ったマーカーの位置の並びではありません");
    contents.doubtfulMarkers = doubtfulmarkers::text(*keys);
    return {};
}

std::optional<QString> writtenDoubtful(const MeasurementState& st) { return st.doubtfulMarkers; }

QString readPicture(const QString& value, const QSize&, Contents& contents)
{
    const std::optional<picturetransform::Transform> transform = picturetransform::parse(value);
    if (!transform)
        return QStringLiteral("画像の向き・切り抜きの設定として読めません");
    if (!transform->isIdentity())
        contents.picture = value;
    return {};
}

std::optional<QString> writtenPicture(const MeasurementState& st) { return st.pictureTransform; }

QString readLaneNames(const QString& value, const QSize&, Contents& contents)
{
    if (!lanenamestext::parse(value))
        return QStringLiteral("レーンの名前とグループの並びとして読めません");
    contents.laneNames = value;
    return {};
}

std::optional<QString> writtenLaneNames(const MeasurementState& st) { return st.laneNames; }

QString readLoading(const QString& value, const QSize&, Contents& contents)
{
    if (!loadingtext::parse(value))
        return QStringLiteral("対象とローディングコントロールの設定として読めません");
    contents.loading = value;
    return {};
}

std::optional<QString> writtenLoading(const MeasurementState& st) { return st.loading; }

const std::array<ItemKind, 7>& itemKinds()
{
    static const std::array<ItemKind, 7> kinds{{
        {OptionalItem::Model, QStringLiteral("mobirun-calibration"), readModel, writtenModel},
        {OptionalItem::Lanes, QStringLiteral("mobirun-lanes"), readLanes, writtenLanes},
        {OptionalItem::Quantity, QStringLiteral("mobirun-quantity"), readQuantity, writtenQuantity},
        {OptionalItem::Doubtful, QStringLiteral("mobirun-doubtful"), readDoubtful, writtenDoubtful},
        {OptionalItem::Picture, QStringLiteral("mobirun-picture"), readPicture, writtenPicture},
        {OptionalItem::LaneNames, QStringLiteral("mobirun-lanenames"), readLaneNames, writtenLaneNames},
        {OptionalItem::Loading, QStringLiteral("mobirun-loading"), readLoading, writtenLoading},
    }};
    return kinds;
}

QString prefixOf(const ItemKind& kind) { return kind.name + QLatin1Char('='); }

}  // namespace

QString optionalItemName(OptionalItem item)
{
    for (const ItemKind& kind : itemKinds())
        if (kind.item == item)
            return kind.name;
    return {};
}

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
    for (const ItemKind& kind : itemKinds()) {
        if (const std::optional<QString> value = kind.write(st))
            bytes += textfile::textItemLine(prefixOf(kind) + *value);
        else if (const auto unread = st.unreadItems.find(kind.item); unread != st.unreadItems.end())
            bytes += unread->second + "\r\n";
    }
    return bytes;
}

QString storageNotice(const MeasurementState& st, const QString& comment, const QString& copyPath)
{
    QString texts = comment;
    for (int number = 1; number <= 11; ++number)
        texts += st.list(number).items().join(QString());
    QStringList notes;
    if (texts.contains(QLatin1Char('"')))
        notes << QStringLiteral("「\"」は、全角の「%1」として保存します。").arg(textfile::kStoredQuote);
    // Bytes of a file read that were no character of the code page came in as the code
    // page's substitute (U+001A) or as U+FFFD: the bytes themselves are gone.
    QString unstorable = textfile::unstorableCharacters(texts);
    unstorable.remove(QChar::ReplacementCharacter);
    if (texts.contains(QChar(0x1A)) || texts.contains(QChar::ReplacementCharacter))
        notes << QStringLiteral("開いたファイルの中の、文字として読めなかったバイトは、元のとおりには保存できません（別の文字に置き換わります）。");
    if (!unstorable.isEmpty())
        notes << QStringLiteral("「%1」は、「?」として保存します。").arg(unstorable);
    // The data file names its copy: a name the code page cannot hold is stored with "?",
    // and the file then finds its copy only beside it.
    const QString unstorableInPath = textfile::unstorableCharacters(copyPath);
    if (!unstorableInPath.isEmpty()) {
        notes << QStringLiteral("画像のコピーの場所 %1 の「%2」は、「?」として保存します"
                                "（データファイルは、画像のコピーと同じフォルダーにあれば開けます）。")
                     .arg(QDir::toNativeSeparators(copyPath), unstorableInPath);
    }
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
    // The optional items, wherever they stand after the comment; blank lines and items of
    // other writers are passed over.
    const auto size = storedWindowSize(contents);
    const QSize canvas = size ? paintedCanvasPixels(size->first, size->second) : QSize();
    std::map<OptionalItem, std::pair<QString, QByteArray>> found;
    while (const std::optional<QString> item = reader.next()) {
        for (const ItemKind& kind : itemKinds()) {
            if (!item->startsWith(prefixOf(kind)))
                continue;
            if (found.count(kind.item) && !contents.repeated.contains(kind.name))
                contents.repeated << kind.name;
            found[kind.item] = {item->mid(prefixOf(kind).size()), reader.lastItemBytes()};
            break;
        }
    }
    for (const ItemKind& kind : itemKinds()) {
        const auto item = found.find(kind.item);
        if (item == found.end())
            continue;
        const QString why = kind.read(item->second.first, canvas, contents);
        if (why.isEmpty())
            continue;
        // A quoted item the file ends inside is closed, or the line end written after it would
        // become part of it.
        QByteArray bytes = item->second.second;
        if (bytes.startsWith('"') && bytes.indexOf('"', 1) < 0)
            bytes += '"';
        contents.unreadItems[kind.item] = bytes;
        contents.unreadReasons << kind.name + QStringLiteral(": ") + why;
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
    st.doubtfulMarkers = contents.doubtfulMarkers;
    st.unreadItems = contents.unreadItems;
    st.pictureTransform = contents.picture;
    st.laneNames = contents.laneNames;
    st.loading = contents.loading;
}

std::optional<std::pair<std::int16_t, std::int16_t>> storedWindowSize(const Contents& contents)
{
    const auto within = [](float value, int least) { return value >= least && value <= kLargestStoredSize; };
    if (!within(contents.width, layout::kMinimumWidth) || !within(contents.height, layout::kMinimumHeight))
        return std::nullopt;
    const auto width = numbertext::toInteger(contents.width);
    const auto height = numbertext::toInteger(contents.height);
    if (!width || !height)
        return std::nullopt;
    return std::pair{*width, *height};
}

QString storedSizeProblem(const Contents& contents)
{
    if (storedWindowSize(contents))
        return {};
    return QStringLiteral("保存されているウィンドウの大きさ（幅 %1、高さ %2 twip）が、ウィンドウのとれる大きさ"
                          "（幅 %3～%5、高さ %4～%5 twip）の外にあるため、印をバンドの位置に描けません。")
        .arg(numberText(contents.width), numberText(contents.height))
        .arg(layout::kMinimumWidth)
        .arg(layout::kMinimumHeight)
        .arg(kLargestStoredSize);
}

QSize paintedCanvasPixels(int fwide2, int fheigh2)
{
    if (fwide2 <= 0 || fheigh2 <= 0)
        return {};
    const layout::Layout l = layout::compute(fwide2, fheigh2);
    return QSize(layout::pixels(l.pictureWidth), layout::pixels(l.pictureHeight)) -
           2 * QSize(kCanvasFramePixels, kCanvasFramePixels);
}

QString refusalMessage(const QString& path, const QString& why)
{
    return QStringLiteral("「%1」を開けません。").arg(QDir::toNativeSeparators(path)) + why;
}

QString unreadItemsMessage(const QString& path, const Contents& contents)
{
    if (contents.unreadReasons.isEmpty())
        return {};
    QString message = QStringLiteral("「%1」の次の項目は読めないため、使わずに開きました。"
                                     "保存するときは、ファイルにあったとおりに書き戻します。")
                          .arg(QDir::toNativeSeparators(path));
    for (const QString& reason : contents.unreadReasons)
        message += QStringLiteral("\n・") + reason + QStringLiteral("。");
    return message;
}

QString repeatedItemsNotice(const Contents& contents)
{
    if (contents.repeated.isEmpty())
        return {};
    return QStringLiteral("同じ項目が2つ以上あるため、それぞれ最後のものを使いました（%1）。")
        .arg(contents.repeated.join(QStringLiteral("、")));
}

}  // namespace datafile
