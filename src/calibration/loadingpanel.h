// The quantity window's part for Western blots: the selected band made the target ("対象") or
// the loading control ("ローディングコントロール") of its lane, both taken to every lane
// ("すべてのレーンで"), or each lane's whole signal as its control; then per lane target ÷ control
// and the fold change against the control group, and per group mean, SD, n and CV. Every
// change is an edit of the measurement, undone as any other.
#pragma once

#include "calibration/loadingcontrol.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class MeasurementDocument;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

class LoadingPanel : public QWidget {
    Q_OBJECT
public:
    enum Column { LaneColumn, NameColumn, GroupColumn, TargetColumn, ControlColumn, RatioColumn, FoldColumn,
                  NotesColumn, ColumnCount };

    // selected: the band chosen in the quantity table, none when no row is.
    LoadingPanel(MeasurementDocument& document,
                 std::function<std::optional<quantitytext::BandPlace>()> selected, QWidget* parent = nullptr);

    // Shows the lanes' figures from the quantities as they now stand.
    void show(const calibration::QuantityTable& quantities, std::shared_ptr<const analysis::GelPicture> picture,
              const gellanes::Lanes& lanes);
    const calibration::LoadingTable& table() const { return table_; }
    // The lanes' table and the groups' as tab-separated text: what "コピー" copies.
    QString tableText() const;

    void makeTarget();
    void makeControl();
    void takeToEveryLane();

    QPushButton* targetButton = nullptr;     // "対象"
    QPushButton* controlButton = nullptr;    // "ローディングコントロール"
    QPushButton* everyLaneButton = nullptr;  // "すべてのレーンで"
    QCheckBox* totalLaneBox = nullptr;       // "レーン全体の信号で割る"
    QComboBox* controlGroupBox = nullptr;    // "対照群"
    QTableWidget* laneTable = nullptr;
    QLabel* summaryLabel = nullptr;          // the groups' figures and what was left out
    QPushButton* copyButton = nullptr;       // "コピー"

private:
    void edit(const loadingtext::Settings& settings, const QString& what);
    void choose(bool target);

    MeasurementDocument& document_;
    std::function<std::optional<quantitytext::BandPlace>()> selected_;
    calibration::QuantityTable quantities_;
    std::shared_ptr<const analysis::GelPicture> picture_;  // where flat tops are looked for
    gellanes::Lanes lanes_;                                // where a control of another tier is measured
    calibration::LoadingTable table_;
    QString missing_;  // the lanes "すべてのレーンで" found no band in, until the next edit
    bool filling_ = false;
};
