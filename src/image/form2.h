// The image open window: drive, folder and file lists, a preview, Open and Cancel.
#pragma once

#include <QWidget>

class Form1;

class Form2 : public QWidget {
    Q_OBJECT
public:
    explicit Form2(Form1& main);

private:
    Form1& main_;
};
