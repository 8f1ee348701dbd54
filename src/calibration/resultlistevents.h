// What the user does on the Sample and Marker list views, turned into the result lists' steps:
// a selection or a click, the right button, Delete, F2 or a double click, leaving the list.
#pragma once

#include "calibration/resultlists.h"

#include <QObject>
#include <functional>

class MeasurementDocument;
class QListView;

namespace calibration {

class ResultListEvents : public QObject {
    Q_OBJECT
public:
    using Which = ResultLists::Which;

    // beforeStep: what a step of the lists does first (the comment typed becomes an edit);
    // takesInput: whether the main window takes input now.
    ResultListEvents(MeasurementDocument& document, ResultLists& lists, QListView& samples, QListView& markers,
                     std::function<void()> beforeStep, std::function<bool()> takesInput);

    // The lists' handlers (List1_Click, List5_MouseDown ...).
    void click(Which list);
    void lostFocus(Which list);
    void mouseDown(Which list, int button);
    void editMarkerMass(int index);
    // Selects an entry (scrolled into view) as a click on it does.
    void selectEntry(Which list, int row);

signals:
    // An entry was chosen: the canvas position of its band.
    void bandChosen(double x, double y);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QListView& view(Which list) const { return list == Which::Samples ? samples_ : markers_; }

    MeasurementDocument& document_;
    ResultLists& lists_;
    QListView& samples_;
    QListView& markers_;
    std::function<void()> beforeStep_;
    std::function<bool()> takesInput_;
    bool clickHandled_ = false;  // the press already reported a changed selection
};

}  // namespace calibration
