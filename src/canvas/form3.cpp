// The settings window: re-set the migration range, add markers, or cancel.
#include "canvas/form3.h"

#include "toolkit/layout.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QShortcut>

namespace {

QPushButton* makeButton(QWidget* parent, const QString& caption, int left, int top, int width,
                        int height)
{
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(layout::pixels(left), layout::pixels(top), layout::pixels(width),
                        layout::pixels(height));
    return button;
}

}  // namespace

Form3::Form3()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(QStringLiteral("設定変更"));
    setFixedSize(layout::pixels(3300), layout::pixels(2730));

    Command1 = makeButton(this, QStringLiteral("　泳動範囲の再設定"), 360, 240, 2535, 615);
    Command2 = makeButton(this, QStringLiteral("　マーカーの追加"), 360, 1080, 2535, 615);
    Command3 = makeButton(this, QStringLiteral("Cancel"), 1080, 2040, 1335, 495);
    connect(Command1, &QPushButton::clicked, this, &Form3::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form3::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form3::Command3_Click);
    connect(new QShortcut(QKeySequence::Cancel, this), &QShortcut::activated, this,
            &Form3::Command3_Click);
    Command3->setDefault(true);
}

void Form3::Command1_Click() { emit rangeResetChosen(); }
void Form3::Command2_Click() { emit addMarkersChosen(); }
void Form3::Command3_Click() { emit cancelled(); }

void Form3::closeEvent(QCloseEvent* event)
{
    emit cancelled();
    event->accept();
}
