// A measurement drawn on a canvas image without a window: the document, the scripted
// interactions, the image and the recompute chain, for the tests of the canvas's controllers.
#pragma once

#include "calibration/recompute.h"
#include "documentaccess.h"
#include "measurement/measurementdocument.h"
#include "measurement/measurementstate.h"
#include "scriptedinteraction.h"
#include "testfiles.h"
#include "toolkit/canvasimage.h"

#include <QImage>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdint>
#include <utility>
#include <vector>

struct CanvasBench {
    // The image at the canvas size of the window's design size: 403 x 355 outer pixels.
    static constexpr int kWidth = 399, kHeight = 351;
    static constexpr QRgb kGrey = qRgb(128, 128, 128);

    CanvasBench()
    {
        // No remembered choice (the ladder chosen) of another test.
        QSettings().clear();
        image.setInnerSize(kWidth, kHeight);
        state.apppath = folder.path() + QLatin1Char('/');
    }

    // A plain grey picture saved in the bench's folder and painted over the whole image, as
    // an opened picture is.
    QString paintGreyPicture(const QString& name = QStringLiteral("gel.bmp"))
    {
        QImage grey(64, 48, QImage::Format_RGB32);
        grey.fill(kGrey);
        const QString path = savePicture(grey, folder.path(), name, "BMP");
        state.fpath = path;
        state.fwide2 = 9510;
        state.fheigh2 = 7995;
        state.flag = kPicturePainted;
        EXPECT_TRUE(recompute.PaintGelPicture(path)) << path.toStdString();
        return path;
    }

    // Level range lines at canvas y 20 and 300 across x 10 to 300, as the setup leaves them.
    void setLevelRange()
    {
        state.List8.setItems({"10", "20", "300", "20", "0", "20"});
        state.List9.setItems({"10", "300", "300", "300", "0", "300"});
        state.startslope = 0;
        state.startconst = 20;
        state.endslope = 0;
        state.endconst = 300;
    }

    // On the grey picture between the level range lines: markers 100 and 10 at y 60 and 260
    // and a sample at (200, 150), recomputed, in sample picking.
    void measureTwoMarkersAndASample()
    {
        paintGreyPicture();
        setLevelRange();
        state.List5.setItems({"100", "10"});
        state.List6.setItems({"60", "260"});
        state.List7.setItems({"100", "100"});
        state.List11.setItems({"40", "240"});
        state.List2.setItems({"200"});
        state.List3.setItems({"150"});
        EXPECT_TRUE(recompute.calculate());
        state.flag = kSamplePicking;
        recompute.FitLine();
        recompute.band();
    }

    QTemporaryDir folder;
    MeasurementDocument document;
    MeasurementState& state = MeasurementDocumentTestAccess::state(document);
    ScriptedInteraction ui;
    toolkit::CanvasImage image;
    // The painted sizes (fwide2, fheigh2) the recompute asked the window for.
    std::vector<std::pair<std::int16_t, std::int16_t>> paintedSizes;
    calibration::Recompute recompute{document, ui, image, [this](std::int16_t width, std::int16_t height) {
                                         paintedSizes.emplace_back(width, height);
                                     }};
};
