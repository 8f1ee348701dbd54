// The results of measurement data files as tab-separated tables for the command line: every
// band with its mass, and the calibration models compared, without a window.
#pragma once

#include "analysis/gelpicture.h"
#include "calibration/models.h"
#include "calibration/quantities.h"
#include "analysis/gellanes.h"
#include "measurement/measurementstate.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace resulttables {

// A data file read as Data open reads it: its lists, lines and model, and the lanes of its
// picture when the picture (or its copy beside the data file) can be read.
struct Measurement {
    MeasurementState state;
    gellanes::Lanes lanes;  // none without the picture
    bool pictureRead = false;
    std::shared_ptr<const analysis::GelPicture> picture;  // as read; none without it
    bool wasJpeg = false;                                 // the picture was read from a JPEG file
    // What the user is told of the file besides its rows, a line each: the optional items that
    // could not be used (unread > 0 of them, first) and those the file holds twice.
    QStringList notes;
    int unread = 0;
};

// The canvas a picture was painted on in a window of fwide2 x fheigh2 twips, in pixels.
using PaintedSize = std::function<QSize(int fwide2, int fheigh2)>;

// The file read; none, with why in one line, when it cannot be read, is no measurement, or
// stores a window size the window cannot take (why: as Data open says it).
std::unique_ptr<Measurement> readMeasurement(const QString& path, const PaintedSize& paintedSize, QString* why);

// The picture of a measurement read from a path; a null image when it cannot be.
using LoadPicture = std::function<QImage(const QString& path)>;
// The same from the bytes of the data file at path; the picture read by loadPicture when
// given (its JPEG origin then unknown), else from the file as readMeasurement reads it.
std::unique_ptr<Measurement> measurementFromBytes(const QByteArray& bytes, const QString& path,
                                                  const PaintedSize& paintedSize, QString* why,
                                                  const LoadPicture& loadPicture = {});

// The sample masses computed anew under the model, as the window computes them when the model
// is chosen there. Without it the masses are those the file lists, as Data open shows them.
void useModel(Measurement& measurement, calibration::Model model);

// "file kind lane x y rf mass model loo_percent low high note", tab-separated.
QString bandsHeader();
// One line for every marker (List5 order) and then every sample (List1 order).
QStringList bandRows(const QString& file, const Measurement& measurement);

// The band quantities of a measurement read from its file, as the window measures them.
calibration::QuantityTable quantitiesOf(const Measurement& measurement);

// Whether the file asks for band quantities: it holds their settings.
bool asksForQuantities(const Measurement& measurement);
// The same of a data file by its path, reading only its items; false for a file that cannot be read.
bool fileAsksForQuantities(const QString& path);
// The columns the band table gains when any file asks for quantities: "volume percent_of_lane
// amount amount_loo_percent amount_low amount_high saturated", tab-separated.
QString quantityHeader();
// As bandRows, each line with the quantity columns after the others: the band's volume, its
// share of its lane (%), its amount in ng (a standard's own), a standard's leave-one-out error,
// the 95 % range, and 1 for a clipped band (0 otherwise); empty for a file that does not ask.
QStringList bandRows(const QString& file, const Measurement& measurement, bool withQuantities);

// "file model loo_mean loo_max cross_lane_mean recommended", tab-separated.
QString modelsHeader();
// One line for each model, in the models' order.
QStringList modelRows(const QString& file, const Measurement& measurement);

}  // namespace resulttables
