// The Open command of the main window: shows the image open window.
#include "app/form1.h"
#include "image/form2.h"

void Form1::openImage()
{
    st_.temp = st_.flag;
    setEnabled(false);
    // A window closed with its close box is on its way out: a new one starts afresh.
    if (!form2_ || form2_->unloaded())
        form2_ = std::make_unique<Form2>(*this);
    form2_->show();
    form2_->activateWindow();
}
