// The recovered measurements: an unsaved measurement that is replaced or left behind is
// written, with its picture copy, into a folder of its own first.
#pragma once

#include <QDateTime>
#include <QString>

class MeasurementDocument;
struct MeasurementState;

namespace recovery {

// How many recovered measurements are kept; older ones go.
constexpr int kKept = 20;

// Writes the measurement as a data file named by the time ("20261215-231502.mrd", with
// "-2" and so on when that name is taken) with its picture copy into the folder, which
// is created when missing, then removes all but the newest kKept. The path written, or
// an empty text when it could not be written.
QString keep(const MeasurementState& st, const QString& comment, const QString& folder,
             const QDateTime& now);

// The folder the measurements are recovered into: "recovered/" in the data folder.
QString folder(const MeasurementState& st);

// Whether the measurement holds work not saved: an edit since it was saved or opened, or a
// comment typed in the box and not yet taken.
bool hasUnsavedWork(const MeasurementDocument& document, const QString& typedComment);

// A measurement on a picture changed since it was saved (or opened) and holding anything (a
// list entry or the comment typed): the work that would be lost.
bool worthKeeping(const MeasurementDocument& document, const QString& typedComment);

// A measurement on a picture changed since it was saved (or opened) and holding anything
// (a list entry or the comment typed) is kept in the recovered folder, silently: the user
// replaced it on purpose, and the copy is only a safety net.
void keepUnsavedWork(const MeasurementDocument& document, const QString& typedComment, const QDateTime& now);

}  // namespace recovery
