// The markers whose size band detection proposed with doubt ("？") and the user accepted as
// they were: kept with the measurement ("x:y;x:y;..." of the markers' List7 and List6 texts)
// until the user confirms or changes the size in the marker's mass edit, or deletes it.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

struct MeasurementState;

namespace doubtfulmarkers {

// The text of the marker at canvas (x, y) as the lists write it.
QString key(const QString& x, const QString& y);
// The markers a text names; none for no text. nullopt: the text is no list of markers.
std::optional<QStringList> parse(const QString& text);
// The text of the keys, none for no key.
std::optional<QString> text(const QStringList& keys);

// Whether the marker at index (List5 to List7) is doubtful.
bool isDoubtful(const MeasurementState& st, int marker);
// The doubtful markers' text with the marker at index left out (confirmed, changed or deleted).
std::optional<QString> without(const MeasurementState& st, int marker);

}  // namespace doubtfulmarkers
