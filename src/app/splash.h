// The splash window shown for two seconds before the main window.
#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>

class QLabel;

class frmSplash : public QWidget {
    Q_OBJECT
public:
    // onTimer runs once, when the timer first fires, after the splash window is closed.
    explicit frmSplash(std::function<void()> onTimer);

    QTimer Timer1;
    QLabel* Image1 = nullptr;
    QLabel* lblProductName = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblDescription = nullptr;

private:
    void Timer1_Timer();
    std::function<void()> onTimer_;
};

// The picture of the splash window: a small gel with its lanes and bands.
QImage splashPicture(int width, int height);
