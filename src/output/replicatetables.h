// The command line's table of replicate blots: `mobirun --groups FILE.mrd...`, the groups' mean
// fold change, SD, n and CV over the data files, and Welch's t-test of each group against the
// first, as the window "比較" shows them.
#pragma once

#include "calibration/replicates.h"
#include "output/resulttables.h"

#include <QString>
#include <QStringList>

namespace resulttables {

// One blot's lanes from a measurement read: its quantities, then its target ÷ loading control.
calibration::Replicate replicateOf(const QString& file, const Measurement& measurement);

// The table of the data files; *failed, the files that could not be read, each with why.
calibration::ReplicateTable replicateTable(const QStringList& files, const PaintedSize& paintedSize,
                                           QStringList* failed);

}  // namespace resulttables
