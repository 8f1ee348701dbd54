// The window "比較": replicate blots (data files, each with its target and loading control)
// combined by group or lane name: per group the mean fold change, SD, n and CV, Welch's t-test of
// each group against the first, and the bar chart of the groups' means with their points and SD
// bars; the table copied as text and the chart as a picture, or saved as PNG or SVG.
#pragma once

#include "calibration/replicates.h"
#include "output/resulttables.h"
#include "toolkit/interaction.h"

#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

class ComparisonWindow : public QWidget {
    Q_OBJECT
public:
    ComparisonWindow(toolkit::Interaction& ui, QString dataFolder, resulttables::PaintedSize paintedSize,
                     QWidget* parent = nullptr);

    // The data files combined, in the order given; a file that cannot be read is said so and left out.
    void setFiles(const QStringList& files);
    const QStringList& files() const { return files_; }
    const calibration::ReplicateTable& table() const { return table_; }
    // The groups' and the tests' table as tab-separated text, as "コピー" copies it with the chart.
    QString tableText() const;
    QImage chartImage() const;

    void addFiles();   // "データファイルを追加...": the open dialog, one file at a time
    void copy();
    void saveChart();  // "グラフを保存...": PNG or SVG
    void print();      // "印刷...": the files, the groups' table, the tests and the chart on one page

    QListWidget* fileList = nullptr;
    QTableWidget* groupTable = nullptr;
    QLabel* testLabel = nullptr;   // Welch's tests and what was left out
    QWidget* chart = nullptr;
    QPushButton* addButton = nullptr;
    QPushButton* clearButton = nullptr;
    QPushButton* copyButton = nullptr;
    QPushButton* saveButton = nullptr;
    QPushButton* printButton = nullptr;

private:
    void refresh();

    toolkit::Interaction& ui_;
    QString dataFolder_;
    resulttables::PaintedSize paintedSize_;
    QStringList files_;
    QStringList failed_;
    calibration::ReplicateTable table_;
    toolkit::CommonDialog openDialog_, saveDialog_;
};
