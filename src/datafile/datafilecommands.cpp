// Save and Data open: the data file with its picture copy, written and read.
#include "datafile/datafilecommands.h"

#include "calibration/recompute.h"
#include "measurement/measurementdocument.h"
#include "toolkit/interaction.h"
#include "calibration/bandmarks.h"
#include "datafile/datafileformat.h"
#include "datafile/recovery.h"
#include "datafile/savefiles.h"
#include "datafile/storeddrawing.h"
#include "toolkit/canvasimage.h"
#include "toolkit/numbertext.h"

#include <QDir>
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
// After the two messages of any other failed save, with the file and the reason.
const QString kPairAsItWas = QStringLiteral("%1 とその画像のコピーは、保存する前のままです。");
const QString kNothingWritten = QStringLiteral("%1 は書き込まれていません。");
const QString kOpenFailed =
    QStringLiteral("何らかの原因で、ファイルを完全に開くことができませんでした。");
// After the open message, when the picture copy is what is missing.
const QString kCopyMissing = QStringLiteral(
    "画像のコピー %1 がありません。\n"
    "データファイルは、同じ名前の .gim ファイルと同じフォルダーに置いて開いてください。");
const QString kCopyUnreadable = QStringLiteral("画像のコピー %1 を、画像として読めません。\n%2");
const QString kCopyPutBack = QStringLiteral(
    "画像のコピー %1 は、保存が途中で終わったときに %2 という名前になっていたので、元の名前に戻しました。");
const QString kFilter = QStringLiteral("*.mrd|*.mrd");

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
    const QString copy = datafile::copyPath(path);
    const QString notice = storageNotice(st_, document_.comment(), copy);
    if (!notice.isEmpty() && ui_.msgBox(notice, toolkit::vbOKCancel) != toolkit::vbOK)
        return;

    // A measurement reopened from this very file already has its picture at the copy path.
    std::optional<datafile::PictureCopy> pictureCopy;
    if (st_.fpath != copy)
        pictureCopy = datafile::PictureCopy{st_.fpath, copy};

    const QByteArray bytes = dataFileBytes(st_, copy, document_.comment());
    QString error;
    datafile::SaveFailure failure = datafile::SaveFailure::None;
    // A save that dies on the way is set right at the next start from its note.
    const QString notes = st_.datapath.isEmpty() ? QString() : recovery::folder(st_);
    if (!datafile::writeMeasurementFiles(pictureCopy, path, bytes, &error, &failure, saveStepCheck, notes)) {
        ui_.msgBox(st_.fpath, toolkit::vbOKOnly);
        ui_.msgBox(kSaveFailed, toolkit::vbOKOnly);
        // Then why, and what is on the disk now.
        if (failure == datafile::SaveFailure::FolderTakesNoNewFile)
            ui_.msgBox(error + QLatin1Char('\n') + kFolderTakesNoNewFile, toolkit::vbOKOnly);
        else if (failure == datafile::SaveFailure::PreviousCopyKeptAside)
            ui_.msgBox(error, toolkit::vbOKOnly);
        else if (choice->replacing)
            ui_.msgBox(error + QLatin1Char('\n') + kPairAsItWas.arg(QDir::toNativeSeparators(path)), toolkit::vbOKOnly);
        else
            ui_.msgBox(error + QLatin1Char('\n') + kNothingWritten.arg(QDir::toNativeSeparators(path)), toolkit::vbOKOnly);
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
    if (!drawing) {
        fail();
        return;
    }
    // A window size the window cannot take would put every mark off its band: the file is
    // left as it is, with why.
    const auto size = datafile::storedWindowSize(*contents);
    if (!size) {
        document_.clearLists();
        hooks_.returnToStart();
        ui_.msgBox(datafile::refusalMessage(path, datafile::storedSizeProblem(*contents)), toolkit::vbOKOnly);
        return;
    }

    document_.setContents(contents->fpath, contents->lists, contents->fitconst, contents->fitslope, contents->model,
                          contents->lanes, contents->quantity, contents->doubtfulMarkers,
                          contents->unreadItems, contents->laneNames, contents->loading);
    document_.setPictureTransform(contents->picture);
    document_.setComment(contents->comment);

    // The canvas takes the size it had when the file was saved, so that the stored
    // positions fall on the same places of the picture; a maximized window stays so.
    const auto [width, height] = *size;
    document_.setPaintedSize(width, height);
    recompute_.restorePaintedSize();
    canvas_.Cls();
    QString pictureError;
    QString putBack;
    if (!recompute_.PaintGelPicture(st_.fpath, &pictureError)) {
        // A data file moved with its picture copy finds the copy beside it; the path
        // stored in the file stays as it is.
        const QString beside = datafile::copyPath(path);
        // A copy a save that did not finish left aside is the one this data file goes with.
        const QString aside = QFileInfo::exists(beside) ? QString() : copySetAside(beside);
        if (!aside.isEmpty() && QFile::rename(aside, beside))
            putBack = kCopyPutBack.arg(QDir::toNativeSeparators(beside), QDir::toNativeSeparators(aside));
        const bool besideTried = beside == st_.fpath && putBack.isEmpty();
        if (!besideTried)
            pictureError.clear();
        if (besideTried || !recompute_.PaintGelPicture(beside, &pictureError)) {
            // Which file is missing, so that the user can bring it back.
            const QString why = QFileInfo::exists(beside)
                                    ? kCopyUnreadable.arg(QDir::toNativeSeparators(beside), pictureError)
                                    : kCopyMissing.arg(QDir::toNativeSeparators(beside));
            fail();
            ui_.msgBox(why.trimmed(), toolkit::vbOKOnly);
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

    std::vector<bandmarks::LabelledBand> markers, samples;
    for (const datafile::StoredBand& marker : drawing->markers)
        markers.push_back({marker.x, marker.y, marker.mass});
    for (const datafile::StoredBand& sample : drawing->samples)
        samples.push_back({sample.x, sample.y, sample.mass});
    bandmarks::layOutLabels(canvas_, markers, samples);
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
    if (!putBack.isEmpty())
        ui_.msgBox(putBack, toolkit::vbOKOnly);
    if (hooks_.notice)
        hooks_.notice(datafile::repeatedItemsNotice(*contents));
    const QString unread = datafile::unreadItemsMessage(path, *contents);
    if (!unread.isEmpty())
        ui_.msgBox(unread);
}

}  // namespace datafile
