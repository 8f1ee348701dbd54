// The main window's secondary windows: opened on its commands, kept while they are open, and
// let go in the order the document needs (the windows that follow it go before it).
#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <memory>
#include <optional>

class CurveWindow;
class Form1;
class Form2;
class Form3;
class HelpWindow;
class MeasurementDocument;
class ProfileWindow;
class QuantityWindow;
class LaneNamesWindow;
class ComparisonWindow;
class QEvent;
class QWidget;
class ViewPanel;
namespace toolkit { class Interaction; }
namespace canvas { class CanvasClicks; }

class SecondaryWindows : public QObject {
public:
    SecondaryWindows(Form1& main, MeasurementDocument& doc, toolkit::Interaction& ui, canvas::CanvasClicks& clicks);
    // The curve, profile and quantity windows follow the lists and the document: they go first.
    ~SecondaryWindows() override;

    CurveWindow* curveWindow() const;
    void showCurveWindow();
    ViewPanel* viewPanel() const;
    void showViewPanel();
    ProfileWindow* profileWindow() const;
    void showProfileWindow();
    QuantityWindow* quantityWindow() const;
    void showQuantityWindow();
    LaneNamesWindow* laneNamesWindow() const;
    void showLaneNamesWindow();
    ComparisonWindow* comparisonWindow() const;
    void showComparisonWindow();
    HelpWindow* helpWindow() const;
    void help();

    // The image open window (the Open command) and the settings window (the range setup),
    // during which the main window takes no input.
    Form2* imageOpenWindow() const { return form2_.get(); }
    Form3* settingsWindow() const { return form3_.get(); }
    void openImage();
    void destroyImageOpenWindow();
    void showSettingsWindow();
    void closeSettingsWindow();
    void destroySettingsWindow();
    // The main window closes: the curve window, the settings and the image open window with it.
    void closeAll();

    // The profile shows the lane of the last band chosen; a new measurement forgets it.
    void bandChosen(double x, double y);
    void forgetBandClick() { lastBandClick_.reset(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followLastBandClick();
    // A window that leaves the main window enabled: the main window's keys work in it, turning
    // to it ends an armed Detect, and closed while in front it gives the focus back.
    void beside(QWidget& window, bool sharesKeys = true);

    Form1& main_;
    MeasurementDocument& doc_;
    toolkit::Interaction& ui_;
    canvas::CanvasClicks& clicks_;
    std::unique_ptr<Form2> form2_;
    std::unique_ptr<Form3> form3_;
    QPointer<HelpWindow> helpWindow_;  // the help shown by the program itself, while open
    QPointer<CurveWindow> curveWindow_;
    QPointer<ProfileWindow> profileWindow_;
    QPointer<QuantityWindow> quantityWindow_;
    QPointer<LaneNamesWindow> laneNamesWindow_;
    QPointer<ComparisonWindow> comparisonWindow_;
    QPointer<ViewPanel> viewPanel_;
    std::optional<QPointF> lastBandClick_;  // canvas position of the last marker or sample click
};
