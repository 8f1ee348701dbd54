// LibreOffice Calc as the spreadsheet application of Output, over UNO. Built into its own
// module, loaded at run time, so that the program runs without LibreOffice.
#pragma once

#include "output/spreadsheet.h"

#include <QString>

namespace spreadsheet {

class LibreOfficeCalc : public Automation {
public:
    struct Settings {
        // The pipe the office is asked to listen on: fixed for the user, so that the office
        // one Output started is found again by the next.
        QString pipeName;
        // The office's program folder: soffice, and fundamentalrc for the UNO bootstrap.
        QString programDir;
        // How long a starting office is waited for, and an office already open that is
        // asked to listen on the pipe.
        int startTimeoutMs = 30000;
        int handOverTimeoutMs = 10000;
    };
    static Settings defaultSettings();

    explicit LibreOfficeCalc(Settings settings);

    // The office that listens on the pipe; or the user's open LibreOffice, asked to listen
    // on it. None when no LibreOffice runs.
    std::shared_ptr<Application> attach() override;
    // Starts LibreOffice listening on the pipe and waits until it answers.
    std::shared_ptr<Application> start() override;

private:
    std::shared_ptr<Application> connect() const;
    std::shared_ptr<Application> startAndWait(int timeoutMs) const;
    bool userOfficeRunning() const;

    Settings settings_;
};

}  // namespace spreadsheet

// The module's entry: a new LibreOfficeCalc with the default settings, owned by the caller.
extern "C" spreadsheet::Automation* mobirun_calc_automation();
