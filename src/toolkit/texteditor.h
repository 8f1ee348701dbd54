// Which text editor of the desktop shows a plain-text file.
#pragma once

#include <QString>

namespace toolkit {

// The first graphical text editor found on the PATH, else the desktop's opener
// ("xdg-open"); empty when there is neither.
QString findTextEditor();

}  // namespace toolkit
