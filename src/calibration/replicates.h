// Replicate blots combined: the lanes of several measurements taken together by their group (or,
// for a lane without a group, by its name), per group the mean fold change, SD, n and CV, and
// between two groups Welch's t-test. Each blot's fold changes are against its own control group,
// so that blots of different exposure combine.
#pragma once

#include "calibration/loadingcontrol.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace calibration {

// One blot's lanes, from the data file named.
struct Replicate {
    QString file;
    LoadingTable table;
};

struct ReplicateGroup {
    GroupFigures figures;
    std::vector<double> values;  // the fold changes it was made of, in the files' order
    int clipped = 0;             // lanes left out as clipped (or, where all were, taken and counted)
};

struct WelchTest {
    QString first, second;  // the groups compared
    double t = 0;
    double df = 0;          // Welch-Satterthwaite degrees of freedom
    double p = 1;           // two-sided
};

struct ReplicateTable {
    std::vector<ReplicateGroup> groups;  // in the order they first appear, lanes left to right, files in order
    std::vector<WelchTest> tests;        // each other group against the first (the control group)
    QStringList notices;
};

// The key a lane is combined by: its group, else its name; empty for a lane with neither.
QString replicateKey(const LoadingLane& lane);

ReplicateTable combineReplicates(const std::vector<Replicate>& replicates);

// Welch's unequal-variances t-test of two samples; none with fewer than two values in either or
// no spread in both.
std::optional<WelchTest> welchTest(const std::vector<double>& a, const std::vector<double>& b);

// The table as tab-separated text: "group n mean sd cv_percent clipped" then, after an empty
// line, "group_a group_b t df p". Numbers with a period.
QStringList replicateTableLines(const ReplicateTable& table);

}  // namespace calibration
