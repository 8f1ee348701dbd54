#include "toolkit/interaction.h"

#include <QFileInfo>

namespace toolkit {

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
        if (answer != vbNo)
            return std::nullopt;
    }
}

}  // namespace toolkit
