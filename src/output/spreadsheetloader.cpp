// Finds the LibreOffice module beside the executable, or where it is installed.
#include "output/spreadsheet.h"

#include <QDir>
#include <QLibrary>

#ifndef MOBIRUN_CALC_MODULE_DIR
#define MOBIRUN_CALC_MODULE_DIR "../lib/mobirun"
#endif

namespace spreadsheet {

std::unique_ptr<Automation> systemSpreadsheet(const QString& appDir)
{
    const QDir app(appDir);
    for (const QString& folder : {app.absolutePath(), app.absoluteFilePath(QStringLiteral(MOBIRUN_CALC_MODULE_DIR))}) {
        // Not unloaded: the office's objects come from it for as long as the program runs.
        QLibrary module(QDir(folder).filePath(QStringLiteral("mobirun-calc.so")));
        if (!module.load())
            continue;
        using Create = Automation* (*)();
        if (const auto create = reinterpret_cast<Create>(module.resolve("mobirun_calc_automation")))
            return std::unique_ptr<Automation>(create());
    }
    return std::make_unique<NoSpreadsheet>();
}

}  // namespace spreadsheet
