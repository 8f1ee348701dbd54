// Replicate blots combined for the command line.
#include "output/replicatetables.h"

#include "calibration/quantities.h"

namespace resulttables {

// Turns each readable data file into one replicate, the file's name with its loading table, and
// combines them all at the end. A file that cannot be read is left out and the rest still count.
calibration::Replicate replicateOf(const QString& file, const Measurement& measurement)
{
    const calibration::QuantityTable quantities = quantitiesOf(measurement);
    return {file, calibration::computeLoading(quantities, measurement.state, measurement.picture.get(), &measurement.lanes)};
}

calibration::ReplicateTable replicateTable(const QStringList& files, const PaintedSize& paintedSize,
                                           QStringList* failed)
{
    std::vector<calibration::Replicate> replicates;
    for (const QString& file : files) {
        QString why;
        const std::unique_ptr<Measurement> measurement = readMeasurement(file, paintedSize, &why);
        if (!measurement) {
            // The caller may pass null to ignore failures. One arg call fills both places, so a
            // "%2" in a file name stays as it is.
            if (failed)
                *failed << QStringLiteral("%1: %2").arg(file, why);
            continue;
        }
        replicates.push_back(replicateOf(file, *measurement));
    }
    return calibration::combineReplicates(replicates);
}

}  // namespace resulttables
