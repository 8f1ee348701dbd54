// The message of a picture that cannot be opened, from the Open window or the command line.
#pragma once

#include <QString>

namespace imagemessages {

inline const QString kCannotOpen = QStringLiteral("このファイルは、開くことができません。");
// A JPEG that ends too early decodes with a grey lower part.
inline const QString kIncomplete = QStringLiteral(
    "画像ファイルが途中で終わっています。画像の下の部分は正しく表示されません。\n"
    "このまま開きますか？");

}  // namespace imagemessages
