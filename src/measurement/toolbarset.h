// The toolbar's enabled set, all in one table: the twelve buttons after each step of the
// workflow, and the buttons that follow the measurement and the window (Curve, Undo, Redo,
// Snap, Profile, Detect, View, Lanes, Quantity).
#pragma once

#include <cstdint>

namespace toolbarset {

// A step of the workflow that changes which of the twelve buttons take a click.
enum class Step {
    Start,           // no picture: Open, Data open and Help
    PicturePainted,  // a new measurement on its picture (Open, Reset): all but Analyze, Output, Save
    SettingStarted,  // Setting pressed: Setting is spent
    RangeEntry,      // the lines being entered: no command
    MarkerEntry,     // the range set on a new measurement: marker entry, nothing to analyse or keep yet
    RangeReset,      // the range re-set with the markers kept: sample picking goes on
    MoreMarkers,     // the settings window's "マーカーの追加": Analyze only with two markers
    Analyzed,        // Analyze: Setting is spent
    Redrawn,         // the canvas redrawn: Analyze with two markers, Save with two samples
    MassesListed,    // the masses listed: Output with two markers
    SampleAdded,     // a sample band added: Save and Output
    SamplesEmptied,  // the last sample deleted: nothing to save
    DataOpening,     // Data open under way: Setting and Analyze off, Reset on
    DataOpened,      // a data file's measurement shown: Analyze, Print, Output, Data open, Save
};

// The set (bit n: button n) after a step, from the set before and the measurement's counts.
std::uint32_t after(std::uint32_t buttons, Step step, int markers, int samples);

// What the buttons that follow the measurement and the window go by.
struct Facts {
    std::uint8_t flag = 0;          // the workflow mode
    int markers = 0;                // entries of the Marker list
    bool takesInput = true;         // no secondary window holds the main window
    bool canUndo = false, canRedo = false;
    bool commentTyped = false;      // the comment box holds text not yet an edit
    bool lanesEditable = false;     // lanes can be drawn between the range lines
};

// The set of Curve, Undo, Redo, Snap, Profile, Detect, View, Lanes and Quantity (bit n: button n).
std::uint32_t followers(const Facts& facts);
// The bits followers() decides.
std::uint32_t followerMask();

}  // namespace toolbarset
