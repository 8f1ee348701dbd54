// The data folder at start-up: where the marker file and the data files live by default.
#pragma once

#include <QString>

class MeasurementDocument;
namespace toolkit { class Interaction; }

namespace datafile {

// The data folder beside the executable as long as it can be there (an installed program
// keeps it in the user's own data location instead, without a word), with the marker file in
// it; the user is told when either cannot be made, and measures all the same.
void prepareDataFolder(MeasurementDocument& document, toolkit::Interaction& ui, const QString& appDir,
                       const QString& userDataDir);

}  // namespace datafile
