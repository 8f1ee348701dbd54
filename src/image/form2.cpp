// The image open window: drive, folder and file lists, a preview, Open and Cancel.
#include "image/form2.h"

#include "app/form1.h"

Form2::Form2(Form1& main) : QWidget(nullptr, Qt::Window), main_(main)
{
    setWindowTitle(QStringLiteral("Open"));
}
