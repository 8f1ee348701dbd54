// The recompute chain on the canvas: the redraw (calculate), the calibration fit (FitLine),
// the sample masses (band), and the repaint of a recorded state, all from the picture file
// and the lists of the measurement.
#pragma once

#include "analysis/gellanes.h"
#include "measurement/recalculation.h"
#include "toolkit/picture.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class MeasurementDocument;
struct MeasurementRecord;
namespace toolkit { class CanvasImage; class Interaction; }

namespace calibration {

class Recompute : public Recalculation {
public:
    // restorePaintedSize gives the canvas the size a picture painted at a window of
    // fwide2 x fheigh2 twips had (the window's business).
    // The canvas follows the document: whenever a recorded state is put back (undo, redo,
    // Esc), it is repainted from it.
    Recompute(MeasurementDocument& document, toolkit::Interaction& ui, toolkit::CanvasImage& canvas,
              std::function<void(std::int16_t fwide2, std::int16_t fheigh2)> restorePaintedSize);
    ~Recompute() override;
    Recompute(const Recompute&) = delete;
    Recompute& operator=(const Recompute&) = delete;

    // Loads the picture and paints it stretched over the whole canvas, without clearing
    // first. False (with the reason) when the file cannot be loaded. The picture painted
    // last is kept stretched to the canvas and painted again from there for as long as
    // its file is unchanged.
    [[nodiscard]] bool PaintGelPicture(const QString& path, QString* error = nullptr);
    // Paints a picture just loaded from the path the same way; its file had the stamp before
    // it was read, so the next paint of that file needs no decoding.
    void PaintGelPicture(QImage picture, const QString& path, const std::optional<toolkit::PictureStamp>& stamp);
    // The full-resolution picture painted last; null when none is kept.
    std::shared_ptr<const analysis::GelPicture> fullPicture() const { return pictureCache_.full(); }

    // The canvas at the size the picture of the measurement was painted at.
    void restorePaintedSize();

    // The canvas redraw: picture, lines, markers; mode 3, nothing highlighted. False when
    // the picture file cannot be read, the measurement (lists, lines, mode, canvas) then
    // left as it was; the caller decides what becomes of its step and says so with
    // tellRedrawFailed.
    bool calculate() override;
    // Why the last redraw failed, then what the step that asked for it did.
    void tellRedrawFailed(const QString& outcome) override;
    // Every marker's Rf and the calibration.
    void FitLine() override;
    // The refit, every sample's Rf and mass listed and drawn, and what the user should know.
    void band() override;
    // Repaints the canvas from a recorded state: the picture, the lines, the markers and
    // every sample with its listed text. False (the canvas as it was) when the picture
    // cannot be read; tellRedrawFailed then says why.
    bool repaintFrom(const MeasurementRecord& record);
    // Whether the canvas can be repainted from a recorded state: its picture can be read at
    // the size it was painted at. The canvas stays as it is; tellRedrawFailed says why not.
    bool canRepaintFrom(const MeasurementRecord& record);

    // The lanes of the gel between the range lines, found from the full picture once for
    // each picture and range, or as the user set them; none without them.
    const gellanes::Lanes& lanes();

private:
    // The picture painted as the transform text shows it.
    bool paintPicture(const QString& path, const QString& transform, QString* error);

    MeasurementDocument& document_;
    toolkit::Interaction& ui_;
    toolkit::CanvasImage& canvas_;
    std::function<void(std::int16_t, std::int16_t)> restorePaintedSize_;
    toolkit::PictureCache pictureCache_;  // the picture painted last, stretched to the canvas
    QString redrawFailure_;               // the picture's path and why it could not be read
    struct LanesFound {
        std::weak_ptr<const analysis::GelPicture> picture;  // not held: a new picture lets the old one go
        QSize paintedSize;
        QStringList startLine, endLine;
        gellanes::Lanes found;             // as found in the picture
        std::optional<QString> user;       // the user's lanes the lanes were made with
        gellanes::Lanes lanes;             // as they stand
    };
    LanesFound lanes_;
    QMetaObject::Connection followRestored_;
};

}  // namespace calibration
