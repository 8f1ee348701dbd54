// The settings window: re-set the migration range, add markers, or cancel.
#include "canvas/form3.h"

#include "app/form1.h"
#include "app/layout.h"
#include "canvas/canvasmessages.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QShortcut>

using namespace canvasmessages;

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

Form3::Form3(Form1& main)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      main_(main)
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

void Form3::Command1_Click()
{
    // The old lines must be drawn from the picture to be re-set over it.
    if (!main_.calculate()) {
        Form1& main = main_;
        unload();
        main.tellRedrawFailed(kRangeNotReset);
        return;
    }
    main_.band();
    MeasurementState& st = main_.state();
    st.flag = kStartLine;
    st.flag2 = 1;
    // The old lines stay drawn until the new end line is in.
    st.List8.Clear();
    st.List9.Clear();
    for (const int index : {btnOpenIndex, btnSettingIndex, btnAnalyzeIndex, btnResetIndex,
                            btnPrintIndex, btnOutputIndex, btnFileOpenIndex, btnSaveIndex,
                            btnHelpIndex})
        main_.setButtonEnabled(index, false);
    Form1& main = main_;
    unload();
    main.ui().msgBox(kStartLinePrompt);
}

void Form3::Command2_Click()
{
    MeasurementState& st = main_.state();
    st.flag = kMarkerEntry;
    st.flag2 = 1;
    for (const int index : {btnOpenIndex, btnResetIndex, btnPrintIndex, btnFileOpenIndex, btnHelpIndex})
        main_.setButtonEnabled(index, true);
    for (const int index : {btnSettingIndex, btnOutputIndex, btnSaveIndex})
        main_.setButtonEnabled(index, false);
    main_.setButtonEnabled(btnAnalyzeIndex, st.List5.ListCount() > 1);
    Form1& main = main_;
    unload();
    main.ui().msgBox(kMarkerPrompt);
}

void Form3::Command3_Click() { unload(); }

void Form3::closeEvent(QCloseEvent* event)
{
    unload();
    event->accept();
}

void Form3::unload()
{
    main_.setEnabled(true);
    // This may run inside one of the window's own handlers: the main window only hides
    // it here and lets Qt delete it once control is back in the event loop.
    main_.destroySettingsWindow();
}
