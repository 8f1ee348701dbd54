// The small panel of the view's levels and zoom.
#include "app/viewpanel.h"

#include "toolkit/canvasview.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <cmath>

namespace {
const QString kLanesSetting = QStringLiteral("view/lanes");
}  // namespace

// Off until the user turns it on: the lanes show themselves while the user works on them.
bool ViewPanel::rememberedLanesShown() { return QSettings().value(kLanesSetting, false).toBool(); }

void ViewPanel::showLanes(toolkit::CanvasView& canvas, bool shown)
{
    canvas.setLanesShown(shown);
    QSettings().setValue(kLanesSetting, shown);
}

ViewPanel::ViewPanel(toolkit::CanvasView& canvas, QWidget* parent) : QFrame(parent, Qt::Popup), canvas_(canvas)
{
    setObjectName(QStringLiteral("viewPanel"));
    setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    auto* grid = new QGridLayout(this);
    const auto slider = [this](const QString& name) {
        auto* s = new QSlider(Qt::Horizontal, this);
        s->setObjectName(name);
        s->setRange(0, 255);
        s->setMinimumWidth(160);
        connect(s, &QSlider::valueChanged, this, &ViewPanel::apply);
        return s;
    };
    black_ = slider(QStringLiteral("blackSlider"));
    white_ = slider(QStringLiteral("whiteSlider"));
    grid->addWidget(new QLabel(QStringLiteral("黒"), this), 0, 0);
    grid->addWidget(black_, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("白"), this), 1, 0);
    grid->addWidget(white_, 1, 1, 1, 3);

    automatic_ = new QPushButton(QStringLiteral("自動"), this);
    automatic_->setObjectName(QStringLiteral("automaticLevels"));
    connect(automatic_, &QPushButton::clicked, this, [this] { canvas_.setLevels(canvas_.automaticLevels()); });
    auto* plain = new QPushButton(QStringLiteral("元の表示"), this);
    plain->setObjectName(QStringLiteral("plainLevels"));
    connect(plain, &QPushButton::clicked, this, [this] { canvas_.setLevels({}); });
    invert_ = new QCheckBox(QStringLiteral("反転"), this);
    invert_->setObjectName(QStringLiteral("invertView"));
    connect(invert_, &QCheckBox::toggled, this, &ViewPanel::apply);
    grid->addWidget(automatic_, 2, 1);
    grid->addWidget(plain, 2, 2);
    grid->addWidget(invert_, 2, 3);

    lanes_ = new QCheckBox(QStringLiteral("レーンを表示"), this);
    lanes_->setObjectName(QStringLiteral("showLanes"));
    connect(lanes_, &QCheckBox::toggled, this, [this](bool shown) {
        if (following_)
            return;
        showLanes(canvas_, shown);
    });
    grid->addWidget(lanes_, 4, 1, 1, 3);

    zoom_ = new QLabel(this);
    zoom_->setObjectName(QStringLiteral("zoomLabel"));
    grid->addWidget(zoom_, 3, 0, 1, 2);
    auto* fit = new QPushButton(QStringLiteral("全体 (Ctrl+0)"), this);
    connect(fit, &QPushButton::clicked, this, [this] { canvas_.zoomToFit(); });
    auto* actual = new QPushButton(QStringLiteral("100 % (Ctrl+1)"), this);
    connect(actual, &QPushButton::clicked, this, [this] { canvas_.setZoom(1.0); });
    grid->addWidget(fit, 3, 2);
    grid->addWidget(actual, 3, 3);

    connect(&canvas_, &toolkit::CanvasView::viewChanged, this, &ViewPanel::follow);
    follow();
}

void ViewPanel::follow()
{
    following_ = true;
    const toolkit::CanvasView::Levels levels = canvas_.levels();
    black_->setValue(levels.black);
    white_->setValue(levels.white);
    invert_->setChecked(levels.invert);
    lanes_->setChecked(canvas_.lanesShown());
    zoom_->setText(QStringLiteral("ズーム %1 %").arg(std::lround(canvas_.zoom() * 100)));
    following_ = false;
}

void ViewPanel::apply()
{
    if (following_)
        return;
    toolkit::CanvasView::Levels levels;
    levels.black = std::min(black_->value(), 254);
    levels.white = std::max(white_->value(), levels.black + 1);
    levels.invert = invert_->isChecked();
    canvas_.setLevels(levels);
}
