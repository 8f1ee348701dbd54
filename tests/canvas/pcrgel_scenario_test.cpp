// The second real gel through the main window: 18 lanes of a small, JPEG-born PCR gel with a
// ladder in lanes 1 and 10 that ran differently. Detect sizes both ladders, the rest of the gel
// becomes samples in one command, and detection adds nothing to the sizing error.
#include "analysis/gelpicture.h"
#include "app/form1.h"
#include "calibration/models.h"
#include "calibration/listtooltips.h"
#include "calibration/recompute.h"
#include "canvas/detectionwindow.h"
#include "analysis/gellanes.h"
#include "ladder/detectwindow.h"
#include "ladder/ladderchoice.h"
#include "output/gelfigure.h"
#include "measurement/measurementstate.h"
#include "toolkit/canvasview.h"
#include "toolkit/labelplaces.h"
#include "toolkit/picture.h"
#include "toolkit/picturetransform.h"
#include "toolkit/numbertext.h"

#include "../calibration/pcrgel.h"
#include "support/form1fixture.h"
#include "support/scriptedinteraction.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QAction>
#include <QComboBox>
#include <QHelpEvent>
#include <QListView>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTest>
#include <QToolTip>
#include <QTransform>
#include <QUndoStack>
#include <gtest/gtest.h>

#include <cmath>

namespace {

const QString kGel = QStringLiteral(MOBIRUN_TEST_DATA) + pcrgel::kFile;
const QString kLadderFile = QStringLiteral(MOBIRUN_TEST_DATA "/../../ladders/invitrogen-1kb-plus.txt");
const QString kLadder = QStringLiteral("Invitrogen 1 Kb Plus DNA Ladder");

struct PcrGel : ::testing::Test {
    Form1Fixture f;
    Form1& form() { return *f.form; }
    MeasurementState& st() { return f.form->state(); }
    analysis::PixelMapping mapping() { return {form().Picture1->image().paintedSize(), QSize(640, 480)}; }
    double laneX(std::size_t lane) { return mapping().toCanvasX((pcrgel::kLanes[lane][0] + pcrgel::kLanes[lane][1] + 1) / 2.0 - 0.5); }
    void click(double x, double y) { form().Picture1_MouseDown(1, 0, float(x), float(y)); }

    // The gel opened, its ladder chosen, one horizontal start line just below lane 1's wells
    // and the end line on the gel's bottom edge: marker entry.
    void SetUp() override
    {
        ASSERT_TRUE(QDir(f.appDir()).mkpath("ladders"));
        ASSERT_TRUE(QFile::copy(kLadderFile, QDir(f.appDir()).filePath("ladders/invitrogen-1kb-plus.txt")));
        ladder::rememberChosenLadder(kLadder);
        ASSERT_EQ(form().openGelPicture(kGel), Form1::PictureOpening::Opened);
        form().Toolbar1_ButtonClick("btnSetting");
        const double right = form().Picture1->ScaleWidth() - 2;
        for (const double row : {pcrgel::kStartRow, pcrgel::kEndRow}) {
            click(1, mapping().toCanvasY(row));
            click(right, mapping().toCanvasY(row));
        }
        ASSERT_EQ(st().flag, kMarkerEntry);
    }

    ladder::DetectWindow* detectIn(std::size_t lane)
    {
        if (!form().detection().armed())
            form().Toolbar1_ButtonClick("btnDetect");
        click(laneX(lane), mapping().toCanvasY(320));
        return form().detectionWindow().window();
    }

    static double mass(const QString& listed) { return numbertext::toDouble(listed.split(' ').first()).value_or(0); }

    // The mean |error| in % of samples listed from `first` on, each taken for the ladder band
    // of lane 10 nearest its row (none more than 2 rows off, 4 for the diffuse 500 and 200 bp
    // bands); over the bands whose listed centres are good to half a row, as those of the 500
    // and 200 bp bands are good to 1-3 rows only, and a row there moves a size by 3 %.
    double laneTenError(int first)
    {
        double sum = 0;
        int count = 0;
        for (int i = first; i < st().List1.ListCount(); ++i) {
            const double y = mapping().toPictureY(numbertext::toDouble(st().List3.List(i)).value_or(0));
            std::size_t nearest = 0;
            for (std::size_t band = 0; band < 17; ++band)
                if (std::abs(pcrgel::kCentres[1][band] - y) < std::abs(pcrgel::kCentres[1][nearest] - y))
                    nearest = band;
            EXPECT_LT(std::abs(pcrgel::kCentres[1][nearest] - y), pcrgel::kPrecise[nearest] ? 2.0 : 4.0) << "sample " << i;
            if (!pcrgel::kPrecise[nearest])
                continue;
            sum += std::abs(mass(st().List1.List(i)) / pcrgel::kLadderSizes[nearest] - 1);
            ++count;
        }
        return count ? 100 * sum / count : 100;
    }
};

}  // namespace

// Both ladders sized right, then every other lane with bands as samples in one command; no
// band on the wells, the gel's bottom edge or the date label.
TEST_F(PcrGel, BothLaddersThenTheWholeGelInOneCommand)
{
    for (const std::size_t lane : {0, 9}) {
        SCOPED_TRACE(lane + 1);
        ladder::DetectWindow* window = detectIn(lane);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->ladderBox()->currentText(), kLadder);
        QTest::mouseClick(window->okButton(), Qt::LeftButton);
    }
    // 17 sizes of each ladder, each at its band.
    ASSERT_EQ(st().List5.ListCount(), 34);
    const std::size_t ladderLanes[2] = {0, 9};
    for (int marker = 0; marker < 34; ++marker) {
        const std::size_t ladder = std::size_t(marker / 17), band = std::size_t(marker % 17);
        SCOPED_TRACE("lane " + std::to_string(ladderLanes[ladder] + 1) + ", " + std::to_string(pcrgel::kLadderSizes[band]));
        EXPECT_EQ(mass(st().List5.List(marker)), pcrgel::kLadderSizes[band]);
        const double y = mapping().toPictureY(numbertext::toDouble(st().List6.List(marker)).value_or(0));
        // The 500 and 200 bp bands are diffuse: their listed centres are good to 1-3 rows only.
        EXPECT_NEAR(y, pcrgel::kCentres[ladder][band], pcrgel::kPrecise[band] ? 2.0 : 4.0);
    }

    form().Toolbar1_ButtonClick("btnAnalyze");
    ASSERT_EQ(st().flag, kSamplePicking);
    const int edits = form().document().history().count();
    ladder::DetectWindow* window = detectIn(1);
    ASSERT_NE(window, nullptr);
    QTest::mouseClick(window->remainingLanesButton(), Qt::LeftButton);
    EXPECT_EQ(form().document().history().count(), edits + 1);
    ASSERT_GT(st().List1.ListCount(), 16);

    // Every sample inside a lane of the gel, below the wells, above the bottom edge, and off
    // the label at the bottom right.
    const gellanes::Lanes& lanes = form().recompute().lanes();
    for (int i = 0; i < st().List2.ListCount(); ++i) {
        const double x = mapping().toPictureX(numbertext::toDouble(st().List2.List(i)).value_or(0));
        const double y = mapping().toPictureY(numbertext::toDouble(st().List3.List(i)).value_or(0));
        SCOPED_TRACE("sample at " + std::to_string(x) + ", " + std::to_string(y));
        EXPECT_TRUE(lanes.laneAt(numbertext::toDouble(st().List2.List(i)).value_or(0),
                                 numbertext::toDouble(st().List3.List(i)).value_or(0)));
        EXPECT_GT(y, 192);
        EXPECT_LT(y, pcrgel::kBottomEdge - 3);
        EXPECT_FALSE(x > 560 && y > 420);
        // Neither ladder lane became samples.
        EXPECT_FALSE(x >= pcrgel::kLanes[0][0] && x <= pcrgel::kLanes[0][1]);
        EXPECT_FALSE(x >= pcrgel::kLanes[9][0] && x <= pcrgel::kLanes[9][1]);
    }
}

// Lane 10's ladder detected as samples and sized from lane 1's detected ladder: as close to
// its sizes as the same lanes measured independently give, within half a point.
TEST_F(PcrGel, DetectionAddsNothingToTheSizingError)
{
    form().chooseCalibrationModel(calibration::Model::Line);
    // The independent centres: lane 1's listed bands as markers, lane 10's as samples.
    for (std::size_t band = 0; band < 17; ++band) {
        f.ui->inputAnswers.push_back(numbertext::doubleText(pcrgel::kLadderSizes[band]));
        click(laneX(0), mapping().toCanvasY(pcrgel::kCentres[0][band]));
    }
    form().Toolbar1_ButtonClick("btnAnalyze");
    for (std::size_t band = 0; band < 17; ++band)
        click(laneX(9), mapping().toCanvasY(pcrgel::kCentres[1][band]));
    ASSERT_EQ(st().List1.ListCount(), 17);
    const double listed = laneTenError(0);

    // Detected: the same from the picture.
    form().Toolbar1_ButtonClick("btnReset");
    form().Toolbar1_ButtonClick("btnSetting");
    const double right = form().Picture1->ScaleWidth() - 2;
    for (const double row : {pcrgel::kStartRow, pcrgel::kEndRow}) {
        click(1, mapping().toCanvasY(row));
        click(right, mapping().toCanvasY(row));
    }
    QTest::mouseClick(detectIn(0)->okButton(), Qt::LeftButton);
    ASSERT_EQ(st().List5.ListCount(), 17);
    form().Toolbar1_ButtonClick("btnAnalyze");
    QTest::mouseClick(detectIn(9)->okButton(), Qt::LeftButton);
    EXPECT_EQ(st().List1.ListCount(), 17);
    const double detected = laneTenError(0);
    EXPECT_NEAR(detected, listed, 0.5) << "listed " << listed << " %, detected " << detected << " %";
}

// The ladder's proposal drawn on the gel: the sizes of its close top bands (15000 to 5000 bp
// lie a few rows apart) set apart with leaders, none over another or over a band's guide.
TEST_F(PcrGel, TheProposalsSizesStandApartWithLeadersOverNoGuide)
{
    ladder::DetectWindow* window = detectIn(0);
    ASSERT_NE(window, nullptr);
    const std::vector<toolkit::CanvasImage::Guide>& guides = form().Picture1->image().guides();
    const std::vector<labelplaces::Place> labels = form().Picture1->guideLabels();
    ASSERT_EQ(labels.size(), guides.size());
    const auto overlap = [](const QRectF& a, const QRectF& b) {
        return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() && b.top() < a.bottom();
    };
    int labelled = 0, moved = 0;
    for (std::size_t i = 0; i < guides.size(); ++i) {
        if (guides[i].label.isEmpty())
            continue;
        ++labelled;
        moved += labels[i].moved ? 1 : 0;
        for (std::size_t j = 0; j < guides.size(); ++j) {
            if (j != i && !guides[j].label.isEmpty()) {
                EXPECT_FALSE(overlap(labels[i].box, labels[j].box)) << guides[i].label.toStdString() << " / "
                                                                    << guides[j].label.toStdString();
            }
            // Each guide is one pixel high on the view at this zoom.
            QRectF line(form().Picture1->widgetPosition(guides[j].shape.first()) - form().Picture1->contentsRect().topLeft(),
                        form().Picture1->widgetPosition(guides[j].shape.last()) - form().Picture1->contentsRect().topLeft());
            line = line.normalized().adjusted(-0.5, -0.5, 0.5, 0.5);
            EXPECT_FALSE(overlap(labels[i].box, line)) << guides[i].label.toStdString() << " over guide " << j;
        }
    }
    EXPECT_GE(labelled, 17);
    // The close top bands need it, the well-spaced lower ones do not.
    EXPECT_GT(moved, 0);
    EXPECT_LT(moved, labelled);
    // The topmost label keeps its own place, right of its guide's end.
    std::size_t top = 0;
    for (std::size_t i = 0; i < guides.size(); ++i)
        if (!guides[i].label.isEmpty() && guides[i].shape.first().y() < guides[top].shape.first().y())
            top = i;
    EXPECT_FALSE(labels[top].moved);
}

// Each list entry's tool tip tells its band's lane; the lists' texts stay as they are.
TEST_F(PcrGel, EachListEntrysToolTipTellsItsBandsLane)
{
    for (const std::size_t lane : {0, 9}) {
        ladder::DetectWindow* window = detectIn(lane);
        ASSERT_NE(window, nullptr);
        QTest::mouseClick(window->okButton(), Qt::LeftButton);
    }
    ASSERT_EQ(st().List5.ListCount(), 34);
    const QStringList texts = st().List5.items();
    QListView& markers = *form().List5View;
    markers.show();
    for (const int entry : {0, 16, 17, 20}) {
        SCOPED_TRACE(entry);
        markers.scrollTo(markers.model()->index(entry, 0));
        const QRect rect = markers.visualRect(markers.model()->index(entry, 0));
        QHelpEvent help(QEvent::ToolTip, rect.center(), markers.viewport()->mapToGlobal(rect.center()));
        QCoreApplication::sendEvent(markers.viewport(), &help);
        EXPECT_EQ(QToolTip::text(), entry < 17 ? "レーン 1" : "レーン 10");
        QToolTip::hideText();
    }
    EXPECT_EQ(st().List5.items(), texts);
    // Samples the same, a band between lanes said to be outside them, and no tip at all once
    // a marker lies outside every lane (the lanes then do not match the gel as read).
    st().List1.AddItem("123");
    st().List2.AddItem(QString::number(laneX(4)));
    st().List3.AddItem(QString::number(mapping().toCanvasY(320)));
    st().List1.AddItem("456");
    st().List2.AddItem(QString::number(mapping().toCanvasX(62)));
    st().List3.AddItem(QString::number(mapping().toCanvasY(320)));
    const gellanes::Lanes& lanes = f.form->recompute().lanes();
    EXPECT_EQ(calibration::listEntryTip(lanes, st(), false, 0), "レーン 5");
    EXPECT_EQ(calibration::listEntryTip(lanes, st(), false, 1), "レーンの外");
    EXPECT_EQ(calibration::listEntryTip(lanes, st(), false, 2), "");
    EXPECT_EQ(calibration::listEntryTip(lanes, st(), true, 33), "レーン 10");
    st().List7.setItems(QStringList(st().List7.items()).replaceInStrings(QRegularExpression("^.*$"), "1"));
    EXPECT_EQ(calibration::listEntryTip(lanes, st(), true, 0), "");
    EXPECT_EQ(calibration::listEntryTip(lanes, st(), false, 0), "");
}

// "ラベルを重ねない" on the canvas: the 34 sizes of both ladders and the samples of a lane each
// stand clear of every other label and every cross, moved ones with a leader; off again, the
// canvas is what it was, pixel for pixel.
TEST_F(PcrGel, LabelsApartOnTheCanvasCoverNoLabelNorCrossAndOffGiveTheCanvasBack)
{
    for (const std::size_t lane : {0, 9}) {
        ladder::DetectWindow* window = detectIn(lane);
        ASSERT_NE(window, nullptr);
        QTest::mouseClick(window->okButton(), Qt::LeftButton);
    }
    form().Toolbar1_ButtonClick("btnAnalyze");
    ladder::DetectWindow* window = detectIn(1);
    ASSERT_NE(window, nullptr);
    QTest::mouseClick(window->okButton(), Qt::LeftButton);
    ASSERT_EQ(st().List5.ListCount(), 34);
    ASSERT_GT(st().List1.ListCount(), 3);
    const toolkit::CanvasImage& canvas = form().Picture1->image();
    const QImage before = canvas.pixels().copy();
    EXPECT_FALSE(canvas.labelsApart());

    form().setLabelsApart(true);
    ASSERT_TRUE(canvas.labelsApart());
    struct Band {
        QPointF at;
        QRectF box;
        bool moved;
    };
    std::vector<Band> bands;
    const auto add = [&](const QStringList& texts, const QStringList& xs, const QStringList& ys, bool marker) {
        for (int i = 0; i < texts.size(); ++i) {
            const QPointF at(xs.at(i).toDouble(), ys.at(i).toDouble());
            QRectF box(at.x() + 1, at.y() - 11, 4 + 6 * texts.at(i).size(), 11);
            const toolkit::CanvasImage::LabelShift* shift = canvas.labelShift(at, marker);
            if (shift)
                box.translate(shift->by);
            bands.push_back({at, box, shift != nullptr});
        }
    };
    add(st().List5.items(), st().List7.items(), st().List6.items(), true);
    add(st().List1.items(), st().List2.items(), st().List3.items(), false);
    const auto overlap = [](const QRectF& a, const QRectF& b) {
        return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() && b.top() < a.bottom();
    };
    int moved = 0;
    for (std::size_t i = 0; i < bands.size(); ++i) {
        moved += bands[i].moved ? 1 : 0;
        EXPECT_TRUE(QRectF(0, 0, canvas.ScaleWidth(), canvas.ScaleHeight()).contains(bands[i].box)) << i;
        for (std::size_t j = 0; j < bands.size(); ++j) {
            if (j != i) {
                EXPECT_FALSE(overlap(bands[i].box, bands[j].box)) << i << " / " << j;
            }
            for (const QRectF& bar : labelplaces::crossBars(bands[j].at))
                EXPECT_FALSE(overlap(bands[i].box, bar)) << "label " << i << " over the cross of " << j;
        }
    }
    EXPECT_GT(moved, 0);
    // A moved marker's label is drawn where it now stands: its box black, its text white.
    for (std::size_t i = 0; i < 34; ++i)
        if (bands[i].moved) {
            const QRect box = bands[i].box.toRect();
            EXPECT_EQ(canvas.pixel(box.left() + 1, box.top() + 1), qRgb(0, 0, 0)) << i;
            break;
        }
    // Undo and redo keep them apart: the canvas repainted from the record is the same.
    const QImage apart = canvas.pixels().copy();
    form().undo();
    form().redo();
    EXPECT_EQ(canvas.pixels(), apart);

    form().setLabelsApart(false);
    EXPECT_EQ(canvas.pixels(), before);
}

// The picture turned, flipped and cropped: after the range is set the user is asked first; each
// step is one edit the history undoes and redoes, the picture analysed is Qt's own transform of
// the file's, and the file is never changed.
TEST_F(PcrGel, ThePictureTurnedFlippedAndCroppedIsAnEditThatUndoes)
{
    const QByteArray fileBytes = [] {
        QFile file(kGel);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    const QImage original = toolkit::LoadPicture(kGel);
    ASSERT_FALSE(original.isNull());
    const auto analysed = [&] { return form().recompute().fullPicture()->image(); };
    const auto shownAs = [](const QImage& image) { return toolkit::FullPicture(image).image(); };
    const QStringList range = st().List8.items();

    // Asked once the range is set; No leaves everything as it was.
    f.ui->clearCalls();
    form().flipPicture(true);
    EXPECT_EQ(f.ui->messages().size(), 1);
    EXPECT_FALSE(st().pictureTransform);
    EXPECT_EQ(st().List8.items(), range);
    EXPECT_EQ(st().flag, kMarkerEntry);

    // Yes: the measurement starts over on the turned picture.
    f.ui->msgBoxAnswers.push_back(toolkit::vbYes);
    form().turnPicture(true);
    EXPECT_EQ(st().pictureTransform, QString("turn=1"));
    EXPECT_EQ(st().flag, kPicturePainted);
    EXPECT_EQ(st().List8.ListCount(), 0);
    const QImage turned = original.transformed(QTransform().rotate(90));
    EXPECT_EQ(analysed(), shownAs(turned));
    EXPECT_EQ(form().Picture1->image().paintedSize(), QSize(form().Picture1->ScaleWidth(), form().Picture1->ScaleHeight()));

    // Before the range, no question: flipped top to bottom, then cropped to the gel.
    f.ui->clearCalls();
    form().flipPicture(false);
    EXPECT_TRUE(f.ui->messages().isEmpty());
    EXPECT_EQ(st().pictureTransform, QString("turn=1;flip=tb"));
    const QImage flipped = turned.mirrored(false, true);
    EXPECT_EQ(analysed(), shownAs(flipped));
    form().cropPictureToGel();
    const std::optional<picturetransform::Transform> cropped = picturetransform::parse(st().pictureTransform.value_or(""));
    ASSERT_TRUE(cropped);
    ASSERT_FALSE(cropped->crop.isEmpty());
    EXPECT_LT(cropped->crop.width() * cropped->crop.height(), flipped.width() * flipped.height());
    EXPECT_EQ(analysed(), shownAs(flipped.copy(cropped->crop)));

    // Undone step by step, and redone; the whole measurement with its range comes back.
    form().undo();
    EXPECT_EQ(st().pictureTransform, QString("turn=1;flip=tb"));
    EXPECT_EQ(analysed(), shownAs(flipped));
    form().undo();
    form().undo();
    EXPECT_FALSE(st().pictureTransform);
    EXPECT_EQ(st().List8.items(), range);
    EXPECT_EQ(st().flag, kMarkerEntry);
    EXPECT_EQ(analysed(), shownAs(original));
    form().redo();
    form().redo();
    EXPECT_EQ(st().pictureTransform, QString("turn=1;flip=tb"));
    EXPECT_EQ(analysed(), shownAs(flipped));

    // Back as the file holds it; the file itself never changed.
    form().showPictureAsFile();
    EXPECT_FALSE(st().pictureTransform);
    EXPECT_EQ(analysed(), shownAs(original));
    QFile file(kGel);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), fileBytes);

    // The gel's slant is offered, small and measured from its lanes.
    const std::optional<double> offered = form().offeredPictureAngle();
    ASSERT_TRUE(offered);
    EXPECT_LT(std::abs(*offered), 10.0);
}

// "縦横比を保つ": the picture at its own proportions from the canvas's top left, the positions
// still canvas pixels; kept with the measurement and taken by the next picture opened; off,
// stretched over the canvas as before.
TEST_F(PcrGel, KeepAspectShowsThePictureAtItsOwnProportions)
{
    const QSize canvasSize(form().Picture1->ScaleWidth(), form().Picture1->ScaleHeight());
    ASSERT_EQ(form().Picture1->image().paintedSize(), canvasSize);
    EXPECT_FALSE(Form1::rememberedKeepAspect());
    f.ui->msgBoxAnswers.push_back(toolkit::vbYes);
    form().setKeepAspect(true);
    EXPECT_TRUE(Form1::rememberedKeepAspect());
    EXPECT_EQ(st().pictureTransform, QString("aspect=keep"));
    const QSize shown = QSize(640, 480).scaled(canvasSize, Qt::KeepAspectRatio);
    EXPECT_EQ(form().Picture1->image().paintedSize(), shown);
    // One scale across and down, and the canvas beyond the picture left blank.
    EXPECT_NEAR(mapping().pictureXPerCanvas(), mapping().pictureYPerCanvas(), 0.01);
    const toolkit::CanvasImage& canvas = form().Picture1->image();
    const QImage stretched = toolkit::StretchPicture(form().recompute().fullPicture()->image(), shown);
    EXPECT_EQ(canvas.pixel(shown.width() / 2, shown.height() / 2), stretched.pixel(shown.width() / 2, shown.height() / 2));
    ASSERT_NE(shown, canvasSize);
    const QPoint beyond = shown.height() < canvasSize.height() ? QPoint(5, canvasSize.height() - 1)
                                                                : QPoint(canvasSize.width() - 1, 5);
    EXPECT_EQ(canvas.pixel(beyond.x(), beyond.y()), qRgb(255, 255, 255));

    // The next picture opened is shown so too.
    ASSERT_EQ(form().openGelPicture(kGel), Form1::PictureOpening::Opened);
    EXPECT_EQ(st().pictureTransform, QString("aspect=keep"));
    EXPECT_EQ(form().Picture1->image().paintedSize(), shown);

    // Off: stretched again, no question before the range is set.
    f.ui->clearCalls();
    form().setKeepAspect(false);
    EXPECT_TRUE(f.ui->messages().isEmpty());
    EXPECT_FALSE(st().pictureTransform);
    EXPECT_FALSE(Form1::rememberedKeepAspect());
    EXPECT_EQ(form().Picture1->image().paintedSize(), canvasSize);
}

// The gel as a figure after the picture was straightened by the slant offered and cropped to the
// gel: the crop's own pixels 1:1, the ladder's scale ticks at its bands' rows, the lanes' numbers,
// the levels in the caption; PDF with the uncropped picture as its second page, SVG and PNG
// beside their uncropped files, and a 16-bit picture kept in 16 bits in TIFF.
TEST_F(PcrGel, TheFigureShowsTheCropsOwnPixelsTheLaneNumbersAndTheLaddersScale)
{
    f.ui->msgBoxAnswers.push_back(toolkit::vbYes);
    f.ui->inputAnswers.push_back(std::nullopt);  // the slant offered
    form().turnPictureByAngle();
    form().cropPictureToGel();
    const picturetransform::Transform transform = picturetransform::of(st().pictureTransform);
    ASSERT_NE(transform.angle, 0);
    ASSERT_FALSE(transform.crop.isEmpty());
    // The range again, then the ladder of the first lane found.
    form().Toolbar1_ButtonClick("btnSetting");
    const double right = form().Picture1->ScaleWidth() - 2;
    const analysis::PixelMapping shown{form().Picture1->image().paintedSize(), form().recompute().fullPicture()->size()};
    for (const double row : {0.15, 0.97}) {
        click(1, shown.toCanvasY(row * shown.picture.height()));
        click(right, shown.toCanvasY(row * shown.picture.height()));
    }
    ASSERT_EQ(st().flag, kMarkerEntry);
    const gellanes::Lanes& lanes = form().recompute().lanes();
    ASSERT_GE(lanes.count(), 10);
    form().Toolbar1_ButtonClick("btnDetect");
    click(lanes.middle(0), shown.toCanvasY(0.5 * shown.picture.height()));
    ladder::DetectWindow* window = form().detectionWindow().window();
    ASSERT_NE(window, nullptr);
    QTest::mouseClick(window->okButton(), Qt::LeftButton);
    ASSERT_GE(st().List5.ListCount(), 10);

    gelfigure::Options options;
    const gelfigure::Figure figure = gelfigure::figureOf(st(), form().recompute().fullPicture(),
                                                         form().Picture1->image().paintedSize(), lanes, options);
    const gelfigure::Layout layout = gelfigure::layOut(figure);
    QTemporaryDir dir;
    const QString png = QDir(dir.path()).filePath("gel.png");
    QString why;
    ASSERT_TRUE(gelfigure::write(figure, png, options, &why)) << why.toStdString();
    const QImage written(png);
    ASSERT_EQ(written.size(), layout.size);
    EXPECT_EQ(written.dotsPerMeterX(), std::lround(300 / 0.0254));
    const toolkit::FullPicture& picture = *form().recompute().fullPicture();
    ASSERT_EQ(layout.picture.size(), picture.size());
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ASSERT_EQ(written.pixel(layout.picture.left() + x, layout.picture.top() + y) & 0xffffff,
                      picture.displayPixel(x, y) & 0xffffff)
                << x << ", " << y;
    // A tick at every ladder band's row, its size beside it; a number above every lane.
    ASSERT_EQ(figure.ladder.size(), std::size_t(st().List5.ListCount()));
    for (std::size_t i = 0; i < figure.ladder.size(); ++i) {
        EXPECT_NEAR(figure.ladder[i].at.y(), shown.toPictureY(st().List6.List(int(i)).toDouble()), 1e-6);
        const int row = layout.picture.top() + static_cast<int>(std::lround(figure.ladder[i].at.y()));
        EXPECT_EQ(qGray(written.pixel(layout.scaleRight - 2, row)) < 128, true) << i;
    }
    EXPECT_EQ(figure.lanes.size(), std::size_t(lanes.count()));
    EXPECT_TRUE(figure.caption.contains(QStringLiteral("レベル"))) << figure.caption.toStdString();
    EXPECT_TRUE(figure.caption.contains(QStringLiteral("切り抜き")));
    // The uncropped picture with the crop marked, as a second file.
    const QImage uncropped(gelfigure::uncroppedPath(png));
    ASSERT_FALSE(uncropped.isNull());
    const int middle = transform.crop.top() + transform.crop.height() / 2;
    ASSERT_GT(transform.crop.left(), 0);
    EXPECT_EQ(uncropped.pixel(transform.crop.left() - 1, middle), qRgb(255, 0, 0));
    EXPECT_EQ(uncropped.pixel(transform.crop.left(), middle) & 0xffffff,
              written.pixel(layout.picture.left(), layout.picture.top() + middle - transform.crop.top()) & 0xffffff);

    // PDF: two pages, the second the uncropped picture; SVG: a document of the figure's size.
    const QString pdf = QDir(dir.path()).filePath("gel.pdf");
    options.format = gelfigure::Format::Pdf;
    ASSERT_TRUE(gelfigure::write(figure, pdf, options, &why)) << why.toStdString();
    QProcess info;
    info.start("pdfinfo", {pdf});
    ASSERT_TRUE(info.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+2")));
    QProcess render;
    render.start("pdftoppm", {"-r", "300", "-f", "1", "-l", "1", "-png", pdf, QDir(dir.path()).filePath("page")});
    ASSERT_TRUE(render.waitForFinished(60000));
    EXPECT_EQ(render.exitCode(), 0);
    const QImage page(QDir(dir.path()).filePath("page-1.png"));
    EXPECT_NEAR(page.width(), layout.size.width(), 2);
    EXPECT_NEAR(page.height(), layout.size.height(), 2);
    const QString svg = QDir(dir.path()).filePath("gel.svg");
    options.format = gelfigure::Format::Svg;
    ASSERT_TRUE(gelfigure::write(figure, svg, options, &why)) << why.toStdString();
    QFile svgFile(svg);
    ASSERT_TRUE(svgFile.open(QIODevice::ReadOnly));
    const QByteArray svgText = svgFile.readAll();
    EXPECT_TRUE(svgText.contains(QStringLiteral("width=\"%1").arg(layout.size.width()).toUtf8())) << svgText.left(400).toStdString();
    EXPECT_TRUE(QFileInfo::exists(gelfigure::uncroppedPath(svg)));
    // Read back by an SVG reader, it is a picture of the figure's size.
    QSvgRenderer reader(svg);
    ASSERT_TRUE(reader.isValid());
    EXPECT_EQ(reader.viewBox(), QRect(QPoint(0, 0), layout.size));

    // The ladder's sizes of this gel crowd at the top: spread apart, none over another, in order.
    std::vector<double> rows;
    for (const gelfigure::Mark& band : figure.ladder)
        rows.push_back(band.at.y());
    const double height = 20;
    const std::vector<double> spread = gelfigure::spreadRows(rows, height, 0, picture.height());
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        EXPECT_GE(spread[i + 1] - spread[i], height - 1e-9) << i;
        EXPECT_LE(std::abs(spread[i] - rows[i]), 20 * height) << i;
    }
}

TEST(GelFigure, LabelRowsStayAtTheirMarksUnlessTheyCrowd)
{
    const struct {
        const char* what;
        std::vector<double> rows, expected;
    } cases[] = {
        {"apart", {10, 40, 70}, {10, 40, 70}},
        {"two close", {10, 14, 70}, {10, 20, 70}},
        {"pushed up from the bottom", {80, 85, 95}, {70, 80, 90}},
        {"in their order whatever the list's", {50, 45}, {55, 45}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(gelfigure::spreadRows(c.rows, 10, 5, 90), c.expected);
    }
}

TEST(GelFigure, ASixteenBitPictureKeepsItsDepthInTiffAndItsSaturatedPixelsAreRed)
{
    QImage deep(40, 30, QImage::Format_Grayscale16);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            reinterpret_cast<quint16*>(deep.scanLine(y))[x] = static_cast<quint16>(x == 5 && y == 5 ? 65535 : 1000 + 37 * x + 911 * y);
    MeasurementState st;
    st.fpath = "/nowhere/deep.tif";
    gelfigure::Options options;
    options.format = gelfigure::Format::Tiff;
    const gelfigure::Figure figure =
        gelfigure::figureOf(st, std::make_shared<const toolkit::FullPicture>(deep), QSize(40, 30), {}, options);
    const gelfigure::Layout layout = gelfigure::layOut(figure);
    QTemporaryDir dir;
    const QString tiff = QDir(dir.path()).filePath("deep.tif");
    QString why;
    ASSERT_TRUE(gelfigure::write(figure, tiff, options, &why)) << why.toStdString();
    const QImage read(tiff);
    ASSERT_FALSE(read.isNull());
    EXPECT_GE(read.depth(), 48) << read.format();
    const QImage wide = read.convertToFormat(QImage::Format_RGBX64);
    for (const QPoint p : {QPoint(0, 0), QPoint(39, 29), QPoint(17, 11), QPoint(5, 5)}) {
        const QRgba64 pixel = reinterpret_cast<const QRgba64*>(wide.constScanLine(layout.picture.top() + p.y()))[layout.picture.left() + p.x()];
        EXPECT_EQ(pixel.red(), reinterpret_cast<const quint16*>(deep.constScanLine(p.y()))[p.x()]) << p.x() << ", " << p.y();
    }
    EXPECT_TRUE(figure.caption.contains(QStringLiteral("16 ビット")));
    // Asked for, the saturated pixel is red.
    options.saturated = true;
    const QImage red = gelfigure::raster(gelfigure::figureOf(st, std::make_shared<const toolkit::FullPicture>(deep),
                                                             QSize(40, 30), {}, options),
                                         options);
    EXPECT_EQ(red.pixelColor(layout.picture.left() + 5, layout.picture.top() + 5), QColor(255, 0, 0));
    EXPECT_NE(red.pixelColor(layout.picture.left() + 6, layout.picture.top() + 5), QColor(255, 0, 0));
}

// A drag crops the picture to the rectangle dragged, another along the wells turns it level; Esc
// gives an armed drag up, and the canvas's clicks are the measurement's again.
TEST_F(PcrGel, ADragCropsThePictureAndADragAlongTheWellsTurnsItLevel)
{
    f.ui->msgBoxAnswers.push_back(toolkit::vbYes);
    form().armPictureDrag(true);
    form().Picture1_MouseDown(1, 0, 20, 30);
    form().Picture1_MouseMove(1, 0, 120, 90);
    EXPECT_EQ(form().Picture1->image().guides().size(), 1u);
    form().Picture1_MouseUp(1, 0, 200, 150);
    EXPECT_TRUE(form().Picture1->image().guides().empty());
    const picturetransform::Transform cropped = picturetransform::of(st().pictureTransform);
    const QPoint from(static_cast<int>(std::lround(mapping().toPictureX(20))), static_cast<int>(std::lround(mapping().toPictureY(30))));
    const QPoint to(static_cast<int>(std::lround(mapping().toPictureX(200))), static_cast<int>(std::lround(mapping().toPictureY(150))));
    EXPECT_EQ(cropped.crop, QRect(from, to));
    EXPECT_EQ(st().flag, kPicturePainted);

    // Along wells that fall 5 rows over 100 columns to the right: turned back by atan(0.05).
    form().showPictureAsFile();
    form().armPictureDrag(false);
    const analysis::PixelMapping now{form().Picture1->image().paintedSize(), QSize(640, 480)};
    form().Picture1_MouseDown(1, 0, float(now.toCanvasX(100)), float(now.toCanvasY(200)));
    form().Picture1_MouseUp(1, 0, float(now.toCanvasX(300)), float(now.toCanvasY(210)));
    EXPECT_NEAR(picturetransform::of(st().pictureTransform).angle, -std::atan(0.05) * 180 / M_PI, 0.15);

    // Esc: an armed drag is given up, and a drag then changes nothing.
    const std::optional<QString> before = st().pictureTransform;
    form().armPictureDrag(true);
    form().action("cancelRangeEntry")->trigger();
    form().Picture1_MouseDown(1, 0, 20, 30);
    form().Picture1_MouseUp(1, 0, 200, 150);
    EXPECT_EQ(st().pictureTransform, before);
}
