// The sample masses of the calibration model chosen for the measurement: which model gives
// them, or why the straight line does instead, and List1 rewritten with them.
#pragma once

#include "calibration/bandmass.h"
#include "calibration/models.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

struct MeasurementState;

namespace calibration {

struct ModelUse {
    Model chosen = Model::Line;
    Model used = Model::Line;          // the line where the chosen model cannot be used
    std::optional<QString> why;        // why not, in one line
    std::vector<MarkerPoint> markers;  // the markers as the models see them, in List5 order
};

// The markers of the measurement as model points: Rf from List10, mass from List5; why not
// when a marker has no Rf or no positive mass.
ModelUse modelUse(const MeasurementState& state);

// Every sample with an Rf gets the mass massOf gives it, cut to hundredths, in List1 and in
// its label text (the "not computed" text where none).
void listSampleMasses(MeasurementState& state, SampleMasses& samples,
                      const std::function<std::optional<ModelMass>(const SampleMass&)>& massOf);

// The List1 texts `masses` with the mass massOf gives every sample with an Rf, as
// listSampleMasses lists them.
QStringList sampleMassTexts(QStringList masses, SampleMasses& samples,
                            const std::function<std::optional<ModelMass>(const SampleMass&)>& massOf);

// After the line's masses were listed: the chosen model's masses, cut to hundredths, in
// List1 and in the samples' label texts, where the model can be used.
ModelUse applyModel(MeasurementState& state, SampleMasses& samples);
// The same into `masses` (the List1 texts), the state left as it is.
ModelUse applyModel(const MeasurementState& state, SampleMasses& samples, QStringList& masses);

}  // namespace calibration
