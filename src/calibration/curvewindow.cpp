// The standard curve window: beside the main window, it follows the measurement live
// and shows the markers, the samples, the fitted line and how well the line fits.
#include "calibration/curvewindow.h"

#include "calibration/bandmass.h"
#include "calibration/curveplot.h"
#include "calibration/laddermasses.h"
#include "calibration/lanenames.h"
#include "calibration/lanenumbers.h"
#include "calibration/ranges.h"
#include "measurement/measurementdocument.h"
#include "toolkit/interaction.h"
#include "toolkit/numbertext.h"
#include "toolkit/windowplace.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageWriter>
#include <QLabel>
#include <QLocale>
#include <QMimeData>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

const QString kTitle = QStringLiteral("検量線");
const QString kSaveFailed = QStringLiteral("検量線の画像を保存できませんでした。\n%1\n%2");
const QString kSuspectMark = QStringLiteral("!");
const QString kNone = QStringLiteral("—");
const QString kExtrapolated = QStringLiteral("外挿");
const QString kLineRange = QStringLiteral("95 % 予測区間");
const QString kEstimate = QStringLiteral("目安");
const QString kRecommended = QStringLiteral("推奨");
const QString kLane = QStringLiteral("レーン");

// The export size of the plot when the window has not been laid out yet.
const QSize kDefaultPlotSize(640, 480);

QString percentText(double percent) { return calibration::signedPercentText(percent); }

// A table that shows its rows read-only and keeps no cursor.
void setUpTable(QTableWidget* table)
{
    table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setFocusPolicy(Qt::NoFocus);
}

QTableWidgetItem* cell(const QString& text, Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment);
    return item;
}

void markRed(QTableWidgetItem* item)
{
    item->setForeground(curveplot::kSuspectColour);
    QFont bold = item->font();
    bold.setBold(true);
    item->setFont(bold);
}

// A table as tall as its header and its first `rows` rows; longer ones scroll.
int tableHeight(const QTableWidget* table, int rows)
{
    int height = table->horizontalHeader()->sizeHint().height() + 2 * table->frameWidth();
    for (int r = 0; r < std::min(table->rowCount(), rows); ++r)
        height += table->rowHeight(r);
    return height;
}

}  // namespace

CurveWindow::CurveWindow(const MeasurementDocument& document, toolkit::Interaction& ui,
                         toolkit::CommonDialog& saveDialog, QWidget& main)
    : QWidget(&main, Qt::Window), document_(document), ui_(ui), saveDialog_(saveDialog), main_(main)
{
    setWindowTitle(kTitle);
    setObjectName(QStringLiteral("CurveWindow"));

    notDrawnLabel = new QLabel(this);
    notDrawnLabel->setAlignment(Qt::AlignCenter);
    modelSelector = new QComboBox(this);
    modelSelector->setObjectName(QStringLiteral("modelSelector"));
    for (const calibration::Model model : calibration::kModels)
        modelSelector->addItem(calibration::modelName(model));
    modelSelector->setToolTip(QStringLiteral("サンプルの分子量を求める検量モデル"));
    whyLabel = new QLabel(this);
    whyLabel->setObjectName(QStringLiteral("modelWhyLabel"));
    whyLabel->setStyleSheet(QStringLiteral("color: #c00000"));
    whyLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    laddersLabel = new QLabel(this);
    laddersLabel->setObjectName(QStringLiteral("laddersLabel"));
    laddersLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    laddersLabel->hide();
    plot = new curveplot::Plot(this);
    summaryLabel = new QLabel(this);
    summaryLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    markerTable = new QTableWidget(0, 5, this);
    markerTable->setHorizontalHeaderLabels({QString(), QStringLiteral("分子量"), QStringLiteral("Rf"),
                                            QStringLiteral("検量線の値"), QStringLiteral("誤差 (%)")});
    // A row click shows its band on the picture; the table itself keeps no cursor.
    setUpTable(markerTable);
    // The leave-one-out column, row for row beside the marker table; its scroll bar moves both.
    leaveOneOutTable = new QTableWidget(0, 1, this);
    leaveOneOutTable->setObjectName(QStringLiteral("leaveOneOutTable"));
    leaveOneOutTable->setHorizontalHeaderLabels({QStringLiteral("1点抜き誤差 (%)")});
    setUpTable(leaveOneOutTable);
    leaveOneOutTable->verticalHeader()->hide();
    leaveOneOutTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    leaveOneOutTable->setToolTip(
        QStringLiteral("そのマーカーを除いて当てはめた検量モデルが与える分子量の誤差。"
                       "Rf が最小・最大のマーカーは外挿になります"));
    markerTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(leaveOneOutTable->verticalScrollBar(), &QScrollBar::valueChanged,
            markerTable->verticalScrollBar(), &QScrollBar::setValue);
    connect(markerTable->verticalScrollBar(), &QScrollBar::valueChanged,
            leaveOneOutTable->verticalScrollBar(), &QScrollBar::setValue);

    modelTable = new QTableWidget(0, 4, this);
    modelTable->setObjectName(QStringLiteral("modelTable"));
    modelTable->setHorizontalHeaderLabels({QStringLiteral("モデル"), QStringLiteral("平均 (%)"),
                                           QStringLiteral("最大 (%)"), QString()});
    setUpTable(modelTable);
    modelTable->verticalHeader()->hide();
    modelTable->setSelectionMode(QAbstractItemView::NoSelection);
    modelTable->setToolTip(QStringLiteral("内側のマーカー（Rf が最小・最大のものを除く）の"
                                          "1点抜き誤差の絶対値。マーカーが4点以上のとき"));

    recommendationLabel = new QLabel(this);
    recommendationLabel->setObjectName(QStringLiteral("recommendationLabel"));
    recommendationLabel->setWordWrap(true);
    recommendationLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    sampleTable = new QTableWidget(0, 3, this);
    sampleTable->setObjectName(QStringLiteral("sampleTable"));
    setUpTable(sampleTable);
    noteLabel = new QLabel(
        QStringLiteral("検量線の値は、マーカーの Rf で検量線が与える分子量です。"
                       "誤差が %1 % を超えるマーカーは赤で示します。")
            .arg(calibration::kSuspectErrorPercent),
        this);
    noteLabel->setWordWrap(true);

    copyButton = new QPushButton(QStringLiteral("Copy"), this);
    saveButton = new QPushButton(QStringLiteral("Save…"), this);
    copyButton->setToolTip(QStringLiteral("グラフを画像として、表をタブ区切りの文字として"
                                          "クリップボードにコピー"));
    saveButton->setToolTip(QStringLiteral("グラフを PNG または SVG ファイルに保存"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(copyButton);
    buttons->addWidget(saveButton);
    auto* layout = new QVBoxLayout(this);
    auto* markers = new QWidget(this);
    auto* markerRow = new QHBoxLayout(markers);
    markerRow->setContentsMargins(0, 0, 0, 0);
    markerRow->setSpacing(0);
    markerRow->addWidget(markerTable, 1, Qt::AlignTop);
    markerRow->addWidget(leaveOneOutTable, 0, Qt::AlignTop);
    tables = new QTabWidget(this);
    tables->addTab(markers, QStringLiteral("マーカー"));
    auto* models = new QWidget(this);
    auto* modelColumn = new QVBoxLayout(models);
    modelColumn->setContentsMargins(0, 0, 0, 0);
    modelColumn->addWidget(modelTable);
    modelColumn->addWidget(recommendationLabel);
    tables->addTab(models, QStringLiteral("モデルの比較"));
    tables->addTab(sampleTable, QStringLiteral("サンプル"));
    auto* modelRow = new QHBoxLayout;
    modelRow->addWidget(new QLabel(QStringLiteral("検量モデル"), this));
    modelRow->addWidget(modelSelector);
    modelRow->addStretch();
    layout->addWidget(notDrawnLabel);
    layout->addWidget(plot, 1);
    layout->addLayout(modelRow);
    layout->addWidget(whyLabel);
    layout->addWidget(laddersLabel);
    layout->addWidget(summaryLabel);
    layout->addWidget(tables);
    layout->addWidget(noteLabel);
    layout->addLayout(buttons);

    connect(plot, &curveplot::Plot::pointClicked, this, &CurveWindow::pointChosen);
    connect(markerTable, &QTableWidget::cellClicked, this,
            [this](int row, int) { emit pointChosen(false, row); });
    connect(leaveOneOutTable, &QTableWidget::cellClicked, this,
            [this](int row, int) { emit pointChosen(false, row); });
    connect(sampleTable, &QTableWidget::cellClicked, this, [this](int row, int) {
        if (row >= 0 && row < static_cast<int>(figures_.samples.size()))
            emit pointChosen(true, figures_.samples[static_cast<std::size_t>(row)].index);
    });
    // Only the user's choice is a change of the measurement; the selector then shows what
    // the measurement took (it may refuse while a range is being set).
    connect(modelSelector, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < static_cast<int>(std::size(calibration::kModels)))
            emit modelChosen(calibration::kModels[index]);
        showModel();
    });
    connect(copyButton, &QPushButton::clicked, this, &CurveWindow::copyPlot);
    connect(saveButton, &QPushButton::clicked, this, &CurveWindow::savePlot);

    // Every step that changes the measurement says so once, when it has ended.
    connect(&document_, &MeasurementDocument::changed, this, &CurveWindow::scheduleRefresh);
    resize(560, 680);
    refresh();
}

void CurveWindow::setLanes(std::function<const gellanes::Lanes&()> lanes)
{
    lanes_ = std::move(lanes);
    refresh();
}

void CurveWindow::scheduleRefresh()
{
    // A closed window catches up when it is shown again.
    if (refreshPending_ || !isVisible())
        return;
    refreshPending_ = true;
    QTimer::singleShot(0, this, [this] {
        if (refreshPending_)
            refresh();
    });
}

void CurveWindow::refresh()
{
    refreshPending_ = false;
    const gellanes::Lanes noLanes;
    const gellanes::Lanes& lanes = lanes_ ? lanes_() : noLanes;
    // The figures of the model that gives the masses, each ladder's own with two.
    figures_ = calibration::curveFigures(document_.state(), lanes);
    const bool drawn = !figures_.notDrawn;
    const bool twoLadders = figures_.ladderNames.size() == 2;
    notDrawnLabel->setText(figures_.notDrawn.value_or(QString()));
    notDrawnLabel->setVisible(!drawn);
    for (QWidget* w : {static_cast<QWidget*>(plot), static_cast<QWidget*>(summaryLabel),
                       static_cast<QWidget*>(markerTable), static_cast<QWidget*>(noteLabel),
                       static_cast<QWidget*>(tables)})
        w->setVisible(drawn);
    copyButton->setEnabled(drawn);
    saveButton->setEnabled(drawn);
    if (!drawn) {
        summaryLabel->clear();
    } else if (figures_.model == calibration::Model::Line && !twoLadders) {
        const QString r2 = figures_.rSquared ? numbertext::doubleText(*figures_.rSquared)
                                             : QStringLiteral("—");
        summaryLabel->setText(
            QStringLiteral("ln(分子量) = 切片 + 傾き × Rf\n傾き %1　　切片 %2　　R² %3")
                .arg(numbertext::doubleText(figures_.calibration.slope),
                     numbertext::doubleText(figures_.calibration.constant), r2));
    } else if (figures_.model == calibration::Model::Line) {
        // Each ladder its own line.
        QStringList lines;
        for (std::size_t k = 0; k < figures_.ladderLines.size() && k < 2; ++k)
            lines << QStringLiteral("%1: 傾き %2　　切片 %3")
                         .arg(figures_.ladderNames.at(static_cast<qsizetype>(k)),
                              numbertext::doubleText(figures_.ladderLines[k].slope),
                              numbertext::doubleText(figures_.ladderLines[k].constant));
        summaryLabel->setText(QStringLiteral("ln(分子量) = 切片 + 傾き × Rf\n") + lines.join(QStringLiteral("\n")));
    } else {
        summaryLabel->setText(
            QStringLiteral("%1: すべてのマーカーを通る曲線（式はありません）").arg(calibration::modelName(figures_.model)));
    }
    use_ = calibration::modelUse(document_.state());
    showModel();
    markerLanes_ = sampleLanes_ = std::nullopt;
    if (const std::optional<calibration::BandLanes> numbers = calibration::bandLanes(lanes, document_.state())) {
        markerLanes_ = calibration::withLaneNames(numbers->markers, document_.state().laneNames);
        sampleLanes_ = calibration::withLaneNames(numbers->samples, document_.state().laneNames);
    }
    // Two ladders size the samples by the chosen model whatever the markers together allow.
    const std::optional<calibration::LadderPair> ladders = calibration::ladderPair(document_.state(), lanes);
    laddersLabel->setText(ladders ? QStringLiteral("サンプルの分子量は2本のラダーから: %1（%2 点）と%3（%4 点）")
                                        .arg(calibration::namedLane(lanes, ladders->firstLane, document_.state().laneNames))
                                        .arg(ladders->first.markers.size())
                                        .arg(calibration::namedLane(lanes, ladders->secondLane, document_.state().laneNames))
                                        .arg(ladders->second.markers.size())
                                  : QString());
    laddersLabel->setVisible(drawn && ladders);
    whyLabel->setText(use_.why.value_or(QString()));
    whyLabel->setVisible(drawn && use_.why && !ladders);
    fillTable();
    fillModelTable();
    fillSampleTable();
    // The plot rings the markers the table flags, by the same rule.
    plot->setFigures(figures_);
}

void CurveWindow::showModel()
{
    const QSignalBlocker quiet(modelSelector);
    const auto chosen = static_cast<calibration::Model>(document_.state().model);
    const auto* at = std::find(std::begin(calibration::kModels), std::end(calibration::kModels), chosen);
    modelSelector->setCurrentIndex(at == std::end(calibration::kModels)
                                       ? 0
                                       : static_cast<int>(at - std::begin(calibration::kModels)));
}

void CurveWindow::fillTable()
{
    const QLocale locale;
    const bool line = figures_.model == calibration::Model::Line;
    bool broken = false;
    // A curve through the markers gives each one back: the value beside it is the model's
    // with the marker left out.
    const QString valueHeader = line ? QStringLiteral("検量線の値") : QStringLiteral("1点抜きの値");
    QStringList headers = {QString(), QStringLiteral("分子量"), QStringLiteral("Rf"), valueHeader,
                           QStringLiteral("誤差 (%)")};
    if (markerLanes_)
        headers << kLane;
    markerTable->setColumnCount(static_cast<int>(headers.size()));
    markerTable->setHorizontalHeaderLabels(headers);
    markerTable->setRowCount(static_cast<int>(figures_.markers.size()));
    leaveOneOutTable->setRowCount(markerTable->rowCount());
    markerCopy_.clear();
    int row = 0;
    for (const calibration::CurveMarker& m : figures_.markers) {
        const calibration::LeaveOneOut& out = m.leftOut;
        const bool suspect = m.suspect;
        broken = broken || m.outOfOrder;
        const QString outText = out.errorPercent ? percentText(*out.errorPercent) : kNone;
        const QString errorText = m.fittedErrorPercent ? percentText(*m.fittedErrorPercent) : kNone;
        markerCopy_.append({m.massText, locale.toString(m.rf, 'f', 3), errorText, outText,
                            out.extrapolated ? kExtrapolated : QString()});
        if (markerLanes_)
            markerCopy_.back() << markerLanes_->value(m.index);
        auto* outItem = cell(out.extrapolated && out.errorPercent ? outText + " " + kExtrapolated : outText);
        if (suspect)
            markRed(outItem);
        leaveOneOutTable->setItem(row, 0, outItem);
        const std::optional<QString> fitted = m.fittedMass ? calibration::massText(*m.fittedMass) : std::nullopt;
        QStringList texts = {
            suspect ? kSuspectMark : QString(),
            m.shownMass(),
            locale.toString(m.rf, 'f', 3),
            fitted.value_or(m.fittedMass ? calibration::kNotComputedText : kNone),
            errorText,
        };
        if (markerLanes_)
            texts << markerLanes_->value(m.index);
        for (int column = 0; column < texts.size(); ++column) {
            auto* item = new QTableWidgetItem(texts.at(column));
            item->setTextAlignment(column == 0 ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter);
            if (suspect)
                markRed(item);
            markerTable->setItem(row, column, item);
        }
        ++row;
    }
    // Every marker in view up to a ladder of ten; longer ones scroll.
    markerTable->resizeRowsToContents();
    for (int r = 0; r < markerTable->rowCount(); ++r)
        leaveOneOutTable->setRowHeight(r, markerTable->rowHeight(r));
    const int headerHeight = std::max(markerTable->horizontalHeader()->sizeHint().height(),
                                      leaveOneOutTable->horizontalHeader()->sizeHint().height());
    markerTable->horizontalHeader()->setFixedHeight(headerHeight);
    leaveOneOutTable->horizontalHeader()->setFixedHeight(headerHeight);
    const int height = tableHeight(markerTable, 10);
    markerTable->setFixedHeight(height);
    leaveOneOutTable->setFixedHeight(height);
    // The column as wide as its widest text; the marker table takes the rest.
    const int scrollBar = leaveOneOutTable->rowCount() > 10 ? leaveOneOutTable->verticalScrollBar()->sizeHint().width() : 0;
    leaveOneOutTable->resizeColumnToContents(0);
    leaveOneOutTable->setFixedWidth(std::max(leaveOneOutTable->horizontalHeader()->sectionSizeHint(0),
                                             leaveOneOutTable->columnWidth(0)) +
                                    2 * leaveOneOutTable->frameWidth() + scrollBar);

    QString note = line ? QStringLiteral("検量線の値は、マーカーの Rf で検量線が与える分子量です。"
                                         "誤差が %1 % を超えるマーカーは赤で示します。")
                        : QStringLiteral("1点抜き誤差は、そのマーカーを除いて当てはめた%2が与える分子量の誤差です。"
                                         "これが %1 % を超えるマーカーは赤で示します。");
    note = note.arg(calibration::kSuspectErrorPercent);
    if (!line)
        note = note.arg(calibration::modelName(figures_.model));
    if (broken)
        note += QStringLiteral("分子量の順が Rf の順と合わないマーカーも赤で示します。");
    noteLabel->setText(note);
}

std::vector<std::vector<calibration::MarkerPoint>> CurveWindow::ladderPoints() const
{
    // Two ladders are compared lane by lane; otherwise the markers are one ladder.
    std::vector<std::vector<calibration::MarkerPoint>> ladders(figures_.ladderNames.size() == 2 ? 2 : 1);
    for (const calibration::CurveMarker& m : figures_.markers)
        ladders[m.secondLadder && ladders.size() == 2 ? 1 : 0].push_back(calibration::MarkerPoint{m.rf, m.mass});
    return ladders;
}

void CurveWindow::fillModelTable()
{
    const QLocale locale;
    const bool twoLadders = figures_.ladderNames.size() == 2;
    comparison_ = calibration::compareModels(ladderPoints());
    QStringList headers = {QStringLiteral("モデル"), QStringLiteral("平均 (%)"), QStringLiteral("最大 (%)"),
                           QStringLiteral("比較値 (%)")};
    if (twoLadders)
        headers << figures_.ladderNames.at(0) + QStringLiteral(" 平均") << figures_.ladderNames.at(1) + QStringLiteral(" 平均")
                << QStringLiteral("レーン間 (%)");
    headers << QString();
    modelTable->setColumnCount(static_cast<int>(headers.size()));
    modelTable->setHorizontalHeaderLabels(headers);
    modelTable->setRowCount(static_cast<int>(comparison_.models.size()));
    const auto percent = [&](const std::optional<double>& value, int decimals = 1) {
        return value ? locale.toString(*value, 'f', decimals) : kNone;
    };
    int row = 0;
    for (const calibration::ModelFigures& figures : comparison_.models) {
        const auto& pooled = figures.pooled;
        QStringList texts = {calibration::modelName(figures.model),
                             percent(pooled ? std::optional(pooled->meanPercent) : std::nullopt),
                             percent(pooled ? std::optional(pooled->largestPercent) : std::nullopt),
                             percent(figures.compared, 2)};
        if (twoLadders) {
            for (std::size_t k = 0; k < 2; ++k) {
                const auto& own = figures.ladders.size() > k ? figures.ladders[k] : std::nullopt;
                texts << percent(own ? std::optional(own->meanPercent) : std::nullopt);
            }
            texts << percent(figures.crossLanePercent);
        }
        texts << (comparison_.recommended == figures.model ? kRecommended : QString());
        for (int column = 0; column < texts.size(); ++column)
            modelTable->setItem(row, column,
                                cell(texts.at(column), column == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                                       : column + 1 == texts.size() ? Qt::AlignCenter
                                                                                    : Qt::AlignRight | Qt::AlignVCenter));
        ++row;
    }
    recommendationLabel->setText(comparison_.why);
    recommendationLabel->setVisible(!comparison_.why.isEmpty());
}

void CurveWindow::fillSampleTable()
{
    const QLocale locale;
    const bool line = figures_.model == calibration::Model::Line;
    rangeHeader_ = line ? kLineRange : kEstimate;
    QStringList headers = {QStringLiteral("分子量"), QStringLiteral("Rf"), rangeHeader_};
    if (sampleLanes_)
        headers << kLane;
    sampleTable->setColumnCount(static_cast<int>(headers.size()));
    sampleTable->setHorizontalHeaderLabels(headers);
    sampleTable->horizontalHeaderItem(2)->setToolTip(
        line ? QStringLiteral("ln(分子量) の Rf への最小二乗直線による 95 % 予測区間")
             : QStringLiteral("前後のマーカーの1点抜き誤差の大きい方。信頼区間ではありません"));
    sampleTable->setRowCount(static_cast<int>(figures_.samples.size()));
    sampleCopy_.clear();
    int row = 0;
    for (const calibration::CurveSample& sample : figures_.samples) {
        QString range = kNone;
        if (sample.lineRange) {
            const auto low = calibration::massText(sample.lineRange->low);
            const auto high = calibration::massText(sample.lineRange->high);
            if (low && high)
                range = *low + QStringLiteral(" – ") + *high;
        } else if (sample.estimatePercent) {
            range = calibration::rangeText(*sample.estimatePercent);
        }
        const bool outside = sample.extrapolated;
        const QString rf = locale.toString(sample.rf, 'f', 3);
        sampleCopy_.append({sample.massText, rf, range, outside ? kExtrapolated : QString()});
        sampleTable->setItem(row, 0, cell(sample.massText));
        sampleTable->setItem(row, 1, cell(rf));
        sampleTable->setItem(row, 2, cell(outside ? range + " " + kExtrapolated : range));
        if (sampleLanes_) {
            sampleCopy_.back() << sampleLanes_->value(sample.index);
            sampleTable->setItem(row, 3, cell(sampleLanes_->value(sample.index)));
        }
        ++row;
    }
}

QString CurveWindow::tablesText() const
{
    const auto block = [](const QStringList& header, const QList<QStringList>& rows) {
        QString text = header.join('\t') + '\n';
        for (const QStringList& row : rows)
            text += row.join('\t') + '\n';
        return text;
    };
    QStringList markerHeader = {QStringLiteral("分子量"), QStringLiteral("Rf"), QStringLiteral("誤差 (%)"),
                                QStringLiteral("1点抜き誤差 (%)"), kExtrapolated};
    QStringList sampleHeader = {QStringLiteral("分子量"), QStringLiteral("Rf"), rangeHeader_, kExtrapolated};
    if (markerLanes_)
        markerHeader << kLane;
    if (sampleLanes_)
        sampleHeader << kLane;
    return block(markerHeader, markerCopy_) + '\n' + block(sampleHeader, sampleCopy_);
}

void CurveWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refresh();
}

void CurveWindow::showBeside()
{
    if (!placed_) {
        placed_ = true;
        toolkit::placeBeside(*this, main_);
    }
    show();
    raise();
    activateWindow();
}

QImage CurveWindow::plotImage() const
{
    const QSize size = plot->isVisible() && plot->width() > 1 ? plot->size() : kDefaultPlotSize;
    return curveplot::image(figures_, size, plot->devicePixelRatioF(), plot->font());
}

void CurveWindow::copyPlot()
{
    if (figures_.notDrawn)
        return;
    auto* data = new QMimeData;
    data->setImageData(plotImage());
    data->setText(tablesText());
    QGuiApplication::clipboard()->setMimeData(data);
}

void CurveWindow::savePlot()
{
    if (figures_.notDrawn)
        return;
    toolkit::CommonDialog& dialog = saveDialog_;
    dialog.dialogTitle = QStringLiteral("検量線の保存");
    dialog.defaultExt = QStringLiteral(".png");
    dialog.filter = QStringLiteral("PNG, SVG|*.png *.svg");
    if (dialog.fileName.isEmpty())
        dialog.fileName = QStringLiteral("curve.png");
    if (dialog.initDir.isEmpty())
        dialog.initDir = document_.state().datapath;
    // A picture saved before is replaced only when the user says so.
    const std::optional<toolkit::SaveChoice> choice = toolkit::chooseSavePath(ui_, dialog);
    if (!choice)
        return;
    const QString& path = choice->path;

    QString error;
    bool written = false;
    const QSize size = plot->isVisible() && plot->width() > 1 ? plot->size() : kDefaultPlotSize;
    if (QFileInfo(path).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0) {
        written = curveplot::writeSvg(figures_, size, plot->font(), path, &error);
    } else {
        // Twice the pixels of the screen's plot at least, sharp enough for a report.
        const QImage image = curveplot::image(figures_, size, std::max(2.0, plot->devicePixelRatioF()),
                                              plot->font());
        QSaveFile file(path);
        QImageWriter writer(&file, "png");
        // Unbuffered, so that a write the disk refuses fails the file instead of going unseen.
        written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && writer.write(image) && file.commit();
        if (!written)
            error = writer.error() != QImageWriter::UnknownError ? writer.errorString() : file.errorString();
    }
    if (!written)
        ui_.msgBox(kSaveFailed.arg(QDir::toNativeSeparators(path), error));
}
