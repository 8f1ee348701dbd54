// The ladder the user works with: where the ladders are kept, the one chosen (remembered
// across starts by name) and the mass the marker prompt offers from it.
#pragma once

#include "ladder/ladder.h"

#include <QString>
#include <optional>

namespace ladder {

// The folders of the library: the shipped ladders beside the help text, the user's own in
// the data folder.
struct LadderFolders {
    QString shipped;
    QString user;
};
// appDir: the program's folder; dataFolder: the data folder (MeasurementState::datapath).
LadderFolders ladderFolders(const QString& appDir, const QString& dataFolder);

// The name of the ladder chosen last; empty for none.
QString chosenLadderName();
void rememberChosenLadder(const QString& name);

// The ladder of the library with that name; none for an empty name or one no longer there.
std::optional<Ladder> ladderNamed(const LadderLibrary& library, const QString& name);

// The mass the marker prompt offers: the size offeredSize gives, written as the program
// writes masses (a doublet as the mean it is fitted at); empty when it offers none.
QString offeredMass(const Ladder& ladder, const QList<PlacedMarker>& markersInLane, double clickY);

}  // namespace ladder
