// The calibration model a new measurement starts with: the one chosen last, kept in the
// user's settings.
#pragma once

#include "calibration/models.h"

namespace calibration {

Model rememberedModel();
void rememberModel(Model model);

}  // namespace calibration
