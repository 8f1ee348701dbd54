/*
 * Remembers in QSettings which instruction boxes are turned off, and settles the path for a save.
 * instruct() looks the key up before showing its box and adds it only when the box returns true,
 * so removing the stored list brings every box back. chooseSavePath() alternates between
 * showSave() and msgBox() until a path is accepted or the user gives up.
 */
#include "toolkit/interaction.h"

#include <QFileInfo>
#include <QSettings>

namespace toolkit {

namespace {
// The keys of the instruction boxes the user turned off.
const QString kHiddenInstructions = QStringLiteral("instructions/hidden");
}  // namespace

void Interaction::instruct(const QString& key, const QString& text)
{
    if (!instructionShown(key))
        return;
    if (!instructionBox(text))
        return;
    QSettings settings;
    QStringList hidden = settings.value(kHiddenInstructions).toStringList();
    hidden.append(key);
    settings.setValue(kHiddenInstructions, hidden);
}

void Interaction::showAllInstructions() { QSettings().remove(kHiddenInstructions); }

bool Interaction::instructionShown(const QString& key)
{
    return !QSettings().value(kHiddenInstructions).toStringList().contains(key);
}

std::optional<SaveChoice> chooseSavePath(Interaction& ui, CommonDialog& dialog)
{
    static const QString question =
        QStringLiteral("同じ名前のファイルがあります。") + QStringLiteral("上書きしますか");
    for (;;) {
        const std::optional<QString> chosen = ui.showSave(dialog);
        if (!chosen)
            return std::nullopt;
        // Only a file is replaced; a folder of that name makes the writing fail.
        if (!QFileInfo(*chosen).isFile())
            return SaveChoice{*chosen, false};
        const int answer = ui.msgBox(question, vbYesNoCancelQuestion);
        if (answer == vbYes)
            return SaveChoice{*chosen, true};
        // Anything but Yes or No ends here, so only an explicit Yes returns an existing file's
        // path.
        if (answer != vbNo)
            return std::nullopt;
    }
}

}  // namespace toolkit
