// The bar chart of replicate blots: per group its mean fold change as a bar, each replicate's
// value as a point on it and the SD as an error bar, the control group's mean at 1 marked by a
// line; a doubtful group's bar hatched. Painted on screen, into a PNG image or an SVG file.
#pragma once

#include "calibration/replicates.h"

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSize>

class QPainter;

namespace comparisonchart {

void paint(QPainter& painter, const QRectF& area, const calibration::ReplicateTable& table, const QFont& font);
QImage image(const calibration::ReplicateTable& table, const QSize& size, double scale, const QFont& font);
// Written whole or not at all; false with the reason in *error.
bool writeSvg(const calibration::ReplicateTable& table, const QSize& size, const QFont& font, const QString& path,
              QString* error);

}  // namespace comparisonchart
