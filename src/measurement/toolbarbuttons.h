// The toolbar's buttons by index, as the measurement's enabled set names them; 5, 8 and 11
// are separators.
#pragma once

enum ToolbarButton : int {
    btnOpenIndex = 1,
    btnSettingIndex = 2,
    btnAnalyzeIndex = 3,
    btnResetIndex = 4,
    btnPrintIndex = 6,
    btnOutputIndex = 7,
    btnFileOpenIndex = 9,
    btnSaveIndex = 10,
    btnHelpIndex = 12,
    // After a separator (13) at the end: the standard curve window.
    btnCurveIndex = 14,
    // After another separator (15): undo and redo of the measurement's edits.
    btnUndoIndex = 16,
    btnRedoIndex = 17,
    // After a third separator (18): snapping to a band, the lane profile, band detection
    // and the view's levels.
    btnSnapIndex = 19,
    btnProfileIndex = 20,
    btnDetectIndex = 21,
    btnViewIndex = 22,
    // Editing the lanes.
    btnLanesIndex = 23,
    // How much is in each band.
    btnQuantityIndex = 24,
};
