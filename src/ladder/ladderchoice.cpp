// The chosen ladder, its folders and the mass it offers.
#include "ladder/ladderchoice.h"

#include "toolkit/apppaths.h"
#include "toolkit/numbertext.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace ladder {

namespace {
const QString kChosenSetting = QStringLiteral("ladder/chosen");
}  // namespace

LadderFolders ladderFolders(const QString& appDir, const QString& dataFolder)
{
    const QString shipped = QFileInfo(apppaths::helpFile(appDir)).dir().filePath(QStringLiteral("ladders"));
    const QString user = dataFolder.isEmpty() ? QString() : QDir(dataFolder).filePath(QStringLiteral("ladders"));
    return {shipped, user};
}

QString chosenLadderName() { return QSettings().value(kChosenSetting).toString(); }

void rememberChosenLadder(const QString& name)
{
    if (name.isEmpty())
        QSettings().remove(kChosenSetting);
    else
        QSettings().setValue(kChosenSetting, name);
}

std::optional<Ladder> ladderNamed(const LadderLibrary& library, const QString& name)
{
    if (name.isEmpty())
        return std::nullopt;
    for (const Ladder& candidate : library.ladders)
        if (candidate.name == name)
            return candidate;
    return std::nullopt;
}

QString offeredMass(const Ladder& ladder, const QList<PlacedMarker>& markersInLane, double clickY)
{
    const QString text = offeredSize(ladder, markersInLane, clickY);
    for (const LadderBand& band : ladder.bands)
        if (band.text == text)
            return numbertext::doubleText(band.size);
    return {};
}

}  // namespace ladder
