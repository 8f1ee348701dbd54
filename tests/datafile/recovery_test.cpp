// The recovered measurements: what is kept, under which names, and how many.
#include "datafile/recovery.h"

#include "datafile/datafileformat.h"
#include "measurement/measurementstate.h"
#include "support/testfiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Recovery, NamedByTimeWithItsCopyAndTheNewestTwentyKept)
{
    QTemporaryDir dir;
    MeasurementState st;
    st.fpath = savePicture(quadrantPicture(16, 12), dir.path(), "gel.bmp", "BMP");
    st.List5.setItems({"100", "25"});
    const QString folder = dir.filePath("MOBIRUN_DATA/recovered");
    const QDateTime start(QDate(2026, 12, 15), QTime(23, 15, 2));

    const QString first = recovery::keep(st, "lane 3", folder, start);
    EXPECT_EQ(first, folder + "/20261215-231502.mrd");
    EXPECT_EQ(readBytes(first), datafile::dataFileBytes(st, folder + "/20261215-231502.gim", "lane 3"));
    EXPECT_EQ(readBytes(folder + "/20261215-231502.gim"), readBytes(st.fpath));
    // A second one in the same second takes the next free name.
    EXPECT_EQ(recovery::keep(st, "lane 3", folder, start), folder + "/20261215-231502-2.mrd");

    for (int minute = 1; minute <= 20; ++minute)
        ASSERT_FALSE(recovery::keep(st, "", folder, start.addSecs(60 * minute)).isEmpty());
    const QStringList left = QDir(folder).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(left.size(), 40);
    EXPECT_EQ(left.first(), "20261215-231602.gim");  // the two of 23:15:02 are gone
    EXPECT_EQ(left.last(), "20261215-233502.mrd");
}
