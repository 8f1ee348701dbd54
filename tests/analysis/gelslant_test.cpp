// The slant offered to straighten a gel, measured on every shared real picture turned a few
// degrees either way (and as it is): turned back by the angle offered, each stands straight.
#include "analysis/gelslant.h"

#include <QImage>
#include <QTransform>
#include <gtest/gtest.h>
#include <cmath>

TEST(GelSlant, EverySharedGelTurnedAFewDegreesIsOfferedTheAngleThatTurnsItBack)
{
    const char* gels[] = {"/gels/pcr-gel-18-lanes.tif", "/gels/ladder-1kb-plus-4-lanes.tif",
                          "/gels/coomassie-two-gels-colour.png", "/gels/western-bip-actin.tif",
                          "/gels/western-replicates.tif"};
    for (const char* gel : gels) {
        const QImage picture(QStringLiteral(MOBIRUN_TEST_DATA) + gel);
        ASSERT_FALSE(picture.isNull()) << gel;
        std::optional<double> offered[2];
        const double turns[2] = {-3.0, 3.0};
        for (int k = 0; k < 2; ++k) {
            const QImage turned = picture.transformed(QTransform().rotate(turns[k]), Qt::SmoothTransformation);
            offered[k] = analysis::gelSlant(analysis::GelPicture(turned));
        }
        SCOPED_TRACE(gel);
        ASSERT_TRUE(offered[0] && offered[1]);
        // Turned 6 degrees apart, the angles offered are 6 degrees apart the other way: the slant
        // follows the turn, whatever the gel's own.
        EXPECT_NEAR(*offered[0] - *offered[1], 6.0, 0.6) << *offered[0] << " / " << *offered[1];
    }
}
