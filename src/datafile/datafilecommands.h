// Save and Data open: the measurement written to a data file with a copy of its picture,
// and a data file read back and drawn from its stored texts.
#pragma once

#include "datafile/savefiles.h"

#include <QString>
#include <functional>

class MeasurementDocument;
struct MeasurementState;
namespace calibration { class Recompute; }
namespace toolkit { class CanvasImage; class Interaction; struct CommonDialog; }

namespace datafile {

class DataFileCommands {
public:
    // What only the window can do for them.
    struct Hooks {
        std::function<void()> keepUnsavedWork;  // the measurement replaced is kept first
        std::function<void()> returnToStart;    // a file that cannot be opened leaves a clean start
        std::function<void(const QString&)> fileUsed = {};  // a data file saved or opened
        std::function<void(const QString&)> notice = {};    // a line for the status line
    };

    DataFileCommands(MeasurementDocument& document, toolkit::Interaction& ui, toolkit::CanvasImage& canvas,
                     calibration::Recompute& recompute, toolkit::CommonDialog& saveDialog,
                     toolkit::CommonDialog& openDialog, Hooks hooks);

    // Save, with the comment as the document holds it; saveStepCheck lets tests fail a step.
    void SaveDataFile(const std::function<bool(SaveStep)>& saveStepCheck);
    // Data open through its dialog, or of a file already chosen.
    void OpenDataFile();
    void openDataFileAt(const QString& path);
    // The data file last saved or opened; empty before the first.
    const QString& lastPath() const { return lastPath_; }

private:
    MeasurementDocument& document_;
    const MeasurementState& st_;
    toolkit::Interaction& ui_;
    toolkit::CanvasImage& canvas_;
    calibration::Recompute& recompute_;
    toolkit::CommonDialog& saveDialog_;
    toolkit::CommonDialog& openDialog_;
    Hooks hooks_;
    QString lastPath_;
};

}  // namespace datafile
