// Qt's own Japanese texts for the standard dialogs and buttons.
#pragma once

#include <QString>

class QCoreApplication;

namespace toolkit {

// Installs Qt's Japanese translations (qtbase_ja) from the folder Qt keeps them in, or
// from the folder given, so that file dialogs and message box buttons read as the rest
// of the program. False when they are not installed; the program runs on without them.
bool installQtTranslations(QCoreApplication& app, const QString& folder = QString());

}  // namespace toolkit
