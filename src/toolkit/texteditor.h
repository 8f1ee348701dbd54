// Which text editor of the desktop shows a plain-text file.
#pragma once

#include <QString>

namespace toolkit {

// The first graphical text editor found on the PATH; empty when there is none. The
// desktop's opener is no choice: it may end without showing anything.
QString findTextEditor();

}  // namespace toolkit
