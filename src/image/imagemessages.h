// The message of a picture that cannot be opened, from the Open window or the command line.
#pragma once

#include <QString>

namespace imagemessages {

inline const QString kCannotOpen = QStringLiteral("このファイルは、開くことができません。");

}  // namespace imagemessages
