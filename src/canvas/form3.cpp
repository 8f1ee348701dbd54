// The settings window: re-set the migration range, add markers, or cancel.
#include "canvas/form3.h"

#include "app/form1.h"

Form3::Form3(Form1& main) : QWidget(nullptr, Qt::Window), main_(main)
{
    setWindowTitle(QStringLiteral("設定変更"));
}
