// The toolbar's enabled set after each step, and the buttons that follow the measurement.
#include "measurement/toolbarset.h"

#include "measurement/measurementstate.h"
#include "measurement/toolbarbuttons.h"

#include <initializer_list>

namespace toolbarset {

namespace {

// Button 1 is bit 1, value 2; bit 0 stays unused. An index must be below 32 to fit the set.
constexpr std::uint32_t bit(int index) { return 1u << index; }

std::uint32_t bits(std::initializer_list<int> indexes)
{
    std::uint32_t set = 0;
    for (const int index : indexes)
        set |= bit(index);
    return set;
}

// The twelve buttons of the commands.
const std::uint32_t kCommands = bits({btnOpenIndex, btnSettingIndex, btnAnalyzeIndex, btnResetIndex, btnPrintIndex,
                                      btnOutputIndex, btnFileOpenIndex, btnSaveIndex, btnHelpIndex});

// off is applied last, so a button named in both ends up disabled. Buttons named in neither keep
// their state.
std::uint32_t with(std::uint32_t buttons, std::uint32_t on, std::uint32_t off) { return (buttons | on) & ~off; }

}  // namespace

// Changes only bits of kCommands; those of followers() pass through as they came. The counts
// matter only to MoreMarkers, Redrawn, MassesListed and SamplesEmptied.
std::uint32_t after(std::uint32_t buttons, Step step, int markers, int samples)
{
    switch (step) {
    case Step::Start:
        return with(buttons, bits({btnOpenIndex, btnFileOpenIndex, btnHelpIndex}),
                    bits({btnSettingIndex, btnAnalyzeIndex, btnResetIndex, btnPrintIndex, btnOutputIndex,
                          btnSaveIndex}));
    case Step::PicturePainted:
        return with(buttons,
                    bits({btnOpenIndex, btnSettingIndex, btnResetIndex, btnPrintIndex, btnFileOpenIndex,
                          btnHelpIndex}),
                    bits({btnAnalyzeIndex, btnOutputIndex, btnSaveIndex}));
    case Step::SettingStarted:
    case Step::Analyzed:
        return with(buttons, 0, bit(btnSettingIndex));
    case Step::RangeEntry:
        // Help goes off here too, as it is part of kCommands.
        return with(buttons, 0, kCommands);
    case Step::MarkerEntry:
        return with(buttons, bits({btnOpenIndex, btnResetIndex, btnPrintIndex, btnFileOpenIndex, btnHelpIndex}),
                    bits({btnSettingIndex, btnAnalyzeIndex, btnOutputIndex, btnSaveIndex}));
    case Step::RangeReset:
        // Turns on everything in kCommands but Setting without looking at the counts.
        return with(buttons, kCommands & ~bit(btnSettingIndex), bit(btnSettingIndex));
    case Step::MoreMarkers: {
        const std::uint32_t set =
            with(buttons, bits({btnOpenIndex, btnResetIndex, btnPrintIndex, btnFileOpenIndex, btnHelpIndex}),
                 bits({btnSettingIndex, btnOutputIndex, btnSaveIndex}));
        // Sets or clears Analyze outright: one marker disables it even if it was on, two enable
        // it. Redrawn only ever enables it.
        return markers > 1 ? with(set, bit(btnAnalyzeIndex), 0) : with(set, 0, bit(btnAnalyzeIndex));
    }
    case Step::Redrawn:
        // Nothing is disabled by a redraw: a button already on stays on.
        return with(buttons, (markers > 1 ? bit(btnAnalyzeIndex) : 0) | (samples > 1 ? bit(btnSaveIndex) : 0), 0);
    case Step::MassesListed:
        return with(buttons, markers >= 2 ? bit(btnOutputIndex) : 0, 0);
    case Step::SampleAdded:
        return with(buttons, bits({btnSaveIndex, btnOutputIndex}), 0);
    case Step::SamplesEmptied:
        // While samples remain, Save keeps its state; it is not turned on here.
        return with(buttons, 0, samples == 0 ? bit(btnSaveIndex) : 0);
    case Step::DataOpening:
        return with(buttons, bit(btnResetIndex), bits({btnSettingIndex, btnAnalyzeIndex}));
    case Step::DataOpened:
        return with(buttons, bits({btnAnalyzeIndex, btnPrintIndex, btnOutputIndex, btnFileOpenIndex, btnSaveIndex}),
                    0);
    }
    // Reached only by a value outside Step. Without a default label, the compiler can warn when a
    // new step has no case.
    return buttons;
}

// Built from the facts alone, with no earlier set: a clear bit means disabled. followerMask()
// tells which bits of the result count when it is merged with the set from after().
std::uint32_t followers(const Facts& facts)
{
    const bool enteringRange = facts.flag == kStartLine || facts.flag == kEndLine;
    const bool takesCommands = facts.takesInput && !enteringRange;
    // Unlike takesCommands, this stays true while the start or end line is being entered, so Snap,
    // Profile, View and Quantity remain enabled then.
    const bool painted = facts.flag != kNoPicture && facts.takesInput;
    const bool detecting = facts.flag == kMarkerEntry || facts.flag == kSamplePicking;
    std::uint32_t set = 0;
    // Curve with two markers whenever the toolbar takes commands.
    if (takesCommands && facts.markers >= 2)
        set |= bit(btnCurveIndex);
    // The comment typed is the first edit undone, and nothing is redone over it.
    if (takesCommands && (facts.canUndo || facts.commentTyped))
        set |= bit(btnUndoIndex);
    // With a redo at hand and text typed in the comment box, Undo is on and Redo off.
    if (takesCommands && facts.canRedo && !facts.commentTyped)
        set |= bit(btnRedoIndex);
    if (painted)
        set |= bits({btnSnapIndex, btnProfileIndex, btnViewIndex, btnQuantityIndex});
    // Detection is offered only in modes 3 and 5, marker entry and sample picking.
    if (painted && detecting)
        set |= bit(btnDetectIndex);
    if (painted && facts.lanesEditable)
        set |= bit(btnLanesIndex);
    return set;
}

// Must name every button followers() can set; one added there needs its bit here as well.
std::uint32_t followerMask()
{
    return bits({btnCurveIndex, btnUndoIndex, btnRedoIndex, btnSnapIndex, btnProfileIndex, btnDetectIndex,
                 btnViewIndex, btnLanesIndex, btnQuantityIndex});
}

}  // namespace toolbarset
