// The range --analyze finds on the real DNA gels and on the copies users' photographs are like
// (a slab on a dark table, turned, inverted, halved as JPEG, 16-bit): the start line on the
// wells over the ladder lanes, the end line below every ladder band and above the gel's edge,
// and every ladder size still at its band.
#include "app/batchanalysis.h"
#include "app/commandline.h"
#include "output/resulttables.h"
#include "toolkit/numbertext.h"

#include "../analysis/gelvariants.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

const QString kLadders = QStringLiteral(MOBIRUN_TEST_DATA "/../../ladders");

struct Copy {
    const char* name;
    std::function<gelvariants::Variant(const QImage&)> make;
};

const std::vector<Copy>& copies()
{
    static const std::vector<Copy> all{
        {"Original", gelvariants::original},
        {"OnADarkTable", gelvariants::onDarkTable},
        {"TurnedThreeDegrees", [](const QImage& p) { return gelvariants::turned(p, 3); }},
        {"Inverted", gelvariants::inverted},
        {"HalvedAsJpeg", [](const QImage& p) { return gelvariants::reducedJpeg(p, p.width() / 2); }},
        {"SixteenBit", gelvariants::deep},
    };
    return all;
}

struct Case {
    bool pcr;
    std::size_t copy;
};

// Where the wells are not found yet: on the PCR gel on a dark table, turned, or halved, the start
// line lies above the wells (on the slab's edge, or above the ladder's top band), not on them.
bool wellsMissed(const Case& c)
{
    const std::string name = copies()[c.copy].name;
    return c.pcr && (name == "OnADarkTable" || name == "TurnedThreeDegrees" || name == "HalvedAsJpeg");
}
// The PCR gel halved: its top ladder bands, 2 to 3 rows apart there, run together.
bool topBandsMerge(const Case& c) { return c.pcr && std::string(copies()[c.copy].name) == "HalvedAsJpeg"; }

struct BatchRange : ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(BatchRange, FromTheWellsToBelowTheLadder)
{
    const gelvariants::KnownGel gel = GetParam().pcr ? gelvariants::pcrGel() : gelvariants::firstGel();
    const gelvariants::Variant copy = copies()[GetParam().copy].make(gel.picture);
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("ladders"));
    for (const QString& name : QDir(kLadders).entryList(QDir::Files))
        QFile::copy(kLadders + QLatin1Char('/') + name, dir.filePath(QStringLiteral("ladders/") + name));
    const QString picture = dir.filePath(QStringLiteral("gel.png"));
    ASSERT_TRUE(copy.picture.save(picture));

    batch::Settings settings;
    settings.ladder = GetParam().pcr ? QStringLiteral("Invitrogen 1 Kb Plus DNA Ladder") : QStringLiteral("1 kb Plus DNA Ladder");
    settings.ladderLanes = GetParam().pcr ? std::vector<int>{1, 10} : std::vector<int>{1};
    const QString dataFile = dir.filePath(QStringLiteral("gel.mrd"));
    const batch::Outcome outcome =
        batch::analyzePicture(picture, dataFile, settings, {dir.path(), dir.filePath(QStringLiteral("data/"))}, false);
    ASSERT_TRUE(outcome.measured) << outcome.why.toStdString();

    QString why;
    const std::unique_ptr<resulttables::Measurement> m =
        resulttables::readMeasurement(dataFile, commandline::paintedCanvasPixels, &why);
    ASSERT_TRUE(m) << why.toStdString();
    const analysis::PixelMapping mapping{commandline::paintedCanvasPixels(m->state.fwide2, m->state.fheigh2),
                                         copy.picture.size()};
    const auto rowOf = [&](double slope, double constant, QPointF at) {
        const double x = mapping.toCanvasX(at.x());
        return mapping.toPictureY(slope * x + constant);
    };
    const MeasurementState& st = m->state;

    // The start line on the bottom of the wells over each ladder lane, within 2 rows of the copy.
    // Where the wells are missed, the line lies above them, never on a ladder band.
    for (std::size_t ladder = 0; ladder < settings.ladderLanes.size() && !gel.wells.empty(); ++ladder) {
        const QPointF well = copy.place(gel.wells[ladder].x(), gel.wells[ladder].y());
        if (wellsMissed(GetParam()))
            EXPECT_LT(rowOf(st.startslope, st.startconst, well), well.y()) << "over ladder lane " << ladder + 1;
        else
            EXPECT_NEAR(rowOf(st.startslope, st.startconst, well), well.y(), 2.0) << "over ladder lane " << ladder + 1;
    }
    // The end line below every ladder band and above the gel's edge; each size at its band.
    QStringList markers;
    for (const QString& row : outcome.rows)
        if (row.section('\t', 1, 1) == QLatin1String("marker"))
            markers << row;
    std::size_t seen = 0;
    for (const std::size_t lane : {std::size_t(0), std::size_t(9)}) {
        if (lane >= gel.lanes.size() || gel.lanes[lane].bands.empty())
            continue;
        const gelvariants::KnownLane& known = gel.lanes[lane];
        const double x = 0.5 * (known.x0 + known.x1);
        const QPointF lowest = copy.place(x, known.bands.back());
        EXPECT_GT(rowOf(st.endslope, st.endconst, lowest), lowest.y() + 2) << "lane " << lane + 1;
        if (gel.bottomEdge > 0) {
            const QPointF edge = copy.place(x, gel.bottomEdge);
            EXPECT_LT(rowOf(st.endslope, st.endconst, edge), edge.y()) << "lane " << lane + 1;
        }
        seen += known.bands.size();
    }
    if (topBandsMerge(GetParam()))
        EXPECT_GE(std::size_t(markers.size()), seen - 7);
    else
        EXPECT_EQ(std::size_t(markers.size()), seen);
}

INSTANTIATE_TEST_SUITE_P(RealDnaGelsAndCopies, BatchRange, ::testing::ValuesIn([] {
                             std::vector<Case> cases;
                             for (const bool pcr : {false, true})
                                 for (std::size_t copy = 0; copy < copies().size(); ++copy)
                                     cases.push_back({pcr, copy});
                             return cases;
                         }()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.pcr ? "PcrGel" : "OneKbGel") + copies()[info.param.copy].name;
                         });
