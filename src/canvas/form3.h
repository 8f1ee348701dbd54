// The settings window: re-set the migration range, add markers, or cancel.
#pragma once

#include <QWidget>

class Form1;

class Form3 : public QWidget {
    Q_OBJECT
public:
    explicit Form3(Form1& main);

private:
    Form1& main_;
};
