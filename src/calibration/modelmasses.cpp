// The sample masses of the calibration model chosen for the measurement.
#include "calibration/modelmasses.h"

#include "calibration/markermass.h"
#include "measurement/measurementstate.h"

#include <utility>
#include "toolkit/numbertext.h"

namespace calibration {

// The result starts with the line as the model used, and only the last step replaces it; every
// earlier return therefore means the straight line.
ModelUse modelUse(const MeasurementState& state)
{
    ModelUse use;
    // The cast is unchecked, so state.model has to follow the order of the Model enum, from 0 for
    // Line to 3 for Southern.
    use.chosen = static_cast<Model>(state.model);
    const QStringList& masses = state.List5.items();
    const QStringList& rfs = state.List10.items();
    // Lists of different length cannot be paired, so the loop does not run at all; otherwise it
    // stops at the first marker without an Rf or a positive mass.
    bool readable = masses.size() == rfs.size();
    for (qsizetype i = 0; readable && i < masses.size(); ++i) {
        const std::optional<double> mass = markermass::massValue(masses.at(i));
        const std::optional<double> rf = numbertext::toDouble(rfs.at(i));
        readable = mass && *mass > 0 && rf;
        if (readable)
            use.markers.push_back(MarkerPoint{*rf, *mass});
    }
    // The line returns before the readability test: it is no fallback here, so why stays empty,
    // and markers may end before the first unreadable one.
    if (use.chosen == Model::Line)
        return use;
    if (!readable) {
        use.why = QStringLiteral("Rf か分子量のないマーカーがあるため、直線で計算しています");
        // Drops the markers gathered before the unreadable one, so no caller takes a part for the
        // whole ladder.
        use.markers.clear();
        return use;
    }
    if (const std::optional<QString> why = modelUnusable(use.chosen, use.markers)) {
        use.why = *why + QStringLiteral("。直線で計算しています");
        return use;
    }
    use.used = use.chosen;
    return use;
}

QStringList sampleMassTexts(QStringList masses, SampleMasses& samples,
                            const std::function<std::optional<ModelMass>(const SampleMass&)>& massOf)
{
    // Samples and texts are paired by index up to the shorter list. A sample without an Rf keeps
    // its text, and massOf is called only where rf has a value, which lets callers dereference it.
    for (std::size_t j = 0; j < samples.samples.size() && j < static_cast<std::size_t>(masses.size()); ++j) {
        SampleMass& sample = samples.samples[j];
        if (!sample.rf)
            continue;
        const std::optional<ModelMass> mass = massOf(sample);
        const std::optional<QString> text = mass ? massText(mass->mass) : std::nullopt;
        sample.massText = text.value_or(kNotComputedText);
        masses[static_cast<qsizetype>(j)] = sample.massText;
    }
    return masses;
}

void listSampleMasses(MeasurementState& state, SampleMasses& samples,
                      const std::function<std::optional<ModelMass>(const SampleMass&)>& massOf)
{
    state.List1.setItems(sampleMassTexts(state.List1.items(), samples, massOf));
}

ModelUse applyModel(const MeasurementState& state, SampleMasses& samples, QStringList& masses)
{
    const ModelUse use = modelUse(state);
    if (use.used == Model::Line)
        return use;
    // Built once and evaluated for each sample; modelUse() has already found the markers usable
    // for this model.
    const ModelCurve curve(use.used, use.markers);
    masses = sampleMassTexts(masses, samples, [&](const SampleMass& sample) { return curve.at(*sample.rf); });
    return use;
}

ModelUse applyModel(MeasurementState& state, SampleMasses& samples)
{
    QStringList masses = state.List1.items();
    const ModelUse use = applyModel(std::as_const(state), samples, masses);
    // With the line in use, List1 is not written, so the masses listed before stand.
    if (use.used != Model::Line)
        state.List1.setItems(masses);
    return use;
}

}  // namespace calibration
