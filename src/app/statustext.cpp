// The texts of the main window's status line.
#include "app/statustext.h"

#include "canvas/detection.h"
#include "canvas/laneediting.h"

#include "calibration/laddermasses.h"
#include "calibration/modelmasses.h"
#include "calibration/models.h"
#include "measurement/markerfile.h"
#include "measurement/measurementstate.h"

#include <QStringList>

namespace statustext {

namespace {
// Composes the status line from the measurement state and returns it as a string, changing nothing
// on screen itself. windowLine picks the most urgent text: a notice, then lane mode, then armed
// detection, and otherwise line(). line() joins the mode's prompt with the calibration summary,
// and the summary's own parts are joined with this separator. Empty results mean there is nothing
// to say, and the callers drop them.
const QString kPartSeparator = QStringLiteral(" · ");
}  // namespace

QString modeText(const MeasurementState& st, const MarkerFile& markerFile)
{
    switch (st.flag) {
    case kNoPicture: return QStringLiteral("Open で画像を開いてください");
    case kPicturePainted: return QStringLiteral("Setting で泳動範囲を設定してください");
    case kStartLine: return QStringLiteral("泳動開始線の両端をクリックしてください");
    case kEndLine: return QStringLiteral("泳動終了線の両端をクリックしてください");
    case kMarkerEntry: {
        const QString text = QStringLiteral("マーカーのバンドをクリックしてください");
        // Markers added from the settings window are offered nothing, as the click does.
        const QString next = st.flag2 == 1 ? QString() : markerFile.peekDefault(st);
        return next.isEmpty() ? text : text + QStringLiteral("（次の分子量: %1）").arg(next);
    }
    case kSamplePicking: return QStringLiteral("サンプルのバンドをクリックしてください");
    default: return {};
    }
}

QString calibrationText(const MeasurementState& st, const gellanes::Lanes& lanes)
{
    const int count = st.List5.ListCount();
    if (count == 0)
        return {};
    const calibration::ModelUse use = calibration::modelUse(st);
    QStringList parts{calibration::modelName(use.used), QStringLiteral("マーカー %1").arg(count)};
    // Over every marker only: a marker without Rf or mass leaves the figure out.
    if (use.markers.size() == static_cast<std::size_t>(count)) {
        // One decimal is kept, so 4.26 shows as 4.3. The second percent sign in the text has no
        // digit after it, so arg() leaves it alone.
        if (const auto summary = calibration::leaveOneOutSummary(use.used, use.markers))
            parts << QStringLiteral("LOO 平均 %1 %").arg(QString::number(summary->meanPercent, 'f', 1));
    }
    if (use.why)
        parts << *use.why;
    // Within each ladder, among the markers the models see (List5's first ones).
    for (const calibration::OrderBreak& pair : calibration::markerOrderBreaks(st, lanes)) {
        // The pair's indices are checked against the markers the models use before they serve as
        // rows of List5. With three such markers, a pair naming index 3 is passed over.
        if (pair.upper >= use.markers.size() || pair.lower >= use.markers.size())
            continue;
        // Both labels go into one arg() call, which fills the places together. A label that itself
        // contains %2 is therefore not taken for a placeholder.
        parts << QStringLiteral("マーカーの順序: %1 が %2 より上にあります")
                     .arg(st.List5.List(static_cast<int>(pair.upper)),
                          st.List5.List(static_cast<int>(pair.lower)));
    }
    return parts.join(kPartSeparator);
}

QString line(const MeasurementState& st, const MarkerFile& markerFile, const QString& ladderName,
             const gellanes::Lanes& lanes)
{
    QString mode = modeText(st, markerFile);
    // The ladder's name replaces the whole prompt, including any mass modeText has just added. In
    // other modes a name passed in has no effect.
    if (st.flag == kMarkerEntry && !ladderName.isEmpty())
        mode = QStringLiteral("マーカーのバンドをクリックしてください（ラダー: %1）").arg(ladderName);
    QStringList parts;
    for (const QString& part : {mode, calibrationText(st, lanes)}) {
        // Skipping empty parts keeps the two spaces from standing alone at either end, for
        // instance while there are no markers.
        if (!part.isEmpty())
            parts << part;
    }
    return parts.join(QStringLiteral("  "));
}

// Both pointers may be null, and the steps that need them are then passed over. The order of the
// tests is the priority: an armed detection hides the calibration text even at marker entry,
// because line() is not reached.
QString windowLine(const QString& notice, const canvas::LaneEditing* lanes, const canvas::Detection* detection,
                   const MeasurementState& st, const MarkerFile& markerFile, const gellanes::Lanes& gelLanes)
{
    if (!notice.isEmpty())
        return notice;
    if (lanes && lanes->on())
        return canvas::LaneEditing::kPrompt;
    if (detection && detection->armed())
        return (QStringList{canvas::Detection::kArmedText} + detection->libraryMessages()).join(QStringLiteral("　"));
    QString ladderName;
    // The chosen ladder is asked for only at marker entry, so at sample picking line() gets an
    // empty name.
    if (detection && st.flag == kMarkerEntry) {
        if (const std::optional<ladder::Ladder> chosen = detection->chosenLadder())
            ladderName = chosen->name;
    }
    return line(st, markerFile, ladderName, gelLanes);
}

}  // namespace statustext
