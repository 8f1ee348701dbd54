// The band quantity window: the table of every band's amounts and the settings behind it.
#include "calibration/quantitywindow.h"

#include "ladder/ladder.h"
#include "calibration/lanenames.h"
#include "calibration/loadingpanel.h"
#include "measurement/commands/quantitycommand.h"
#include "measurement/lanenamestext.h"
#include "measurement/measurementdocument.h"
#include "toolkit/canvasimage.h"
#include "toolkit/numbertext.h"

#include <QApplication>

#include <algorithm>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kTitle = QStringLiteral("バンド定量");
const QString kMethodSetting = QStringLiteral("quantity/method");
// What each edit did, as the history names it.
const QString kMethodEdited = QStringLiteral("定量の方法");
const QString kLoadEdited = QStringLiteral("ラダー量");
const QString kReferenceEdited = QStringLiteral("参照バンド");
const QString kStandardEdited = QStringLiteral("標準の量");
const QString kPoolingEdited = QStringLiteral("ラダーレーンのまとめ");
const QString kEveryLadderLane = QStringLiteral("すべてのラダーレーン");
const QString kNoLadder = QStringLiteral("ラダー: なし（マーカーの量はラダーから取れません）");

QString loadText(double load) { return QLocale().toString(load, 'g', 6); }

}  // namespace

QuantityWindow::QuantityWindow(MeasurementDocument& document, const toolkit::CanvasImage& canvas,
                               std::function<const gellanes::Lanes&()> lanes, ladder::LadderFolders folders,
                               QWidget* parent)
    : QWidget(parent, Qt::Tool), document_(document), canvas_(canvas), lanes_(std::move(lanes)),
      folders_(std::move(folders))
{
    setWindowTitle(kTitle);
    setObjectName(QStringLiteral("QuantityWindow"));
    resize(760, 640);

    ladderLabel = new QLabel(this);
    loadEdit = new QLineEdit(this);
    loadEdit->setObjectName(QStringLiteral("loadEdit"));
    auto* validator = new QDoubleValidator(0, ladder::kMostLoad, 6, loadEdit);
    validator->setNotation(QDoubleValidator::StandardNotation);
    loadEdit->setValidator(validator);
    loadEdit->setMaximumWidth(90);
    gaussianButton = new QRadioButton(QStringLiteral("ガウス"), this);
    borderButton = new QRadioButton(QStringLiteral("境界"), this);
    auto* settingsRow = new QHBoxLayout;
    settingsRow->addWidget(ladderLabel, 1);
    loadLaneBox = new QComboBox(this);
    loadLaneBox->setObjectName(QStringLiteral("loadLaneBox"));
    loadLaneBox->addItem(kEveryLadderLane, 0);
    poolBox = new QCheckBox(QStringLiteral("ラダーレーンをまとめる"), this);
    settingsRow->addWidget(new QLabel(QStringLiteral("ラダー量"), this));
    settingsRow->addWidget(loadLaneBox);
    settingsRow->addWidget(loadEdit);
    settingsRow->addWidget(new QLabel(QStringLiteral("µg"), this));
    settingsRow->addSpacing(16);
    settingsRow->addWidget(new QLabel(QStringLiteral("方法"), this));
    settingsRow->addWidget(gaussianButton);
    settingsRow->addWidget(borderButton);
    settingsRow->addSpacing(16);
    settingsRow->addWidget(poolBox);

    bandTable = new QTableWidget(0, ColumnCount, this);
    bandTable->setObjectName(QStringLiteral("bandTable"));
    bandTable->setHorizontalHeaderLabels({QStringLiteral("レーン"), QStringLiteral("種類"), QStringLiteral("質量"),
                                          QStringLiteral("体積"), QStringLiteral("レーン中%"), QStringLiteral("対参照比"),
                                          QStringLiteral("量(ng)"), QStringLiteral("95%範囲"),
                                          QStringLiteral("標準の誤差%"), QStringLiteral("備考")});
    bandTable->verticalHeader()->hide();
    bandTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    bandTable->setSelectionMode(QAbstractItemView::SingleSelection);
    // The amount is typed where it is read: a band given one becomes a standard.
    bandTable->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    bandTable->horizontalHeader()->setStretchLastSection(true);

    referenceButton = new QPushButton(QStringLiteral("参照にする"), this);
    copyButton = new QPushButton(QStringLiteral("コピー"), this);
    curveLabel = new QLabel(this);
    curveLabel->setWordWrap(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(curveLabel, 1);
    laneNamesButton = new QPushButton(QStringLiteral("レーン名..."), this);
    laneNamesButton->setObjectName(QStringLiteral("laneNamesButton"));
    buttons->addWidget(laneNamesButton);
    buttons->addWidget(referenceButton);
    buttons->addWidget(copyButton);

    loadingPanel = new LoadingPanel(document_, [this]() -> std::optional<quantitytext::BandPlace> {
        const int row = bandTable->currentRow();
        if (row < 0 || row >= int(table_.bands.size()))
            return std::nullopt;
        return table_.bands[std::size_t(row)].place;
    }, this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(settingsRow);
    layout->addWidget(bandTable, 1);
    layout->addLayout(buttons);
    layout->addWidget(loadingPanel);

    connect(gaussianButton, &QRadioButton::clicked, this, [this] { chooseMethod(quantitytext::kGaussians); });
    connect(borderButton, &QRadioButton::clicked, this, [this] { chooseMethod(quantitytext::kBorders); });
    connect(loadEdit, &QLineEdit::editingFinished, this, &QuantityWindow::takeLoad);
    connect(loadLaneBox, &QComboBox::currentIndexChanged, this, &QuantityWindow::showLoad);
    connect(poolBox, &QCheckBox::clicked, this, &QuantityWindow::takePooling);
    connect(referenceButton, &QPushButton::clicked, this, &QuantityWindow::takeReference);
    connect(copyButton, &QPushButton::clicked, this, &QuantityWindow::copyTable);
    connect(laneNamesButton, &QPushButton::clicked, this, &QuantityWindow::laneNamesWanted);
    connect(bandTable, &QTableWidget::itemChanged, this, &QuantityWindow::takeAmount);
    auto* copy = new QShortcut(QKeySequence::Copy, bandTable, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(copy, &QShortcut::activated, this, &QuantityWindow::copyTable);

    const auto follow = [this] {
        if (isVisible())
            refresh();
    };
    connect(&document_, &MeasurementDocument::changed, this, follow);
    connect(&document_, &MeasurementDocument::restored, this, follow);
    connect(&document_, &MeasurementDocument::freshStart, this, follow);
}

QString QuantityWindow::rememberedMethod()
{
    const QString method = QSettings().value(kMethodSetting).toString();
    return method == quantitytext::kBorders ? quantitytext::kBorders : quantitytext::kGaussians;
}

std::optional<ladder::Ladder> QuantityWindow::ladder(const quantitytext::Settings& settings) const
{
    // The measurement's own ladder stays; until it has one, the ladder its markers came from.
    if (settings.ladder)
        return calibration::ladderOf(*settings.ladder);
    const ladder::LadderLibrary library = ladder::readLadderLibrary(folders_.shipped, folders_.user);
    return calibration::ladderOfMarkers(library.ladders, document_.state().List5.items(), ladder::chosenLadderName());
}

quantitytext::Settings QuantityWindow::currentSettings() const
{
    quantitytext::Settings settings = calibration::quantitySettings(document_.state(), rememberedMethod());
    // The ladder the amounts were taken from stays with the measurement.
    if (!settings.ladder && table_.ladder)
        settings.ladder = calibration::amountsOf(*table_.ladder);
    return settings;
}

void QuantityWindow::refresh()
{
    const MeasurementState& state = document_.state();
    const std::shared_ptr<const analysis::GelPicture>& picture = canvas_.fullPicture();
    static const gellanes::Lanes noLanes;
    const gellanes::Lanes& lanes = lanes_ ? lanes_() : noLanes;
    const QString method = rememberedMethod();
    const calibration::QuantityInputs inputs{
        .state = state,
        .lanes = lanes,
        .picture = picture.get(),
        .paintedSize = canvas_.paintedSize(),
        .ladder = ladder(calibration::quantitySettings(state, method)),
        .wasJpeg = !state.fpath.isEmpty() && QImageReader(state.fpath).format() == "jpeg",
        .defaultMethod = method,
        .cache = &volumeCache_,
    };
    table_ = calibration::computeQuantities(inputs);

    filling_ = true;
    const QLocale locale;
    if (table_.ladder) {
        QString text = QStringLiteral("ラダー: ") + table_.ladder->name;
        if (table_.ladder->load)
            text += QStringLiteral("（量は %1 µg あたり）").arg(loadText(*table_.ladder->load));
        ladderLabel->setText(text);
    } else {
        ladderLabel->setText(kNoLadder);
    }
    // The ladder lanes whose loads can be typed, the one chosen kept.
    const int chosenLane = loadLaneBox->currentData().toInt();
    loadLaneBox->blockSignals(true);
    while (loadLaneBox->count() > 1)
        loadLaneBox->removeItem(1);
    for (const calibration::LaneCurve& curve : table_.curves)
        if (curve.lane && !curve.laneNumber.isEmpty())
            loadLaneBox->addItem(QStringLiteral("レーン ") + curve.laneNumber, curve.laneNumber.toInt());
    for (const auto& [lane, load] : table_.settings.laneLoads)
        if (loadLaneBox->findData(lane) < 0)
            loadLaneBox->addItem(QStringLiteral("レーン %1").arg(lane), lane);
    loadLaneBox->setCurrentIndex(std::max(0, loadLaneBox->findData(chosenLane)));
    loadLaneBox->blockSignals(false);
    loadLaneBox->setVisible(loadLaneBox->count() > 1);
    poolBox->setChecked(table_.settings.pooled);
    // Not while the user types in it.
    if (!loadEdit->hasFocus() || !loadEdit->isModified())
        showLoad();
    (calibration::volumeMethod(table_.settings) == analysis::VolumeMethod::Borders ? borderButton : gaussianButton)->setChecked(true);

    const QStringList lines = calibration::quantityTableLines(table_);
    const int selected = bandTable->currentRow();
    bandTable->setRowCount(int(table_.bands.size()));
    for (int row = 0; row < int(table_.bands.size()); ++row) {
        const QStringList cells = lines.value(row + 1).split(QLatin1Char('\t'));
        for (int column = 0; column < ColumnCount; ++column) {
            auto* item = new QTableWidgetItem(cells.value(column));
            Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
            if (column == AmountColumn)
                flags |= Qt::ItemIsEditable;
            item->setFlags(flags);
            if (column >= VolumeColumn && column <= ErrorColumn)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            bandTable->setItem(row, column, item);
        }
        // A named lane shows its name beside its number.
        const QString name = calibration::laneNameText(state.laneNames, table_.bands[std::size_t(row)].laneNumber);
        if (!name.isEmpty()) {
            QTableWidgetItem* lane = bandTable->item(row, LaneColumn);
            lane->setText(lane->text() + QLatin1Char(' ') + name);
            lane->setToolTip(QStringLiteral("レーン %1: %2").arg(table_.bands[std::size_t(row)].laneNumber, name));
        }
    }
    if (selected >= 0 && selected < bandTable->rowCount())
        bandTable->selectRow(selected);
    bandTable->resizeColumnsToContents();
    // The notes' column fills the rest of the table again, which sizing to the contents undid.
    bandTable->horizontalHeader()->setStretchLastSection(false);
    bandTable->horizontalHeader()->setStretchLastSection(true);

    const QString curve = calibration::curveLines(table_).join(QLatin1Char('\n'));
    curveLabel->setText(curve);
    loadingPanel->show(table_, picture, lanes);
    filling_ = false;
}

QString QuantityWindow::tableText() const
{
    QStringList lines = calibration::quantityTableLines(table_);
    // With named lanes, each band's lane name and group follow as two more columns.
    const std::optional<QString>& laneNames = document_.state().laneNames;
    if (laneNames && !lines.isEmpty()) {
        lines[0] += QStringLiteral("\t名前\tグループ");
        for (int row = 1; row < lines.size() && row <= int(table_.bands.size()); ++row) {
            const lanenamestext::LaneName name =
                lanenamestext::nameOf(laneNames, table_.bands[std::size_t(row - 1)].laneNumber);
            lines[row] += QLatin1Char('\t') + name.name + QLatin1Char('\t') + name.group;
        }
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void QuantityWindow::copyTable() { QApplication::clipboard()->setText(tableText()); }

void QuantityWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    emit shownChanged(false, rememberedMethod());
}

void QuantityWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    emit shownChanged(true, rememberedMethod());
    refresh();
}

void QuantityWindow::edit(const quantitytext::Settings& settings, const QString& what)
{
    bool changed = false;
    {
        const MeasurementDocument::Step step(document_);
        changed = document_.perform(std::make_unique<QuantityCommand>(document_, quantitytext::text(settings), what));
    }
    // The step's end refreshed the table; one that changed nothing signalled nothing, and the
    // fields go back to the settings as they are.
    if (!changed)
        refresh();
}

void QuantityWindow::chooseMethod(const QString& method)
{
    QSettings().setValue(kMethodSetting, method);
    quantitytext::Settings settings = currentSettings();
    settings.method = method;
    edit(settings, kMethodEdited);
}

void QuantityWindow::showLoad()
{
    const quantitytext::Settings& settings = table_.settings;
    const std::optional<double> ladderLoad = table_.ladder ? table_.ladder->load : std::nullopt;
    const int lane = loadLaneBox->currentData().toInt();
    // A ladder lane without its own load takes every ladder lane's.
    const auto own = std::find_if(settings.laneLoads.begin(), settings.laneLoads.end(),
                                  [lane](const auto& laneLoad) { return laneLoad.first == lane; });
    const std::optional<double> load =
        lane > 0 ? (own != settings.laneLoads.end() ? std::optional(own->second) : std::nullopt) : settings.load;
    const std::optional<double> fallback = lane > 0 && settings.load ? settings.load : ladderLoad;
    loadEdit->setText(load.has_value() ? loadText(load.value()) : QString());
    loadEdit->setPlaceholderText(fallback.has_value() ? loadText(fallback.value()) : QString());
    loadEdit->setModified(false);
}

void QuantityWindow::takePooling(bool pooled)
{
    quantitytext::Settings settings = currentSettings();
    if (settings.pooled == pooled)
        return;
    settings.pooled = pooled;
    edit(settings, kPoolingEdited);
}

void QuantityWindow::takeLoad()
{
    if (filling_)
        return;
    loadEdit->setModified(false);
    quantitytext::Settings settings = currentSettings();
    const QString text = loadEdit->text().trimmed();
    const std::optional<double> load = text.isEmpty() ? std::nullopt : numbertext::toDouble(text);
    if (!text.isEmpty() && (!load || !(*load > 0) || *load > ladder::kMostLoad)) {
        refresh();
        return;
    }
    if (const int lane = loadLaneBox->currentData().toInt(); lane > 0) {
        std::erase_if(settings.laneLoads, [lane](const auto& laneLoad) { return laneLoad.first == lane; });
        if (load)
            settings.laneLoads.emplace_back(lane, *load);
        std::sort(settings.laneLoads.begin(), settings.laneLoads.end());
    } else {
        settings.load = load;
    }
    if (document_.state().quantity && quantitytext::parse(*document_.state().quantity) == settings)
        return;
    edit(settings, kLoadEdited);
}

void QuantityWindow::takeReference()
{
    const int row = bandTable->currentRow();
    if (row < 0 || row >= int(table_.bands.size()))
        return;
    quantitytext::Settings settings = currentSettings();
    const quantitytext::BandPlace& place = table_.bands[std::size_t(row)].place;
    // The reference chosen again is no reference any more.
    if (settings.reference == place)
        settings.reference.reset();
    else
        settings.reference = place;
    edit(settings, kReferenceEdited);
}

void QuantityWindow::takeAmount(QTableWidgetItem* item)
{
    if (filling_ || !item || item->column() != AmountColumn || item->row() >= int(table_.bands.size()))
        return;
    const calibration::QuantityBand& band = table_.bands[std::size_t(item->row())];
    quantitytext::Settings settings = currentSettings();
    std::erase_if(settings.standards, [&](const quantitytext::Standard& standard) { return standard.band == band.place; });
    const QString text = item->text().trimmed();
    // An emptied amount takes the band out of the standards (a ladder band keeps its ladder's).
    if (!text.isEmpty()) {
        const std::optional<double> amount = numbertext::toDouble(text);
        if (!amount || !(*amount > 0) || *amount > ladder::kMostAmount) {
            QMetaObject::invokeMethod(this, &QuantityWindow::refresh, Qt::QueuedConnection);
            return;
        }
        settings.standards.push_back({band.place, *amount});
    }
    // The table is filled anew once the edit that changed the item has ended.
    QMetaObject::invokeMethod(this, [this, settings] { edit(settings, kStandardEdited); }, Qt::QueuedConnection);
}

QImage quantityIconImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double u = size / 16.0;
    // A lane with three bands, the brightest at the top.
    painter.fillRect(QRectF(1 * u, 1 * u, 7 * u, 14 * u), QColor(40, 40, 40));
    const QColor bands[] = {QColor(255, 255, 255), QColor(190, 190, 190), QColor(120, 120, 120)};
    for (int b = 0; b < 3; ++b)
        painter.fillRect(QRectF(2 * u, (3 + 4 * b) * u, 5 * u, 2 * u), bands[b]);
    // Bars of their amounts beside them.
    painter.setBrush(QColor(0, 0, 255));
    painter.setPen(Qt::NoPen);
    const double lengths[] = {6, 4, 2};
    for (int b = 0; b < 3; ++b)
        painter.drawRect(QRectF(9 * u, (3 + 4 * b) * u, lengths[b] * u, 2 * u));
    return image;
}

QIcon quantityIcon()
{
    QIcon icon;
    for (const int side : {16, 32})
        icon.addPixmap(QPixmap::fromImage(quantityIconImage(side)));
    return icon;
}
