// A main window with a gel picture painted, driven through its real canvas, toolbar and
// list handlers, with the drawings it should show built on a second canvas.
#pragma once

#include "app/form1.h"
#include "measurement/workflowmessages.h"
#include "canvas/form3.h"
#include "measurement/markerfile.h"
#include "toolkit/canvasview.h"

#include "support/scriptedinteraction.h"
#include "support/form1fixture.h"
#include "support/testfiles.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QListView>
#include <gtest/gtest.h>

#include <optional>

namespace scenario {

using namespace workflowmessages;

inline const QString kSelectFirst =
    QStringLiteral("左ボタンで削除する項目を選択してから、右ボタンを押してください。");
inline const QString kConfirmDelete = QStringLiteral("このデータを削除しますか？");
inline const QString kTwoMarkersKept = QStringLiteral("マーカーデータｰは、少なくとも二つは必要です。");
inline const QString kClickBands = QStringLiteral("目的のバンドをクリックしてください。");

// Toolbar rows as "+1 -2 ...": on or off for buttons 1, 2, 3, 4, 6, 7, 9, 10, 12.
inline QString row(Form1& form)
{
    QStringList parts;
    for (const int index : {1, 2, 3, 4, 6, 7, 9, 10, 12})
        parts << (form.buttonEnabled(index) ? "+" : "-") + QString::number(index);
    return parts.join(' ');
}

inline const QString kRowOpened = "+1 +2 -3 +4 +6 -7 +9 -10 +12";
inline const QString kRowAllOff = "-1 -2 -3 -4 -6 -7 -9 -10 -12";
inline const QString kRowMarkerEntry = "+1 -2 -3 +4 +6 -7 +9 -10 +12";
inline const QString kRowSampling = "+1 -2 +3 +4 +6 +7 +9 +10 +12";

// A picture whose every pixel differs from its neighbours, so that an inverted or
// overdrawn pixel anywhere shows.
inline QImage gelPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 5 + y) % 256, (y * 7 + 3 * x) % 256, (x + y * 2) % 200));
    return image;
}

struct MeasurementFixture : ::testing::Test {
    void SetUp() override { openPicture(); }

    Form1& form() { return *f.form; }
    MeasurementState& st() { return f.form->state(); }
    ScriptedInteraction& ui() { return *f.ui; }
    toolkit::CanvasView& canvas() { return *f.form->Picture1; }
    QColor pixel(int x, int y) { return QColor(canvas().image().pixel(x, y)); }
    QColor picturePixel(int x, int y) { return QColor(picture.pixel(x, y)); }

    // What choosing a picture in the image open window leaves: a fresh measurement on
    // the painted picture, mode 100.
    void openPicture()
    {
        form().syokika();
        picture = gelPicture(canvas().ScaleWidth(), canvas().ScaleHeight());
        ASSERT_GE(picture.width(), 390);
        ASSERT_GE(picture.height(), 340);
        st().fpath = savePicture(picture, f.appDir(), "gel.bmp", "BMP");
        st().fwide2 = static_cast<std::int16_t>(form().outerWidthTwips());
        st().fheigh2 = static_cast<std::int16_t>(form().outerHeightTwips());
        canvas().image().Cls();
        ASSERT_TRUE(form().PaintGelPicture(st().fpath));
        st().flag = kPicturePainted;
        for (const int index : {1, 2, 4, 6, 9, 12})
            form().setButtonEnabled(index, true);
        for (const int index : {3, 7, 10})
            form().setButtonEnabled(index, false);
    }

    void writeMarkerFile(const QByteArray& bytes) { writeBytes(st().markerpath, bytes); }

    void click(float x, float y) { form().Picture1_MouseDown(1, 0, x, y); }
    void rightClick(float x, float y) { form().Picture1_MouseDown(2, 0, x, y); }
    void move(float x, float y) { form().Picture1_MouseMove(0, 0, x, y); }

    // Two clicks of a line with the pointer moved to the second point in between.
    void line(float x1, float y1, float x2, float y2)
    {
        click(x1, y1);
        move((x1 + x2) / 2, (y1 + y2) / 2 + 7);
        move(x2, y2);
        click(x2, y2);
    }

    // A marker click answered with the mass, or with the offered default.
    void marker(float x, float y, std::optional<QString> answer = std::nullopt)
    {
        ui().inputAnswers.push_back(std::move(answer));
        click(x, y);
    }

    // Setting, a horizontal start line at y 20 and end line at y 220, and four markers
    // whose masses lie on one calibration line: Rf 0.2 / 100, 0.6 / 25, 0.4 / 50, 0.8 / 12.5.
    void setUpMarkers()
    {
        writeMarkerFile("\"100\"\r\n\"25\"\r\n\"50\"\r\n");
        form().Toolbar1_ButtonClick("btnSetting");
        line(10, 20, 310, 20);
        line(10, 220, 310, 220);
        marker(40, 60);
        marker(60, 140);
        marker(80, 100);
        marker(100, 180, "12.5");
    }

    // Analyze and three sample bands at Rf 0.4, 0.1 and 0.9.
    void pickSamples()
    {
        form().Toolbar1_ButtonClick("btnAnalyze");
        click(200, 100);
        click(250, 40);
        click(300, 200);
    }

    // The canvas as it should look: the picture, then drawings in order.
    toolkit::CanvasImage& expected()
    {
        if (!expected_) {
            expected_.emplace();
            expected_->setInnerSize(picture.width(), picture.height());
            expected_->paintPicture(picture, 0, 0, picture.width(), picture.height());
        }
        return *expected_;
    }
    void resetExpected() { expected_.reset(); }
    bool canvasAsExpected() { return canvas().image().pixels() == expected().pixels(); }

    void select(QListView* view, int row) { view->setCurrentIndex(view->model()->index(row, 0)); }

    // Lets Qt delete what was handed to it for deletion.
    static void deleteDeferred() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    Form1Fixture f;
    QImage picture;
    std::optional<toolkit::CanvasImage> expected_;
};

}  // namespace scenario
