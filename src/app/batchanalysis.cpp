// A gel picture measured without a window, through the same edits the window's Detect,
// "残りのレーンをすべてサンプルに", the model, the band quantities and Save make.
#include "app/batchanalysis.h"

#include "analysis/gelrange.h"
#include "app/commandline.h"
#include "calibration/curvefigures.h"
#include "calibration/quantities.h"
#include "calibration/recompute.h"
#include "canvas/canvasclicks.h"
#include "canvas/detection.h"
#include "datafile/datafilecommands.h"
#include "datafile/datafileformat.h"
#include "image/pictureopener.h"
#include "ladder/ladder.h"
#include "ladder/ladderchoice.h"
#include "measurement/commands/modelchangecommand.h"
#include "measurement/commands/quantitycommand.h"
#include "measurement/measurementdocument.h"
#include "measurement/quantitytext.h"
#include "output/resulttables.h"
#include "toolkit/canvasimage.h"
#include "toolkit/interaction.h"
#include "toolkit/layout.h"
#include "toolkit/numbertext.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cmath>

namespace batch {

namespace {

const QChar kTab = QLatin1Char('\t');

// The window's boxes answered as a user who wants the measurement made would answer them:
// what they said is kept, for the line that tells why a picture could not be measured.
class Answers : public toolkit::Interaction {
public:
    Answers(QString savePath, bool replace) : savePath_(std::move(savePath)), replace_(replace) {}

    int msgBox(const QString& text, int style) override
    {
        if (style == toolkit::vbYesNoCancelQuestion)
            return replace_ ? toolkit::vbYes : toolkit::vbCancel;
        said << text;
        return toolkit::vbOK;
    }
    bool instructionBox(const QString&) override { return false; }
    QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> showOpen(toolkit::CommonDialog&) override { return std::nullopt; }
    std::optional<QString> showSave(toolkit::CommonDialog& dialog) override
    {
        dialog.fileName = savePath_;
        return savePath_;
    }
    bool showPrinter(QPrinter&, bool*) override { return false; }
    bool startProgram(const QString&, const QStringList&, const QString&, QString* error) override
    {
        if (error)
            *error = QStringLiteral("no programs are started without a window");
        return false;
    }
    bool activateWindow(const QString&) override { return false; }

    QStringList said;

private:
    QString savePath_;
    bool replace_;
};

// Detect's window as the measurement sees it: the bands of the lane clicked, taken as proposed.
struct Proposals : canvas::ProposalWindow {
    void open(const std::vector<ladder::DetectedBand>& shown, bool, const analysis::Lane&, std::optional<int>) override
    {
        bands = shown;
    }
    bool isOpen() const override { return false; }
    std::vector<ladder::DetectedBand> bands;
};

// The markers as the models are compared over them: each of two ladder lanes, or all as one
// (as the curve window and --models compare them).
std::vector<std::vector<calibration::MarkerPoint>> ladders(const calibration::CurveFigures& figures)
{
    std::vector<std::vector<calibration::MarkerPoint>> result(figures.ladderNames.size() == 2 ? 2 : 1);
    for (const calibration::CurveMarker& m : figures.markers)
        result[m.secondLadder && result.size() == 2 ? 1 : 0].push_back(calibration::MarkerPoint{m.rf, m.mass});
    return result;
}

// A lane's proposal with the ladder: sized with no doubt when no size is doubtful, most of the
// ladder's bands are there and few bands found are none of the ladder's.
bool alignsWithoutDoubt(const std::vector<ladder::ProposedBand>& proposal, const ladder::Ladder& ladder)
{
    int sized = 0, other = 0;
    for (const ladder::ProposedBand& band : proposal) {
        if (band.ladderIndex && band.doubtful)
            return false;
        ++(band.ladderIndex ? sized : other);
    }
    return sized >= 5 && sized * 3 >= int(ladder.bands.size()) * 2 && other * 4 <= sized;
}

QString figureText(double value) { return QString::number(value, 'f', 2); }

}  // namespace

QString tableHeader(bool quantities)
{
    QString header = resulttables::bandsHeader();
    if (quantities)
        header += kTab + resulttables::quantityHeader();
    return header + QStringLiteral("\tpicture\tpicture_x\tpicture_y\tdoubtful");
}

Outcome analyzePicture(const QString& picture, const QString& dataFile, const Settings& settings,
                       const Places& places, bool replace)
{
    Outcome outcome;
    const auto fail = [&outcome](const QString& why) {
        outcome.measured = false;
        outcome.why = why;
        return outcome;
    };
    if (!replace && (QFileInfo::exists(dataFile) || QFileInfo::exists(datafile::copyPath(dataFile))))
        return fail(QStringLiteral("%1 is there already (--force replaces it)").arg(dataFile));

    const ladder::LadderFolders folders = ladder::ladderFolders(places.appDir, places.dataDir);
    const std::optional<ladder::Ladder> chosen =
        ladder::ladderNamed(ladder::readLadderLibrary(folders.shipped, folders.user), settings.ladder);
    if (!chosen)
        return fail(QStringLiteral("no ladder named \"%1\" in the library").arg(settings.ladder));

    // The measurement as the window at its first size holds it.
    MeasurementDocument document;
    Answers ui(dataFile, replace);
    toolkit::CanvasImage canvas;
    const QSize painted = commandline::paintedCanvasPixels(layout::kDesignWidth, layout::kDesignHeight);
    canvas.setInnerSize(painted.width(), painted.height());
    calibration::Recompute recompute(document, ui, canvas, [](std::int16_t, std::int16_t) {});
    document.setProgramFolder(QFileInfo(places.appDir).absoluteFilePath() + QLatin1Char('/'));
    document.setDataFolder(places.dataDir, QString());
    document.setWindowSize(layout::kDesignWidth, layout::kDesignHeight);
    const MeasurementState& st = document.state();
    const calibration::Model startModel = settings.model.value_or(calibration::Model::Line);

    // Open.
    image::PictureOpener opener(
        document, ui, canvas, recompute,
        {[] {}, [] { return QSize(layout::kDesignWidth, layout::kDesignHeight); },
         [&] { document.startMeasurement(static_cast<std::uint8_t>(startModel)); }});
    QString reason;
    if (opener.openGelPicture(QFileInfo(picture).absoluteFilePath(), &reason) != image::PictureOpening::Opened)
        return fail(reason.isEmpty() ? QStringLiteral("cannot be read as a picture") : reason);
    const std::shared_ptr<const analysis::GelPicture> full = recompute.fullPicture();
    if (!full)
        return fail(QStringLiteral("cannot be read as a picture"));
    const analysis::PixelMapping mapping{canvas.paintedSize(), full->size()};
    const QSize size = full->size();

    // The range: given, or the start line at the wells and, for now, the end at the gel's foot.
    std::optional<analysis::PictureLine> wells;
    if (!settings.start) {
        wells = analysis::findWellsLine(*full);
        if (!wells)
            return fail(QStringLiteral("no row of wells was seen for the start line (give it with --start)"));
    }
    const auto lineOf = [](const QLineF& line) {
        const double dx = line.x2() - line.x1();
        const double slope = std::abs(dx) < 1e-9 ? 0 : (line.y2() - line.y1()) / dx;
        return analysis::PictureLine{slope, line.y1() - slope * line.x1()};
    };
    analysis::PictureLine start = settings.start ? lineOf(*settings.start) : *wells;
    canvas::CanvasClicks clicks(document, ui, canvas, recompute);
    const auto setRange = [&](const analysis::PictureLine& end) {
        if (st.flag != kPicturePainted) {
            clicks.resetRangeFromSettings();
        } else {
            clicks.startSetting();
        }
        for (const analysis::PictureLine& line : {start, end}) {
            for (const double x : {1.0, double(painted.width() - 2)}) {
                // At the point the line's entries write, so that the lines clicked again at
                // the listed points are these lines to the last digit.
                const QString y = numbertext::singleText(float(mapping.toCanvasY(line.at(mapping.toPictureX(x)))));
                clicks.mouseDown(1, float(x), float(numbertext::toDouble(y).value_or(0)));
            }
        }
        return st.flag == kMarkerEntry;
    };
    const analysis::PictureLine foot{0, double(size.height() - 1)};
    if (!setRange(settings.end ? lineOf(*settings.end) : foot))
        return fail(ui.said.isEmpty() ? QStringLiteral("the range could not be set") : ui.said.join(QLatin1Char(' ')));

    canvas::Detection detection(document, ui, canvas, recompute);
    Proposals window;
    detection.setWindow(&window);
    // The bands of a lane as Detect proposes them, sized from the ladder.
    const auto proposalOf = [&](int index) {
        const gellanes::Lanes& lanes = recompute.lanes();
        window.bands.clear();
        const double middleRow = mapping.toCanvasY(0.5 * (lanes.top + lanes.bottom));
        detection.click(float(lanes.middle(index, middleRow)), float(middleRow));
        return ladder::propose(window.bands, chosen);
    };
    // The ladder lanes: by their numbers, or those that align to the ladder with no doubt.
    const auto ladderLanes = [&]() -> std::optional<std::vector<int>> {
        const gellanes::Lanes& lanes = recompute.lanes();
        std::vector<int> indices;
        if (settings.autoLanes) {
            for (int i = 0; i < lanes.count(); ++i)
                if (alignsWithoutDoubt(proposalOf(i), *chosen))
                    indices.push_back(i);
            return indices;
        }
        bool all = true;
        for (const int number : settings.ladderLanes) {
            std::optional<int> found;
            for (int i = 0; i < lanes.count(); ++i)
                if (lanes.number(i) == number)
                    found = i;
            if (found)
                indices.push_back(*found);
            else
                all = false;
        }
        return all ? std::optional<std::vector<int>>(indices) : std::nullopt;
    };
    if (recompute.lanes().empty())
        return fail(QStringLiteral("no lane was found on the gel"));
    std::optional<std::vector<int>> laddersAt = ladderLanes();
    const auto noLadderLane = [&] {
        if (settings.autoLanes)
            return fail(QStringLiteral("no lane aligns to the ladder \"%1\" without doubt").arg(chosen->name));
        QStringList numbers;
        for (int i = 0; i < recompute.lanes().count(); ++i)
            numbers << QString::number(recompute.lanes().number(i));
        QStringList missing;
        for (const int n : settings.ladderLanes)
            if (!numbers.contains(QString::number(n)))
                missing << QString::number(n);
        return fail(QStringLiteral("no lane %1 among the lanes found (%2)")
                        .arg(missing.join(QLatin1Char(',')), numbers.join(QLatin1Char(','))));
    };
    if (!laddersAt || laddersAt->empty())
        return noLadderLane();

    // A row of ladder bands across the lanes can look like a row of wells: where the ladder lanes
    // begin below their top sizes, the wells are looked for above that row, and without them
    // the start line goes above it.
    if (!settings.start) {
        const gellanes::Lanes& lanes = recompute.lanes();
        std::optional<double> cut;
        std::vector<int> numbers;
        for (const int index : *laddersAt) {
            numbers.push_back(lanes.number(index));
            const std::vector<ladder::ProposedBand> proposal = proposalOf(index);
            const auto first = std::find_if(proposal.begin(), proposal.end(),
                                            [](const ladder::ProposedBand& band) { return band.ladderIndex.has_value(); });
            if (first != proposal.end() && *first->ladderIndex > 0) {
                const double x = lanes.lanes.at(std::size_t(index)).centreAt(mapping.toPictureY(first->canvasY));
                cut = std::min(cut.value_or(1e300), start.at(x));
            }
        }
        if (cut) {
            const double rim = analysis::wellsRim(size.height());
            wells = analysis::findWellsLine(*full, *cut - 0.5 * rim);
            start = wells ? *wells : analysis::PictureLine{0, std::max(0.0, *cut - 2 * rim)};
            if (!wells)
                outcome.notes << QStringLiteral("no row of wells above the ladder's top band: the start line is drawn "
                                                "level above it (give it with --start)");
            if (!setRange(foot))
                return fail(QStringLiteral("the range could not be set"));
            std::vector<int> indices;
            for (const int number : numbers)
                for (int i = 0; i < recompute.lanes().count(); ++i)
                    if (recompute.lanes().number(i) == number)
                        indices.push_back(i);
            laddersAt = indices;
            if (laddersAt->empty())
                return noLadderLane();
        }
    }

    // The end line below the ladder's lowest band, where none was given.
    if (!settings.end) {
        std::vector<double> rows;
        const gellanes::Lanes& lanes = recompute.lanes();
        for (const int index : *laddersAt)
            for (const ladder::ProposedBand& band : proposalOf(index))
                if (band.ladderIndex)
                    rows.push_back(mapping.toPictureY(band.canvasY));
        const std::vector<int> numbers = [&] {
            std::vector<int> n;
            for (const int index : *laddersAt)
                n.push_back(lanes.number(index));
            return n;
        }();
        if (!setRange(analysis::endLineBelow(*full, rows)))
            return fail(QStringLiteral("the end line could not be set below the ladder"));
        // The lanes are found again between the new lines: the ladder lanes are the same lanes.
        const gellanes::Lanes& again = recompute.lanes();
        std::vector<int> indices;
        for (const int number : numbers)
            for (int i = 0; i < again.count(); ++i)
                if (again.number(i) == number)
                    indices.push_back(i);
        // Found by their bands, the ladder lanes are judged again between the lines the
        // measurement keeps, on the lanes and bands as they are found there: a ladder lane
        // judged down to the gel's foot may have shown a band too faint to size it without doubt.
        if (settings.autoLanes) {
            if (const std::optional<std::vector<int>> judged = ladderLanes())
                for (const int index : *judged)
                    if (std::find(indices.begin(), indices.end(), index) == indices.end())
                        indices.push_back(index);
            std::sort(indices.begin(), indices.end());
        }
        laddersAt = indices;
        if (laddersAt->empty())
            return noLadderLane();
    }

    // Detect in each ladder lane, OK: its bands as markers of the ladder's sizes.
    QSet<QString> doubtfulMarkers;
    for (const int index : *laddersAt) {
        const gellanes::Lanes& lanes = recompute.lanes();
        const analysis::Lane lane = lanes.lanes.at(std::size_t(index));
        const std::vector<ladder::ProposedBand> proposal = proposalOf(index);
        const int before = st.List5.ListCount();
        detection.proposalAccepted(proposal, chosen, lane);
        detection.proposalClosed();
        // The doubtful sizes among those added, by their place as the lists hold it.
        int added = before;
        for (const ladder::ProposedBand& band : proposal) {
            if (!band.ladderIndex || added >= st.List5.ListCount())
                continue;
            if (std::abs(numbertext::toDouble(st.List6.List(added)).value_or(-1) - band.canvasY) > 1e-3)
                continue;
            if (band.doubtful)
                doubtfulMarkers.insert(st.List7.List(added) + kTab + st.List6.List(added));
            ++added;
        }
    }
    // Analyze: sample picking once two markers are in (the marker file stays the window's).
    document.showButtonsAfter(toolbarset::Step::Analyzed);
    if (st.List5.ListCount() < 2)
        return fail(QStringLiteral("fewer than two ladder bands were found in the ladder lanes"));
    document.setMode(kSamplePicking);
    // "残りのレーンをすべてサンプルに": every lane not yet measured, as samples.
    detection.addRemainingLanes({}, recompute.lanes().lanes.front(), std::nullopt);

    // The model: the one given, else the one recommended for the markers.
    std::optional<calibration::Model> model = settings.model;
    if (!model) {
        const calibration::CurveFigures figures = calibration::curveFigures(st, recompute.lanes());
        if (!figures.notDrawn)
            model = calibration::compareModels(ladders(figures)).recommended;
    }
    if (model && static_cast<std::uint8_t>(*model) != st.model)
        document.perform(std::make_unique<ModelChangeCommand>(document, recompute, static_cast<std::uint8_t>(*model)));

    // The band quantities: the ladder's amounts as standards, loaded as given.
    if (settings.quantities) {
        quantitytext::Settings quantity = calibration::quantitySettings(
            st, settings.method.isEmpty() ? quantitytext::kGaussians : settings.method);
        if (!settings.method.isEmpty())
            quantity.method = settings.method;
        quantity.ladder = calibration::amountsOf(*chosen);
        quantity.load = settings.load;
        document.perform(std::make_unique<QuantityCommand>(document, quantitytext::text(quantity), QStringLiteral("ラダー量")));
    }

    // Save.
    toolkit::CommonDialog saveDialog, openDialog;
    datafile::DataFileCommands files(document, ui, canvas, recompute, saveDialog, openDialog, {[] {}, [] {}, {}});
    ui.said.clear();
    files.SaveDataFile({});
    if (files.lastPath() != dataFile)
        return fail(QStringLiteral("not saved: %1").arg(ui.said.join(QLatin1Char(' ')).simplified()));

    // The table, from the data file as Data open reads it.
    QString why;
    const std::unique_ptr<resulttables::Measurement> saved =
        resulttables::readMeasurement(dataFile, commandline::paintedCanvasPixels, &why);
    if (!saved) {
        QFile::remove(dataFile);
        QFile::remove(datafile::copyPath(dataFile));
        return fail(QStringLiteral("the data file written cannot be read back: %1").arg(why));
    }
    const QStringList rows = resulttables::bandRows(dataFile, *saved, settings.quantities);
    const int markerCount = saved->state.List5.ListCount();
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList columns = rows.at(i).split(kTab);
        const double x = numbertext::toDouble(columns.value(3)).value_or(0);
        const double y = numbertext::toDouble(columns.value(4)).value_or(0);
        const bool doubtful = columns.value(11) == QLatin1String("doubtful") ||
                              (i < markerCount && doubtfulMarkers.contains(columns.value(3) + kTab + columns.value(4)));
        outcome.rows << rows.at(i) + kTab + picture + kTab + figureText(mapping.toPictureX(x)) + kTab +
                            figureText(mapping.toPictureY(y)) + kTab + (doubtful ? QStringLiteral("1") : QStringLiteral("0"));
    }
    outcome.measured = true;
    return outcome;
}

}  // namespace batch
