// The band quantity window "バンド定量": every band of the measurement with its volume, its share
// of its lane, its ratio to the reference band and its amount from the standards, following the
// measurement live; the method, the ladder's load, the reference and the standards set here are
// edits of the measurement, undone as any other.
#pragma once

#include "calibration/quantities.h"
#include "analysis/gellanes.h"
#include "ladder/ladderchoice.h"

#include <QIcon>
#include <QWidget>
#include <functional>

class LoadingPanel;
class MeasurementDocument;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTableWidgetItem;
namespace toolkit { class CanvasImage; }

class QuantityWindow : public QWidget {
    Q_OBJECT
public:
    // Columns of the table.
    enum Column { LaneColumn, KindColumn, MassColumn, VolumeColumn, PercentColumn, RatioColumn, AmountColumn,
                  RangeColumn, ErrorColumn, NotesColumn, ColumnCount };

    // It reads the measurement's lists and settings, the canvas's full picture and the lanes (asked
    // at every refresh), and the ladders of the library; it follows the document's changes.
    QuantityWindow(MeasurementDocument& document, const toolkit::CanvasImage& canvas,
                   std::function<const gellanes::Lanes&()> lanes, ladder::LadderFolders folders,
                   QWidget* parent = nullptr);

    // Recomputes and shows the table now; the window does this by itself after each change
    // while it is shown.
    void refresh();
    const calibration::QuantityTable& table() const { return table_; }
    // The table as tab-separated text, a heading line first: what "コピー" and Ctrl+C copy.
    QString tableText() const;
    void copyTable();

    // The method remembered for the next measurement ("gaussians" or "borders").
    static QString rememberedMethod();

    QLabel* ladderLabel = nullptr;     // the ladder whose amounts the markers take, and its own load
    QLineEdit* loadEdit = nullptr;     // µg of ladder loaded in its lane
    // Whose load loadEdit holds: "すべてのラダーレーン" (the load of every ladder lane without its
    // own), then each ladder lane ("レーン 3", its number as data).
    QComboBox* loadLaneBox = nullptr;
    QCheckBox* poolBox = nullptr;      // "ラダーレーンをまとめる": one curve over every ladder lane
    QRadioButton* gaussianButton = nullptr;  // "ガウス"
    QRadioButton* borderButton = nullptr;    // "境界"
    QTableWidget* bandTable = nullptr;
    QPushButton* referenceButton = nullptr;  // "参照にする": the selected band becomes the reference
    QPushButton* copyButton = nullptr;       // "コピー"
    QPushButton* laneNamesButton = nullptr;  // "レーン名...": the lane table
    QLabel* curveLabel = nullptr;            // the standard curve: its kind, its standards, its error
    LoadingPanel* loadingPanel = nullptr;    // the target, the loading control and the fold change

signals:
    // Shown or hidden; the method the table takes its volumes by.
    void shownChanged(bool shown, const QString& method);
    // The user asks for the lane table.
    void laneNamesWanted();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void edit(const quantitytext::Settings& settings, const QString& what);
    quantitytext::Settings currentSettings() const;
    void chooseMethod(const QString& method);
    void takeLoad();
    void showLoad();
    void takePooling(bool pooled);
    void takeReference();
    void takeAmount(QTableWidgetItem* item);
    std::optional<ladder::Ladder> ladder(const quantitytext::Settings& settings) const;

    MeasurementDocument& document_;
    const toolkit::CanvasImage& canvas_;
    std::function<const gellanes::Lanes&()> lanes_;
    ladder::LadderFolders folders_;
    calibration::QuantityTable table_;
    calibration::VolumeCache volumeCache_;  // the lanes' volumes an edit did not change
    bool filling_ = false;  // the table is being filled: its changes are the program's
};

// The toolbar icon of the window, at 16 or 32 pixels: three bands of falling weight in a lane,
// the brightest with a bar of its amount beside it.
QIcon quantityIcon();
QImage quantityIconImage(int size);
