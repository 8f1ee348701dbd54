// The calibration model chosen last, kept in the user's settings.
#include "calibration/modelchoice.h"

#include <QSettings>

namespace calibration {

namespace {
const QString kModelSetting = QStringLiteral("calibration/model");
}  // namespace

Model rememberedModel()
{
    const QString key = QSettings().value(kModelSetting).toString();
    return modelFromKey(key).value_or(Model::Line);
}

void rememberModel(Model model) { QSettings().setValue(kModelSetting, modelKey(model)); }

}  // namespace calibration
