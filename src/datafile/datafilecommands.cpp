// Save and Data open: the data file with its picture copy, written and read.
#include "datafile/datafilecommands.h"

#include "calibration/recompute.h"
#include "measurement/measurementdocument.h"
#include "toolkit/interaction.h"
#include "calibration/bandmarks.h"
#include "datafile/datafileformat.h"
#include "datafile/savefiles.h"
#include "datafile/storeddrawing.h"
#include "toolkit/canvasimage.h"
#include "toolkit/numbertext.h"

#include <QFile>
#include <QFileInfo>
#include <optional>
#include <utility>

namespace {

const QString kSaveFailed =
    QStringLiteral("何らかの原因で、データすべてを書き込むことができませんでした。");
// After the two messages of a failed save, when the chosen folder takes no new file: the
// data file cannot be replaced safely there, so nothing was written.
const QString kFolderTakesNoNewFile = QStringLiteral(
    "このフォルダーには新しいファイルを作ることができないため、何も書き込みませんでした。"
    "書き込めるフォルダーを選んで保存してください。");
const QString kOpenFailed =
    QStringLiteral("何らかの原因で、ファイルを完全に開くことができませんでした。");
const QString kFilter = QStringLiteral("*.mrd|*.mrd");
const QString kUnknownModel =
    QStringLiteral("このファイルの検量モデル「%1」は使えないため、直線で開きました。");

void prepareDialog(toolkit::CommonDialog& dialog, const QString& title, const QString& folder)
{
    dialog.dialogTitle = title;
    dialog.defaultExt = datafile::kExtension;
    dialog.filter = kFilter;
    if (dialog.fileName.isEmpty())
        dialog.fileName = datafile::kDefaultName;
    dialog.initDir = folder;
}

std::optional<QByteArray> fileBytes(const QString& path)
{
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

// The window size stored in a data file, when a window can take it.
std::optional<std::pair<std::int16_t, std::int16_t>> storedSize(const datafile::Contents& contents)
{
    const auto height = numbertext::toInteger(contents.height);
    const auto width = numbertext::toInteger(contents.width);
    if (!height || !width)
        return std::nullopt;
    return std::pair{*height, *width};
}

}  // namespace

namespace datafile {

DataFileCommands::DataFileCommands(MeasurementDocument& document, toolkit::Interaction& ui,
                                   toolkit::CanvasImage& canvas, calibration::Recompute& recompute,
                                   toolkit::CommonDialog& saveDialog, toolkit::CommonDialog& openDialog,
                                   Hooks hooks)
    : document_(document), st_(document.state()), ui_(ui), canvas_(canvas), recompute_(recompute),
      saveDialog_(saveDialog), openDialog_(openDialog), hooks_(std::move(hooks))
{
}

void DataFileCommands::SaveDataFile(const std::function<bool(SaveStep)>& saveStepCheck)
{
    prepareDialog(saveDialog_, QStringLiteral("Save"), st_.datapath);
    const std::optional<toolkit::SaveChoice> choice = toolkit::chooseSavePath(ui_, saveDialog_);
    if (!choice)
        return;
    const QString& path = choice->path;

    // Nothing is changed on the way into the file without the user knowing.
    const QString notice = storageNotice(st_, document_.comment());
    if (!notice.isEmpty() && ui_.msgBox(notice, toolkit::vbOKCancel) != toolkit::vbOK)
        return;

    // A measurement reopened from this very file already has its picture at the copy path.
    const QString copy = datafile::copyPath(path);
    std::optional<datafile::PictureCopy> pictureCopy;
    if (st_.fpath != copy)
        pictureCopy = datafile::PictureCopy{st_.fpath, copy};

    const QByteArray bytes = dataFileBytes(st_, copy, document_.comment());
    QString error;
    datafile::SaveFailure failure = datafile::SaveFailure::None;
    if (!datafile::writeMeasurementFiles(pictureCopy, path, bytes, &error, &failure,
                                         saveStepCheck)) {
        ui_.msgBox(st_.fpath, toolkit::vbOKOnly);
        ui_.msgBox(kSaveFailed, toolkit::vbOKOnly);
        if (failure == datafile::SaveFailure::FolderTakesNoNewFile)
            ui_.msgBox(error + QLatin1Char('\n') + kFolderTakesNoNewFile, toolkit::vbOKOnly);
        return;
    }
    lastPath_ = path;
    document_.markSaved();
    if (hooks_.fileUsed)
        hooks_.fileUsed(path);
}

void DataFileCommands::OpenDataFile()
{
    prepareDialog(openDialog_, QStringLiteral("MOBIRUN Data Open"), st_.datapath);
    const std::optional<QString> chosen = ui_.showOpen(openDialog_);
    if (chosen)
        openDataFileAt(*chosen);
}

void DataFileCommands::openDataFileAt(const QString& path)
{
    // The current measurement gives way to the one being opened, kept first if unsaved.
    hooks_.keepUnsavedWork();
    canvas_.Cls();
    // The lists are replaced by the file's once it is read, each once (a failed read empties
    // them): the views lay each list out once.
    document_.setComment(QString());
    document_.clearHighlight();
    document_.showButtonsAfter(toolbarset::Step::DataOpening);
    document_.setCommentEditable(true);

    // Whatever fails, the user is left with the clean start of a new measurement rather
    // than a half-read one whose lists do not fit together.
    const auto fail = [this] {
        document_.clearLists();
        hooks_.returnToStart();
        ui_.msgBox(kOpenFailed, toolkit::vbOKOnly);
    };

    const std::optional<QByteArray> bytes = fileBytes(path);
    const std::optional<datafile::Contents> contents =
        bytes ? datafile::readDataFile(*bytes) : std::nullopt;
    const std::optional<datafile::StoredDrawing> drawing =
        contents ? datafile::storedDrawing(*contents) : std::nullopt;
    const auto size = contents ? storedSize(*contents) : std::nullopt;
    if (!drawing || !size) {
        fail();
        return;
    }

    document_.setContents(contents->fpath, contents->lists, contents->fitconst, contents->fitslope, contents->model,
                          contents->lanes, contents->quantity,
                          contents->laneNames, contents->loading);
    document_.setComment(contents->comment);

    // The canvas takes the size it had when the file was saved, so that the stored
    // positions fall on the same places of the picture; a maximized window stays so.
    const auto [height, width] = *size;
    document_.setPaintedSize(width, height);
    recompute_.restorePaintedSize();
    canvas_.Cls();
    if (!recompute_.PaintGelPicture(st_.fpath)) {
        // A data file moved with its picture copy finds the copy beside it; the path
        // stored in the file stays as it is.
        const QString beside = datafile::copyPath(path);
        if (beside == st_.fpath || !recompute_.PaintGelPicture(beside)) {
            fail();
            return;
        }
        document_.setPicture(beside);
    }

    document_.setMode(kPicturePainted);
    document_.showButtonsAfter(toolbarset::Step::DataOpened);

    // Drawn from the stored texts as they are; nothing is recomputed.
    const toolkit::CanvasImage::Batch batch(canvas_);
    for (const StoredLine* line : {&drawing->start, &drawing->end})
        canvas_.line(line->x1, line->y1, line->x2, line->y2, toolkit::kRed);
    document_.setLineFits(drawing->start.slope, drawing->start.constant, drawing->end.slope, drawing->end.constant);

    for (const datafile::StoredBand& marker : drawing->markers)
        bandmarks::drawMarker(canvas_, marker.x, marker.y, marker.mass);
    document_.setMode(kSamplePicking);
    for (const datafile::StoredBand& sample : drawing->samples) {
        bandmarks::drawCross(canvas_, sample.x, sample.y, toolkit::kGreen);
        bandmarks::drawSampleLabel(canvas_, sample.x, sample.y, sample.mass);
    }
    // The file opened starts a history of its own.
    document_.startFreshHistory();
    lastPath_ = path;
    if (hooks_.fileUsed)
        hooks_.fileUsed(path);
    if (contents->unknownModel)
        ui_.msgBox(kUnknownModel.arg(*contents->unknownModel));
}

}  // namespace datafile
