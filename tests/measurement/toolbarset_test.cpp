// The toolbar's enabled set: the twelve buttons after every step of the workflow from a set
// before, and the buttons that follow the measurement and the window, mode by mode.
#include "measurement/measurementstate.h"
#include "measurement/toolbarbuttons.h"
#include "measurement/toolbarset.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using toolbarset::Step;

// The twelve as the toolbar shows them, Open first: "1" enabled, "0" not.
std::string row(std::uint32_t set)
{
    // Bits outside the listed buttons never show up here, so a comparison through this text says
    // nothing about them; the test of the other buttons covers those.
    std::string text;
    // The order of this list fixes which character stands for which button, and set() must keep
    // the same order or the tables below change meaning. The shift binds tighter than the &, so
    // the bit is moved down first and then masked.
    for (const int index : {btnOpenIndex, btnSettingIndex, btnAnalyzeIndex, btnResetIndex, btnPrintIndex,
                            btnOutputIndex, btnFileOpenIndex, btnSaveIndex, btnHelpIndex})
        text += (set >> index & 1u) != 0 ? '1' : '0';
    return text;
}

// The inverse of row(): "100000101" sets the bits of Open, FileOpen and Help. The text may be
// shorter than the index list but not longer, because each position is used as an index into it
// without a check.
std::uint32_t set(const std::string& text)
{
    std::uint32_t bits = 0;
    const int indexes[] = {btnOpenIndex, btnSettingIndex, btnAnalyzeIndex, btnResetIndex, btnPrintIndex,
                           btnOutputIndex, btnFileOpenIndex, btnSaveIndex, btnHelpIndex};
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '1')
            bits |= 1u << indexes[i];
    return bits;
}

}  // namespace

// Each case runs one step alone on a given set, so no case depends on the one before it.
TEST(ToolbarSet, EachStepOfTheWorkflowLeavesItsButtons)
{
    // The before column separates steps that impose a set from steps that only add to it. Start
    // gives "100000101" from all and from none, while Redrawn leaves "111111111" as it is. The
    // counts decide the thresholds: Redrawn with 2 markers and 1 sample turns on Analyze but not
    // Save, and 2 samples bring Save too.
    const struct {
        const char* name;
        Step step;
        const char* before;
        int markers, samples;
        const char* after;
    } cases[] = {
        {"start, from all", Step::Start, "111111111", 0, 0, "100000101"},
        {"start, from none", Step::Start, "000000000", 0, 0, "100000101"},
        {"picture painted", Step::PicturePainted, "111111111", 0, 0, "110110101"},
        {"picture painted, from the start", Step::PicturePainted, "100000101", 0, 0, "110110101"},
        {"Setting pressed", Step::SettingStarted, "110110101", 0, 0, "100110101"},
        {"range entry", Step::RangeEntry, "111111111", 3, 2, "000000000"},
        {"marker entry", Step::MarkerEntry, "000000000", 0, 0, "100110101"},
        {"marker entry takes nothing", Step::MarkerEntry, "111111111", 3, 2, "100110101"},
        {"range re-set", Step::RangeReset, "000000000", 3, 2, "101111111"},
        {"more markers, two", Step::MoreMarkers, "101111111", 2, 2, "101110101"},
        {"more markers, one", Step::MoreMarkers, "101111111", 1, 0, "100110101"},
        {"Analyze", Step::Analyzed, "111110101", 2, 0, "101110101"},
        {"redraw, one marker keeps Analyze off", Step::Redrawn, "100110101", 1, 1, "100110101"},
        {"redraw disables nothing", Step::Redrawn, "111111111", 1, 1, "111111111"},
        {"redraw, two markers", Step::Redrawn, "100110101", 2, 1, "101110101"},
        {"redraw, two samples", Step::Redrawn, "100110101", 3, 2, "101110111"},
        {"redraw, samples without markers", Step::Redrawn, "100110101", 0, 2, "100110111"},
        {"masses, one marker", Step::MassesListed, "101110101", 1, 3, "101110101"},
        {"masses, two markers", Step::MassesListed, "101110101", 2, 0, "101111101"},
        {"sample added", Step::SampleAdded, "101110101", 2, 1, "101111111"},
        {"a sample left", Step::SamplesEmptied, "101111111", 2, 1, "101111111"},
        {"no sample left", Step::SamplesEmptied, "101111111", 2, 0, "101111101"},
        {"Data open under way", Step::DataOpening, "110010101", 0, 0, "100110101"},
        {"Data open done", Step::DataOpened, "100110101", 2, 2, "101111111"},
    };
    // EXPECT lets the loop go on after a failure, so the case's name is needed to tell which one
    // differed.
    for (const auto& c : cases)
        EXPECT_EQ(row(toolbarset::after(set(c.before), c.step, c.markers, c.samples)), c.after) << c.name;
}

// The input holds only the follower bits, all set, so a step that cleared one would fail. The mask
// drops the workflow buttons that the step itself turns on.
TEST(ToolbarSet, TheStepsLeaveTheOtherButtonsAlone)
{
    const std::uint32_t others = toolbarset::followerMask();
    for (const Step step : {Step::Start, Step::PicturePainted, Step::RangeEntry, Step::RangeReset, Step::DataOpened})
        EXPECT_EQ(toolbarset::after(others, step, 2, 2) & others, others);
}

// The followers are worked out from the facts alone, with no set from before.
TEST(ToolbarSet, TheFollowersGoByTheModeAndTheWindow)
{
    // Curve, Undo, Redo, Snap, Profile, Detect, View, Lanes.
    const auto followers = [](const toolbarset::Facts& facts) {
        // The on column is read in this list's order, which is separate from row()'s.
        std::string text;
        for (const int index : {btnCurveIndex, btnUndoIndex, btnRedoIndex, btnSnapIndex, btnProfileIndex,
                                btnDetectIndex, btnViewIndex, btnLanesIndex})
            text += (toolbarset::followers(facts) >> index & 1u) != 0 ? '1' : '0';
        return text;
    };
    // "start line" and "marker entry, two markers" differ only in the mode, yet Curve, Undo, Redo
    // and Detect are on only in the second. In the last case the false flag after the count turns
    // all eight off, whatever the mode and count.
    const struct {
        const char* name;
        toolbarset::Facts facts;
        const char* on;
    } cases[] = {
        {"no picture", {kNoPicture, 0, true, false, false, false, false}, "00000000"},
        {"picture painted", {kPicturePainted, 0, true, false, false, false, false}, "00011010"},
        {"start line", {kStartLine, 2, true, true, true, false, true}, "00011011"},
        {"end line", {kEndLine, 0, true, true, false, true, false}, "00011010"},
        {"marker entry, one marker", {kMarkerEntry, 1, true, true, false, false, true}, "01011111"},
        {"marker entry, two markers", {kMarkerEntry, 2, true, true, true, false, true}, "11111111"},
        {"sample picking, comment typed", {kSamplePicking, 3, true, false, true, true, false}, "11011110"},
        {"a window holds the main one", {kSamplePicking, 3, false, true, true, false, true}, "00000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(followers(c.facts), c.on) << c.name;
}
