// The splash window shown for two seconds before the main window.
#include "app/splash.h"

#include "toolkit/layout.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>

namespace {
QFont splashFont(double points, bool italic)
{
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("Noto Sans CJK JP"),
                      QStringLiteral("DejaVu Sans")});
    font.setPointSizeF(points);
    font.setBold(true);
    font.setItalic(italic);
    return font;
}
}  // namespace

QImage splashPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(20, 20, 40));
    QPainter painter(&image);
    const int lanes = 4;
    const int laneWidth = width / (lanes + 1);
    const int bands[lanes][5] = {{14, 26, 40, 58, 80}, {20, 33, 51, 0, 0}, {17, 46, 70, 0, 0}, {29, 38, 62, 0, 0}};
    for (int lane = 0; lane < lanes; ++lane) {
        const int left = laneWidth / 2 + lane * laneWidth + laneWidth / 8;
        painter.fillRect(left, height / 10, laneWidth * 3 / 4, height * 8 / 10, QColor(40, 40, 70));
        for (int band : bands[lane]) {
            if (band == 0)
                continue;
            const int y = height / 10 + band * height * 8 / 1000;
            painter.fillRect(left + 2, y, laneWidth * 3 / 4 - 4, std::max(2, height / 60),
                             lane == 0 ? QColor(120, 170, 255) : QColor(230, 230, 160));
        }
    }
    return image;
}

frmSplash::frmSplash(std::function<void()> onTimer)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint), onTimer_(std::move(onTimer))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(layout::pixels(7380), layout::pixels(4245));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0, 0, 128));
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);

    Image1 = new QLabel(this);
    Image1->setGeometry(layout::pixels(240), layout::pixels(480), layout::pixels(1875), layout::pixels(3135));
    Image1->setPixmap(QPixmap::fromImage(splashPicture(Image1->width(), Image1->height())));

    lblProductName = new QLabel(QStringLiteral("MOBI-RUN　"), this);
    lblProductName->setFont(splashFont(32.25, true));
    lblProductName->setGeometry(layout::pixels(2400), layout::pixels(900), layout::pixels(4800), layout::pixels(900));

    lblVersion = new QLabel(QStringLiteral("Version 2.2"), this);
    lblVersion->setFont(splashFont(20.25, false));
    lblVersion->setGeometry(layout::pixels(2400), layout::pixels(1900), layout::pixels(4800), layout::pixels(600));

    lblDescription = new QLabel(QStringLiteral("電気泳動ゲルの移動度測定と分子量の推定"), this);
    lblDescription->setGeometry(layout::pixels(2400), layout::pixels(2900), layout::pixels(4800), layout::pixels(450));

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    Timer1.setSingleShot(true);
    Timer1.setInterval(2000);
    connect(&Timer1, &QTimer::timeout, this, &frmSplash::Timer1_Timer);
    Timer1.start();
}

void frmSplash::Timer1_Timer()
{
    close();
    if (onTimer_)
        onTimer_();
}
