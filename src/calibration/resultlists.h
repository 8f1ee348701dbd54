// The Sample and Marker result lists: a click highlights the entry's band, leaving the list
// gives it its colour back, the right button or Delete deletes the selected entry, and a
// marker's mass is typed anew in place. One code path serves both lists.
#pragma once

class MeasurementDocument;
class QListView;
namespace toolkit { class CanvasImage; class Interaction; }

namespace calibration {

class Recompute;

class ResultLists {
public:
    enum class Which { Samples, Markers };

    ResultLists(MeasurementDocument& document, toolkit::Interaction& ui, toolkit::CanvasImage& canvas,
                Recompute& recompute, QListView& samples, QListView& markers);

    // The handlers of List1 (Samples) and List5 (Markers).
    void click(Which list);
    void lostFocus(Which list);
    void mouseDown(Which list, int button);
    // A double click or F2 on a marker entry, in marker entry and sample picking: the mass
    // prompt with the entry's text; a changed, usable mass replaces it, the fit and every
    // sample follow, and the mode stays.
    void editMarkerMass(int index);

    // The entry the user selected in a list view, -1 when none: never merely the current
    // row, which a click below the entries or Tab into the list leaves without a selection.
    static int selectedIndex(const QListView& view);

private:
    QListView& view(Which list) const { return list == Which::Samples ? samples_ : markers_; }

    MeasurementDocument& document_;
    toolkit::Interaction& ui_;
    toolkit::CanvasImage& canvas_;
    Recompute& recompute_;
    QListView& samples_;
    QListView& markers_;
};

}  // namespace calibration
