// Where the program keeps its data folder and finds its help text, run from its build
// folder or installed.
#pragma once

#include <QString>

namespace apppaths {

// The data folder's name, the same in every place it can live.
inline const QString kDataFolder = QStringLiteral("MOBIRUN_DATA");

// Whether `parent` holds the data folder, under its exact name and writable by the user,
// or it can be created there now (and is). False, with the reason, when `parent` cannot
// take it: a folder the user may not write to, a path that cannot exist, a file of that name.
bool holdsDataFolder(const QString& parent, QString* error = nullptr);

struct DataFolder {
    QString path;   // ends in "/"; the last place tried when none could take it
    bool ready;     // the folder is there
    QString error;  // why not, when it is not
};

// The data folder: beside the executable when it can be there, otherwise under the user's
// own data location (an installed program's folder belongs to the system), made when
// missing.
DataFolder chooseDataFolder(const QString& appDir, const QString& userDataDir);

// help.txt beside the executable, as in a build folder, or else where an install puts it
// relative to the executable (<prefix>/bin/../share/mobirun/help.txt). When neither exists,
// the path beside the executable.
QString helpFile(const QString& appDir);

}  // namespace apppaths
