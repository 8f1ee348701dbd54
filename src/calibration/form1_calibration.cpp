// The calibration fit and the sample band masses of the main window.
#include "app/form1.h"

#include "calibration/bandmarks.h"
#include "calibration/bandmass.h"
#include "calibration/fit.h"
#include "calibration/massnotice.h"
#include "toolkit/canvas.h"

// Silent: every caller runs band next, and band tells the user what is wrong.
void Form1::FitLine() { calibration::refit(state()); }

void Form1::band()
{
    // The refit FitLine does; its outcome also says whether the masses can be computed.
    const calibration::MarkerFit fit = calibration::refit(state());
    const calibration::SampleMasses samples = calibration::recomputeSamples(state(), fit.calibration);

    {
        const toolkit::Canvas::Batch batch(*Picture1);
        for (const calibration::SampleMass& sample : samples.samples) {
            if (!sample.position)
                continue;
            const double x = sample.position->x();
            const double y = sample.position->y();
            bandmarks::drawCross(*Picture1, x, y, toolkit::kGreen);
            bandmarks::drawSampleLabel(*Picture1, x, y, sample.massText);
        }
    }

    if (state().List5.ListCount() >= 2)
        setButtonEnabled(btnOutputIndex, true);

    if (const auto notice = calibration::massNotice(fit, state().List5.items(), samples))
        ui().msgBox(*notice);
}
