// The replicate blots' window.
#include "output/comparisonwindow.h"

#include "output/comparisonchart.h"
#include "output/replicatetables.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageWriter>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMimeData>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Combines the listed data files into one replicate table and shows it as a table of groups, lines
// of test results and a bar chart. A changed list goes through setFiles, which recomputes table_
// and failed_ and then calls refresh to bring the widgets up to date. Copying, saving and printing
// take their figures from table_, not from the widgets, so they agree with what refresh last
// showed. The chart widget holds a reference to that same table_ and needs only a repaint after a
// change. This size stands in for the chart's own while the chart is not visible.
const QSize kChartSize(420, 300);
// %1 takes the file's path, %2 the reason the write failed.
const QString kSaveFailed = QStringLiteral("グラフを保存できませんでした。\n%1\n%2");

// Keeps no figures of its own: each paint event draws the table afresh at the widget's current
// size and font.
class Chart : public QWidget {
public:
    explicit Chart(const calibration::ReplicateTable& table, QWidget* parent) : QWidget(parent), table_(table)
    {
        setMinimumSize(300, 220);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        comparisonchart::paint(painter, QRectF(rect()), table_, font());
    }

private:
    // Refers to the window's table_, so that object must stay in place while the chart can paint.
    // setFiles assigns into it rather than replacing it, which keeps the reference valid.
    const calibration::ReplicateTable& table_;
};

// A missing figure becomes an empty text, so that it is not mistaken for a computed 0; a present
// one uses the locale's decimal sign.
QString figure(const std::optional<double>& value, int decimals)
{
    return value ? QLocale().toString(*value, 'f', decimals) : QString();
}

}  // namespace

// Qt::Window makes this a window of its own even when it has a parent. The widgets are children of
// the window, which deletes them. refresh comes last because it writes to nearly all of them; with
// no files yet it shows the hint to add some.
ComparisonWindow::ComparisonWindow(toolkit::Interaction& ui, QString dataFolder, resulttables::PaintedSize paintedSize,
                                   QWidget* parent)
    : QWidget(parent, Qt::Window), ui_(ui), dataFolder_(std::move(dataFolder)), paintedSize_(std::move(paintedSize))
{
    setWindowTitle(QStringLiteral("比較"));
    setObjectName(QStringLiteral("ComparisonWindow"));
    resize(760, 560);
    fileList = new QListWidget(this);
    fileList->setMaximumHeight(90);
    addButton = new QPushButton(QStringLiteral("データファイルを追加..."), this);
    clearButton = new QPushButton(QStringLiteral("すべて外す"), this);
    copyButton = new QPushButton(QStringLiteral("コピー"), this);
    copyButton->setToolTip(QStringLiteral("表をタブ区切りの文字として、グラフを画像として、クリップボードにコピー"));
    saveButton = new QPushButton(QStringLiteral("グラフを保存..."), this);
    saveButton->setToolTip(QStringLiteral("グラフを PNG または SVG ファイルに保存"));
    printButton = new QPushButton(QStringLiteral("印刷..."), this);
    groupTable = new QTableWidget(0, 7, this);
    groupTable->setObjectName(QStringLiteral("groupTable"));
    groupTable->setHorizontalHeaderLabels({QStringLiteral("グループ"), QStringLiteral("n"), QStringLiteral("平均"),
                                           QStringLiteral("SD"), QStringLiteral("CV%"), QStringLiteral("除外（飽和）"),
                                           QStringLiteral("備考")});
    groupTable->verticalHeader()->hide();
    groupTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    groupTable->horizontalHeader()->setStretchLastSection(true);
    testLabel = new QLabel(this);
    testLabel->setWordWrap(true);
    testLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    chart = new Chart(table_, this);

    auto* files = new QHBoxLayout;
    files->addWidget(fileList, 1);
    auto* fileButtons = new QVBoxLayout;
    fileButtons->addWidget(addButton);
    fileButtons->addWidget(clearButton);
    fileButtons->addStretch(1);
    files->addLayout(fileButtons);
    auto* figures = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(groupTable, 1);
    left->addWidget(testLabel);
    figures->addLayout(left, 1);
    figures->addWidget(chart, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(copyButton);
    buttons->addWidget(saveButton);
    buttons->addWidget(printButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("同じ実験の繰り返しのブロット（対象とローディングコントロールを選んで保存したデータファイル）を、"
                                                "グループ（なければレーン名）ごとにまとめます。"),
                                 this));
    layout->addLayout(files);
    layout->addLayout(figures, 1);
    layout->addLayout(buttons);

    connect(addButton, &QPushButton::clicked, this, &ComparisonWindow::addFiles);
    // Clearing takes the same path as adding, so the table, the failures and the buttons follow
    // the empty list.
    connect(clearButton, &QPushButton::clicked, this, [this] { setFiles({}); });
    connect(copyButton, &QPushButton::clicked, this, &ComparisonWindow::copy);
    connect(saveButton, &QPushButton::clicked, this, &ComparisonWindow::saveChart);
    connect(printButton, &QPushButton::clicked, this, &ComparisonWindow::print);
    refresh();
}

// The one place where files_, failed_ and table_ change, always together. The table is computed
// anew from the whole list, not extended. A file that could not be read stays in files_, so it is
// tried again at the next change.
void ComparisonWindow::setFiles(const QStringList& files)
{
    files_ = files;
    // Emptied before the call that reports into it, so that failures of the previous list cannot
    // linger.
    failed_.clear();
    table_ = resulttables::replicateTable(files_, paintedSize_, &failed_);
    refresh();
}

// The dialog's settings live in openDialog_ between calls: the first opens in dataFolder_, later
// ones in the folder of the file chosen last. Cancelling leaves the list and the table as they
// were.
void ComparisonWindow::addFiles()
{
    openDialog_.dialogTitle = QStringLiteral("比較するデータファイル");
    openDialog_.filter = QStringLiteral("*.mrd|*.mrd");
    if (openDialog_.initDir.isEmpty())
        openDialog_.initDir = dataFolder_;
    const std::optional<QString> path = ui_.showOpen(openDialog_);
    if (!path)
        return;
    openDialog_.initDir = QFileInfo(*path).absolutePath();
    setFiles(files_ + QStringList{*path});
}

// Carries files_, table_ and failed_ over to the widgets and changes none of the three, so it can
// be called at any time after the widgets exist.
void ComparisonWindow::refresh()
{
    fileList->clear();
    for (const QString& file : files_)
        fileList->addItem(QDir::toNativeSeparators(file));
    groupTable->setRowCount(int(table_.groups.size()));
    for (int row = 0; row < int(table_.groups.size()); ++row) {
        const calibration::ReplicateGroup& group = table_.groups[std::size_t(row)];
        // The mean is not optional in itself, so n decides: a group without values shows an empty
        // cell instead of a number.
        const QStringList cells{group.figures.group,
                                QString::number(group.figures.n),
                                figure(group.figures.n > 0 ? std::optional(group.figures.mean) : std::nullopt, 2),
                                figure(group.figures.sd, 2),
                                figure(group.figures.cv, 1),
                                QString::number(group.clipped),
                                group.figures.doubtful ? QStringLiteral("参考値（飽和したレーンのみ）") : QString()};
        for (int column = 0; column < cells.size(); ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            // Columns 1 to 5 hold numbers and are aligned right; the group's name and the remark
            // keep the default alignment.
            if (column >= 1 && column <= 5)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table widget takes ownership of the item and deletes the one that stood in the
            // cell before.
            groupTable->setItem(row, column, item);
        }
    }
    groupTable->resizeColumnsToContents();
    QStringList lines;
    // All five texts go into a single arg call, which fills the places in one pass; with chained
    // calls, a group name containing something like %3 would itself be filled in.
    for (const calibration::WelchTest& test : table_.tests)
        lines << QStringLiteral("%1 対 %2: Welch の t 検定 t = %3、自由度 %4、p = %5")
                     .arg(test.first, test.second, figure(test.t, 2), figure(test.df, 1), figure(test.p, 4));
    if (files_.isEmpty())
        lines << QStringLiteral("データファイルを追加してください。");
    lines << table_.notices << failed_;
    testLabel->setText(lines.join(QLatin1Char('\n')));
    copyButton->setEnabled(!table_.groups.empty());
    saveButton->setEnabled(!table_.groups.empty());
    printButton->setEnabled(!table_.groups.empty());
    // The chart is not told of a new table by itself; without this it would keep the old picture
    // until something else caused a repaint.
    chart->update();
}

QString ComparisonWindow::tableText() const
{
    return calibration::replicateTableLines(table_).join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Uses the chart's size on screen, so that the picture has the proportions the user sees, or
// kChartSize while the chart is hidden. At least two pixels are taken per unit: 420 x 300 on a
// plain screen gives 840 x 600.
QImage ComparisonWindow::chartImage() const
{
    const QSize size = chart->isVisible() && chart->width() > 1 ? chart->size() : kChartSize;
    return comparisonchart::image(table_, size, std::max(2.0, chart->devicePixelRatioF()), chart->font());
}

void ComparisonWindow::copy()
{
    // Text and picture go into one object, since a second call to the clipboard would replace the
    // first; the receiving program picks the form it can use. The clipboard takes ownership of the
    // object.
    auto* data = new QMimeData;
    data->setImageData(chartImage());
    data->setText(tableText());
    QApplication::clipboard()->setMimeData(data);
}

void ComparisonWindow::saveChart()
{
    saveDialog_.dialogTitle = QStringLiteral("グラフの保存");
    saveDialog_.defaultExt = QStringLiteral(".png");
    saveDialog_.filter = QStringLiteral("PNG, SVG|*.png *.svg");
    if (saveDialog_.fileName.isEmpty())
        saveDialog_.fileName = QStringLiteral("comparison.png");
    if (saveDialog_.initDir.isEmpty())
        saveDialog_.initDir = dataFolder_;
    const std::optional<toolkit::SaveChoice> choice = toolkit::chooseSavePath(ui_, saveDialog_);
    if (!choice)
        return;
    QString error;
    bool written = false;
    const QSize size = chart->isVisible() && chart->width() > 1 ? chart->size() : kChartSize;
    // Only the suffix svg, in upper or lower case, selects SVG; a path with another suffix gets
    // PNG data.
    if (QFileInfo(choice->path).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0) {
        written = comparisonchart::writeSvg(table_, size, chart->font(), choice->path, &error);
    } else {
        QSaveFile file(choice->path);
        QImageWriter writer(&file, "png");
        // The steps stop at the first failure. Without commit, QSaveFile leaves an existing file
        // of that name as it was.
        written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && writer.write(chartImage()) && file.commit();
        // UnknownError is also the writer's state before anything has gone wrong in it, so when
        // opening or committing failed, the reason is taken from the file.
        if (!written)
            error = writer.error() != QImageWriter::UnknownError ? writer.errorString() : file.errorString();
    }
    if (!written)
        ui_.msgBox(kSaveFailed.arg(QDir::toNativeSeparators(choice->path), error));
}

// Writes the file names, the table's lines, the notices and the chart from top to bottom, with y
// as the running position in printer pixels. Cancelling the printer dialog ends it without a
// message, while a printer that cannot be started is reported.
void ComparisonWindow::print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("MRComparison"));
    if (!ui_.showPrinter(printer))
        return;
    QPainter painter;
    if (!painter.begin(&printer)) {
        ui_.msgBox(QStringLiteral("印刷できませんでした。"));
        return;
    }
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    QFont font = painter.font();
    font.setPointSizeF(10);
    painter.setFont(font);
    // Measured for the printer, not the screen: 10 points are about 83 pixels at 600 dpi but only
    // 13 at 96, and lines spaced for the screen would overlap on paper.
    const double line = QFontMetricsF(font, &printer).height();
    double y = 0;
    QStringList lines{QStringLiteral("--------------- 比較 ---------------")};
    for (const QString& file : files_)
        lines << QDir::toNativeSeparators(file);
    lines << QString();
    for (const QString& row : calibration::replicateTableLines(table_))
        lines << QString(row).replace(QLatin1Char('\t'), QStringLiteral("    "));
    lines << table_.notices << failed_;
    for (const QString& text : lines) {
        // drawText takes the baseline, so the first line is set one line height down to stay
        // within the page.
        painter.drawText(QPointF(0, y + line), text);
        y += line;
    }
    // The chart below the table, as wide as half the page.
    const QSizeF chartSize(page.width() / 2, page.width() / 2 * 0.7);
    QFont chartFont = font;
    chartFont.setPointSizeF(9);
    comparisonchart::paint(painter, QRectF(QPointF(0, y + line), chartSize), table_, chartFont);
    painter.end();
}
