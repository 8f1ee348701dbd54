// The gel as a figure: the picture 1:1 with its lanes, the ladder's scale and the caption.
#include "output/gelfigure.h"

#include "measurement/measurementstate.h"
#include "toolkit/labelplaces.h"
#include "toolkit/numbertext.h"
#include "toolkit/picture.h"
#include "toolkit/picturetransform.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImageWriter>
#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>
#include <functional>

namespace gelfigure {

// Only the last extension counts and it is lower-cased first, so "gel.v2.TIF" gives Tiff; a name
// without an extension gives nullopt.
std::optional<Format> formatOf(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return Format::Png;
    if (suffix == QLatin1String("tif") || suffix == QLatin1String("tiff"))
        return Format::Tiff;
    if (suffix == QLatin1String("svg"))
        return Format::Svg;
    if (suffix == QLatin1String("pdf"))
        return Format::Pdf;
    return std::nullopt;
}

// completeBaseName() keeps everything up to the last dot, so "out/gel.v2.png" becomes
// "out/gel.v2-uncropped.png": same directory, same extension, and write() can use the same format
// for both files.
QString uncroppedPath(const QString& path)
{
    const QFileInfo info(path);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral("-uncropped.") + info.suffix());
}

namespace {

// What the transform did, in the caption's words.
QString transformWords(const picturetransform::Transform& t)
{
    // The default locale decides the decimal mark of the angle below; the whole-number values go
    // through arg() without it.
    const QLocale locale;
    QStringList words;
    if (t.quarterTurns != 0)
        words << QStringLiteral("右に %1° 回転").arg(90 * t.quarterTurns);
    if (t.angle != 0)
        words << QStringLiteral("%1° 回転").arg(locale.toString(t.angle, 'f', 1));
    if (t.flipLeftRight)
        words << QStringLiteral("左右反転");
    if (t.flipTopBottom)
        words << QStringLiteral("上下反転");
    // Left, top, width and height of the crop, counted in the picture after its turns and flips;
    // figureOf() marks the same rectangle in the uncropped picture.
    if (!t.crop.isEmpty())
        words << QStringLiteral("切り抜き (%1, %2) %3×%4").arg(t.crop.x()).arg(t.crop.y()).arg(t.crop.width()).arg(t.crop.height());
    return words.join(QStringLiteral("、"));
}

// value() returns an empty string past the end of the list, so parallel lists of unequal length
// can be read with one index.
std::optional<double> number(const QStringList& list, int i) { return numbertext::toDouble(list.value(i)); }

// The gap between a band and its label.
int tick(const Layout& layout) { return layout.fontPixels / 2; }

QFont figureFont(int pixels)
{
    // The size is set in pixels, not points, so the text stays in the layout's units whatever
    // resolution the paint device reports. layOut() and paint() must measure with this same font,
    // or labels would not fit the space reserved for them.
    QFont font;
    font.setFamilies({QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans JP")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Whether a raw pixel of the picture stands at the highest value its depth holds.
bool saturatedAt(const QImage& image, int x, int y)
{
    // The test reads the stored values, not the displayed ones. In the colour formats one full
    // channel is enough to count as saturated.
    const uchar* line = image.constScanLine(y);
    switch (image.format()) {
    case QImage::Format_Grayscale8:
        return line[x] == 255;
    case QImage::Format_RGB888:
        return line[3 * x] == 255 || line[3 * x + 1] == 255 || line[3 * x + 2] == 255;
    case QImage::Format_Grayscale16:
        return reinterpret_cast<const quint16*>(line)[x] == 65535;
    // Four 16-bit words a pixel, so the pixel at x = 2 starts at word 8; the fourth word carries
    // no colour and is not tested.
    case QImage::Format_RGBX64: {
        const quint16* p = reinterpret_cast<const quint16*>(line) + 4 * x;
        return p[0] == 65535 || p[1] == 65535 || p[2] == 65535;
    }
    default: {
        const QRgb rgb = image.pixel(x, y);
        return qRed(rgb) == 255 || qGreen(rgb) == 255 || qBlue(rgb) == 255;
    }
    }
}

// The picture as the figure shows it, 8 bits a channel: its levels as the picture shows them,
// a linear stretch only; the saturated pixels red when asked for.
QImage shownPicture(const Figure& figure)
{
    // The caller must have checked that the picture exists, as paint() does. Saturation is judged
    // on the raw pixel because the linear stretch can show a pixel as full white although its
    // stored value is below the maximum.
    const toolkit::FullPicture& full = *figure.picture;
    QImage shown(full.size(), QImage::Format_RGB32);
    for (int y = 0; y < full.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(shown.scanLine(y));
        for (int x = 0; x < full.width(); ++x)
            line[x] = figure.saturated && saturatedAt(full.image(), x, y) ? qRgb(255, 0, 0) : full.displayPixel(x, y);
    }
    return shown;
}

}  // namespace

// Turns the measurement's lists into marks in picture pixels and words the caption. The caption
// and the later output both depend on the format, so raster() and write() must be given the
// options that were used here.
Figure figureOf(const MeasurementState& state, std::shared_ptr<const toolkit::FullPicture> picture, QSize paintedSize,
                const gellanes::Lanes& lanes, const Options& options)
{
    Figure figure;
    // The parameter is empty after this move; everything below has to go through figure.picture.
    figure.picture = std::move(picture);
    figure.saturated = options.saturated;
    // Without a picture the figure comes back with no marks and no caption, and write() refuses
    // it.
    if (!figure.picture || figure.picture->isNull())
        return figure;
    // The list positions are pixels of the painted canvas; this mapping brings them to the
    // picture's full resolution.
    const toolkit::PixelMapping mapping{paintedSize, figure.picture->size()};

    for (int lane = 0; lane < lanes.count(); ++lane) {
        const analysis::Lane& each = lanes.lanes.at(std::size_t(lane));
        // paint() uses only the x of a lane's mark and sets the number above the picture, so y
        // stays 0.
        figure.lanes.push_back({QPointF(each.centreAt(lanes.top), 0), QString::number(lanes.number(lane))});
    }

    // The ladder: the markers of the first marker's lane (all of them where no lane was found).
    const std::optional<double> firstX = number(state.List7.items(), 0), firstY = number(state.List6.items(), 0);
    // Stays empty when the first marker has no readable position or lies in no lane; the lane
    // filter in the loop is then off and every readable marker is kept.
    const std::optional<int> ladderLane = firstX && firstY ? lanes.laneAt(*firstX, *firstY) : std::nullopt;
    for (int i = 0; i < state.List5.ListCount(); ++i) {
        const std::optional<double> x = number(state.List7.items(), i), y = number(state.List6.items(), i);
        // A marker outside all lanes compares unequal to the ladder's lane and is dropped too.
        // With markers in lanes 0, 0 and 5, the ladder is made of the first two.
        if (!x || !y || (ladderLane && lanes.laneAt(*x, *y) != ladderLane))
            continue;
        figure.ladder.push_back({QPointF(mapping.toPictureX(*x), mapping.toPictureY(*y)), state.List5.List(i)});
    }
    if (options.masses)
        for (int j = 0; j < state.List1.ListCount(); ++j) {
            // List1, List2 and List3 are read as parallel lists: the mass, its x and its y share
            // one index. An entry without a readable position is left out.
            const std::optional<double> x = number(state.List2.items(), j), y = number(state.List3.items(), j);
            if (x && y)
                figure.masses.push_back({QPointF(mapping.toPictureX(*x), mapping.toPictureY(*y)), state.List1.List(j)});
        }

    const picturetransform::Transform transform = picturetransform::of(state.pictureTransform);
    const toolkit::FullPicture& full = *figure.picture;
    // The same condition as `deep` in raster(): if one changes without the other, the caption
    // would claim levels that the file does not have.
    const bool deepKept = full.isDeep() && options.format == Format::Tiff;
    QString levels;
    if (deepKept)
        levels = QStringLiteral("レベル: 変更なし (16 ビットの値のまま)");
    else if (full.isDeep())
        levels = QStringLiteral("レベル: 線形 (16 ビットの %1 を黒、%2 を白)").arg(full.displayBlack()).arg(full.displayWhite());
    else
        levels = QStringLiteral("レベル: 変更なし (8 ビット)");
    QStringList caption{QFileInfo(state.fpath).fileName(), levels};
    // A picture that was neither turned, flipped nor cropped gives an empty text, which must not
    // enter the list or the caption would show a doubled separator.
    if (const QString words = transformWords(transform); !words.isEmpty())
        caption << words;
    if (options.saturated)
        caption << QStringLiteral("赤: 飽和した画素");
    figure.caption = caption.join(QStringLiteral("、"));

    // The shown picture has already lost what lies outside the crop, so the file is loaded again
    // and given the same turns and flips without the crop. If that yields no image,
    // figure.uncropped stays null and write() leaves out the second page or file.
    if (!transform.crop.isEmpty()) {
        picturetransform::Transform uncropped = transform;
        uncropped.crop = QRect();
        const QImage file = picturetransform::apply(toolkit::LoadPicture(state.fpath), uncropped);
        if (!file.isNull()) {
            const toolkit::FullPicture original(file);
            // Held at 8 bits a channel through displayPixel(), even when the file is deep and the
            // main figure keeps its 16 bits.
            figure.uncropped = QImage(original.size(), QImage::Format_RGB32);
            for (int y = 0; y < original.height(); ++y)
                for (int x = 0; x < original.width(); ++x)
                    figure.uncropped.setPixel(x, y, original.displayPixel(x, y));
            // Clipped to the picture, so the frame marks only pixels that exist: a crop 200 wide
            // starting at x = 900 in a picture 1000 wide is marked 100 wide.
            figure.crop = transform.crop & figure.uncropped.rect();
        }
    }
    return figure;
}

// Takes the rows in any order and returns each centre at its row's own index. With rows 10, 12 and
// 50, height 10, top 5 and bottom 45, the downward pass gives 10, 20 and 50, and the upward pass
// pulls the last one to 45.
std::vector<double> spreadRows(const std::vector<double>& rows, double height, double top, double bottom)
{
    std::vector<std::size_t> order(rows.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // The sort must be stable so that marks on the same row keep the order they were given in.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return rows[a] < rows[b]; });
    std::vector<double> centres(rows.size(), 0);
    // Down from the top, each at least a label below the one above; then up from the bottom,
    // so that the last ones stay above it.
    double previous = -1e300;
    for (const std::size_t i : order) {
        centres[i] = std::max({rows[i], previous + height, top});
        previous = centres[i];
    }
    double next = 1e300;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        // The top limit wins when the labels do not all fit: five labels of height 10 at row 0,
        // between 0 and 20, end at 0, 0, 0, 10 and 20. The inner max keeps the lower limit from
        // falling above the top in a very low picture.
        centres[*it] = std::max(top, std::min({centres[*it], next - height, std::max(bottom, top)}));
        next = centres[*it];
    }
    return centres;
}

// Works out the geometry that paint() relies on. For a picture of 800×640 with a widest ladder
// label of 40, the font is 20 and the gap 10, so left is 40 + 60 + 20 = 120, top is 40, the scale
// stands at 110 and the size is 940×720, or wider for a long caption.
Layout layOut(const Figure& figure)
{
    Layout layout;
    // A figure without a picture is laid out as if it had one pixel, which keeps the size
    // positive.
    const QSize picture = figure.picture ? figure.picture->size() : QSize(1, 1);
    layout.fontPixels = std::max(12, picture.height() / 32);
    const QFontMetricsF metrics(figureFont(layout.fontPixels));
    double widest = 0;
    for (const Mark& mark : figure.ladder)
        widest = std::max(widest, metrics.horizontalAdvance(mark.text));
    const int gap = tick(layout);
    // The six gaps are the one between scale and picture plus the five that paint() leaves between
    // scale and labels. The widest label then starts exactly one font size from the left edge;
    // change this and labelRight together.
    const int left = figure.ladder.empty() ? layout.fontPixels : static_cast<int>(std::ceil(widest)) + 6 * gap + layout.fontPixels;
    const int top = 2 * layout.fontPixels;
    // The caption is drawn as a single line and never wrapped, so a long one widens the whole
    // figure.
    const int captionWidth = static_cast<int>(std::ceil(metrics.horizontalAdvance(figure.caption))) + 2 * layout.fontPixels;
    layout.scaleRight = left - gap;
    layout.picture = QRect(QPoint(left, top), picture);
    layout.size = QSize(std::max(left + picture.width() + layout.fontPixels, captionWidth),
                        top + picture.height() + 2 * layout.fontPixels);
    return layout;
}

void paint(QPainter& painter, const Figure& figure, const Layout& layout)
{
    // Paired with restore() at the end, so the caller's pen and font survive; write() goes on with
    // the same painter for the second PDF page.
    painter.save();
    painter.fillRect(QRect(QPoint(0, 0), layout.size), Qt::white);
    if (figure.picture && !figure.picture->isNull())
        painter.drawImage(layout.picture.topLeft(), shownPicture(figure));
    const QFont font = figureFont(layout.fontPixels);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const QPointF origin = layout.picture.topLeft();
    painter.setPen(Qt::black);

    // The lanes' numbers, centred above each lane.
    for (const Mark& lane : figure.lanes) {
        const double width = metrics.horizontalAdvance(lane.text);
        painter.drawText(QPointF(origin.x() + lane.at.x() - width / 2, origin.y() - 0.5 * layout.fontPixels), lane.text);
    }

    // The ladder's scale: a line beside the gel, a tick at each band's row, its size left of it,
    // sizes of close bands set apart with a leader.
    if (!figure.ladder.empty()) {
        const int tickLength = tick(layout);
        const double right = layout.scaleRight;
        painter.setPen(QPen(Qt::black, 1));
        // QRect::bottom() is the last row inside the rectangle, so one is added to bring the line
        // to the picture's lower edge.
        painter.drawLine(QPointF(right, layout.picture.top()), QPointF(right, layout.picture.bottom() + 1));
        // Each size at its tick's row where they do not crowd; close ones spread apart just
        // enough, in their order, within the picture's height, a leader to each from its tick.
        const double height = metrics.height();
        std::vector<double> ticks, centres;
        for (const Mark& band : figure.ladder) {
            // Rounded to a whole row so that the tick is level; the leaders below start at row +
            // 0.5, the middle of that pixel.
            const int row = layout.picture.top() + static_cast<int>(std::lround(band.at.y()));
            painter.drawLine(QLine(static_cast<int>(right) - tickLength, row, static_cast<int>(right), row));
            ticks.push_back(row);
        }
        // The limits are drawn in by half a label, because spreadRows() places centres and the
        // whole label has to stay within the picture's height.
        centres = spreadRows(ticks, height, layout.picture.top() + height / 2, layout.picture.bottom() - height / 2);
        const double labelRight = right - 5 * tickLength;
        for (std::size_t i = 0; i < figure.ladder.size(); ++i) {
            const double width = metrics.horizontalAdvance(figure.ladder[i].text);
            // A label shifted by less than half a pixel counts as unmoved and gets a level leader;
            // otherwise the leader slants to the label's new centre.
            if (std::abs(centres[i] - ticks[i]) >= 0.5)
                painter.drawLine(QPointF(right - tickLength, ticks[i] + 0.5), QPointF(labelRight + 1, centres[i]));
            else
                painter.drawLine(QPointF(right - tickLength, ticks[i] + 0.5), QPointF(labelRight + 1, ticks[i] + 0.5));
            // drawText() takes the baseline: the centre less half the height is the top of the
            // label, and the ascent leads down from there. Subtracting the width aligns the sizes
            // at their right ends.
            painter.drawText(QPointF(labelRight - width, centres[i] - height / 2 + metrics.ascent()), figure.ladder[i].text);
        }
    }

    // The samples' masses beside their bands, close ones set apart with a leader.
    if (!figure.masses.empty()) {
        std::vector<labelplaces::Label> labels;
        std::vector<QRectF> bands;
        for (const Mark& band : figure.masses) {
            const QPointF at = origin + band.at;
            // The wanted place of a mass is one tick right of its band and centred on it; place()
            // gets these boxes together with small 4×4 boxes around the bands and the figure's
            // whole area.
            labels.push_back({at, QRectF(at.x() + tick(layout), at.y() - metrics.height() / 2,
                                         metrics.horizontalAdvance(band.text), metrics.height())});
            bands.push_back(QRectF(at.x() - 2, at.y() - 2, 4, 4));
        }
        const std::vector<labelplaces::Place> places = labelplaces::place(labels, bands, QRectF(QPointF(0, 0), layout.size));
        painter.setPen(QColor(0, 160, 255));
        for (std::size_t i = 0; i < places.size(); ++i) {
            // A moved label gets a leader to the middle of its left side, one left in place only a
            // short stub that ends a pixel before the text.
            painter.drawLine(labels[i].mark, places[i].moved ? QPointF(places[i].box.left(), places[i].box.center().y())
                                                             : labels[i].mark + QPointF(tick(layout) - 1, 0));
            painter.drawText(QPointF(places[i].box.left(), places[i].box.top() + metrics.ascent()), figure.masses[i].text);
        }
    }

    painter.setPen(Qt::black);
    // The baseline lies in the bottom margin, two font sizes high, that layOut() adds below the
    // picture.
    painter.drawText(QPointF(layout.fontPixels, layout.size.height() - 0.6 * layout.fontPixels), figure.caption);
    painter.restore();
}

void paintUncropped(QPainter& painter, const Figure& figure)
{
    painter.save();
    // This formula, and the strip of two font sizes below the picture, are repeated in
    // uncroppedRaster() and twice in write(). All must agree, or the caption would be cut off or
    // leave an empty strip.
    const int font = std::max(12, figure.uncropped.height() / 32);
    painter.fillRect(QRect(0, 0, figure.uncropped.width(), figure.uncropped.height() + 2 * font), Qt::white);
    painter.drawImage(QPoint(0, 0), figure.uncropped);
    // A red frame just outside the crop: the crop's own pixels stay as they are.
    const int frame = std::max(1, font / 8);
    const QRect c = figure.crop;
    const QColor red(255, 0, 0);
    // The upper and lower bars reach one frame width past the crop on both sides and so fill the
    // corners. QRect::right() and bottom() are inside the crop, hence the + 1: a crop from x =
    // 100, 50 wide, has its right bar start at 150.
    painter.fillRect(QRect(c.left() - frame, c.top() - frame, c.width() + 2 * frame, frame), red);
    painter.fillRect(QRect(c.left() - frame, c.bottom() + 1, c.width() + 2 * frame, frame), red);
    painter.fillRect(QRect(c.left() - frame, c.top(), frame, c.height()), red);
    painter.fillRect(QRect(c.right() + 1, c.top(), frame, c.height()), red);
    painter.setFont(figureFont(font));
    painter.setPen(Qt::black);
    painter.drawText(QPointF(font, figure.uncropped.height() + 1.4 * font),
                     QStringLiteral("切り抜く前の画像 (赤い枠が切り抜き範囲)"));
    painter.restore();
}

QImage raster(const Figure& figure, const Options& options)
{
    const Layout layout = layOut(figure);
    // Only TIFF output of a deep picture gets 16 bits a channel; every other case is drawn in 8
    // bits.
    const bool deep = figure.picture && figure.picture->isDeep() && options.format == Format::Tiff;
    QImage image(layout.size, deep ? QImage::Format_RGBX64 : QImage::Format_RGB32);
    // Dots per metre from dots per inch: 300 gives 11811 and 600 gives 23622. This only sets the
    // printed size; the number of pixels is the same at any dpi.
    const int dotsPerMeter = static_cast<int>(std::lround(options.dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    {
        // The block ends the painter before the scan lines are written directly below.
        QPainter painter(&image);
        paint(painter, figure, layout);
    }
    if (deep) {
        // The picture's own 16-bit values, 1:1, over what the painter drew there.
        const QImage own = figure.picture->image().convertToFormat(QImage::Format_RGBX64);
        // RGBX64 takes 8 bytes a pixel, so its rows have no padding and bytesPerLine() is exactly
        // the picture's width. With left = 120 the copy starts at byte 960 of the row.
        for (int y = 0; y < own.height(); ++y)
            std::copy_n(own.constScanLine(y), own.bytesPerLine(),
                        image.scanLine(layout.picture.top() + y) + 8 * layout.picture.left());
        if (figure.saturated) {
            // The saturated pixels red again over the copy.
            for (int y = 0; y < own.height(); ++y)
                for (int x = 0; x < own.width(); ++x)
                    if (saturatedAt(figure.picture->image(), x, y))
                        image.setPixelColor(layout.picture.left() + x, layout.picture.top() + y, QColor(255, 0, 0));
        }
    }
    return image;
}

namespace {

bool writeRaster(const QImage& image, const QString& path, Format format, QString* why)
{
    // The format is named explicitly, so the contents follow the options and not the path's
    // extension.
    QImageWriter writer(path, format == Format::Tiff ? "tiff" : "png");
    if (!writer.write(image)) {
        if (why)
            *why = writer.errorString();
        return false;
    }
    return true;
}

QImage uncroppedRaster(const Figure& figure, const Options& options)
{
    const int font = std::max(12, figure.uncropped.height() / 32);
    QImage image(figure.uncropped.width(), figure.uncropped.height() + 2 * font, QImage::Format_RGB32);
    const int dotsPerMeter = static_cast<int>(std::lround(options.dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    QPainter painter(&image);
    paintUncropped(painter, figure);
    return image;
}

}  // namespace

// Writes the figure first and the uncropped picture after it. If only the second one fails the
// result is false, although the figure's own file has already been written.
bool write(const Figure& figure, const QString& path, const Options& options, QString* why)
{
    const auto fail = [why](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (!figure.picture || figure.picture->isNull())
        return fail(QStringLiteral("図にする画像がありません。"));
    const Layout layout = layOut(figure);
    const bool cropped = !figure.uncropped.isNull();
    switch (options.format) {
    case Format::Png:
    case Format::Tiff:
        if (!writeRaster(raster(figure, options), path, options.format, why))
            return false;
        // Without a crop the second half is skipped and the result is true.
        return !cropped || writeRaster(uncroppedRaster(figure, options), uncroppedPath(path), options.format, why);
    case Format::Svg: {
        const auto svg = [&](const QString& file, QSize size, const std::function<void(QPainter&)>& draw) {
            QSvgGenerator generator;
            generator.setFileName(file);
            generator.setSize(size);
            // A view box equal to the size makes one SVG unit one figure pixel, the unit both
            // paint functions draw in.
            generator.setViewBox(QRect(QPoint(0, 0), size));
            generator.setResolution(options.dpi);
            generator.setTitle(figure.caption);
            QPainter painter;
            if (!painter.begin(&generator))
                return false;
            draw(painter);
            // end() is part of the result, so a failure to finish the drawing is reported like a
            // failure to begin it.
            return painter.end();
        };
        if (!svg(path, layout.size, [&](QPainter& p) { paint(p, figure, layout); }))
            return fail(QStringLiteral("ファイルに書き込めませんでした。"));
        if (cropped) {
            const QSize size(figure.uncropped.width(), figure.uncropped.height() + 2 * std::max(12, figure.uncropped.height() / 32));
            if (!svg(uncroppedPath(path), size, [&](QPainter& p) { paintUncropped(p, figure); }))
                return fail(QStringLiteral("ファイルに書き込めませんでした。"));
        }
        return true;
    }
    case Format::Pdf: {
        QPdfWriter writer(path);
        // At this resolution one painter unit is one figure pixel, so the layout needs no scaling.
        writer.setResolution(options.dpi);
        writer.setTitle(figure.caption);
        writer.setCreator(QStringLiteral("MOBI-RUN"));
        const auto pageOf = [&](QSize pixels) {
            // Pixels to points at 72 an inch: 940 pixels at 300 dpi are 225.6 points. ExactMatch
            // keeps the size from being replaced by a near standard paper size.
            return QPageSize(QSizeF(pixels) * 72.0 / options.dpi, QPageSize::Point, QString(), QPageSize::ExactMatch);
        };
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        // Margins and size must be set before the painter begins, since that starts the first
        // page.
        writer.setPageSize(pageOf(layout.size));
        QPainter painter;
        if (!painter.begin(&writer))
            return fail(QStringLiteral("ファイルに書き込めませんでした。"));
        paint(painter, figure, layout);
        if (cropped) {
            const QSize size(figure.uncropped.width(), figure.uncropped.height() + 2 * std::max(12, figure.uncropped.height() / 32));
            // The new size applies from the next page on, so it has to come before newPage().
            writer.setPageSize(pageOf(size));
            if (!writer.newPage())
                return fail(QStringLiteral("ページを足せませんでした。"));
            paintUncropped(painter, figure);
        }
        if (!painter.end())
            return fail(QStringLiteral("ファイルに書き込めませんでした。"));
        return true;
    }
    }
    return false;
}

}  // namespace gelfigure
