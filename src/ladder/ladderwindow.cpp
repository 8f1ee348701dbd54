// The ladder editor: the library listed, one ladder's fields, save and remove.
#include "ladder/ladderwindow.h"

#include "toolkit/interaction.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace ladder {

namespace {
const QString kShippedMark = QStringLiteral("（付属）");
}  // namespace

LadderWindow::LadderWindow(const LadderFolders& folders, toolkit::Interaction& ui, QWidget* parent)
    : QDialog(parent), folders_(folders), ui_(ui)
{
    setWindowTitle(QStringLiteral("ラダーの編集"));
    list_ = new QListWidget(this);
    name_ = new QLineEdit(this);
    unit_ = new QComboBox(this);
    unit_->addItems({QStringLiteral("kDa"), QStringLiteral("bp")});
    sizes_ = new QPlainTextEdit(this);
    sizes_->setPlaceholderText(QStringLiteral("上から一行に一つ（重なるバンドは 517+500、基準バンドは末尾に *）"));
    save_ = new QPushButton(QStringLiteral("保存"), this);
    remove_ = new QPushButton(QStringLiteral("削除"), this);
    auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("名前"), name_);
    fields->addRow(QStringLiteral("単位"), unit_);
    fields->addRow(QStringLiteral("大きさ"), sizes_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(save_);
    buttons->addWidget(remove_);
    buttons->addStretch();
    auto* right = new QVBoxLayout;
    right->addLayout(fields);
    right->addLayout(buttons);
    auto* top = new QHBoxLayout;
    top->addWidget(list_, 1);
    top->addLayout(right, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(close);

    connect(list_, &QListWidget::currentRowChanged, this, &LadderWindow::showLadder);
    connect(save_, &QPushButton::clicked, this, &LadderWindow::saveLadder);
    connect(remove_, &QPushButton::clicked, this, &LadderWindow::removeLadder);
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
    reload(QString());
}

void LadderWindow::reload(const QString& select)
{
    library_ = readLadderLibrary(folders_.shipped, folders_.user);
    const QSignalBlocker quiet(list_);
    list_->clear();
    int selected = -1;
    for (qsizetype i = 0; i < library_.ladders.size(); ++i) {
        const QString& name = library_.ladders[i].name;
        list_->addItem(i < library_.firstUsers ? name + kShippedMark : name);
        if (name == select)
            selected = int(i);
    }
    list_->setCurrentRow(selected);
    showLadder(selected);
}

void LadderWindow::showLadder(int row)
{
    const bool users = row >= library_.firstUsers;
    remove_->setEnabled(row >= 0 && users);
    if (row < 0 || row >= library_.ladders.size())
        return;
    const Ladder& shown = library_.ladders[row];
    name_->setText(shown.name);
    unit_->setCurrentText(shown.unit);
    QStringList lines;
    // The load the amounts are for stays with them when the ladder is saved again or copied.
    if (shown.load)
        lines << QStringLiteral("load ") + QString::number(*shown.load, 'g', QLocale::FloatingPointShortest) +
                     QStringLiteral(" ug");
    for (const LadderBand& band : shown.bands)
        lines << bandLine(band);
    sizes_->setPlainText(lines.join(QLatin1Char('\n')));
}

void LadderWindow::saveLadder()
{
    const QString name = name_->text().trimmed();
    if (name.isEmpty()) {
        ui_.msgBox(QStringLiteral("ラダーの名前を入力してください。"));
        return;
    }
    // The fields read as a ladder file would, so the editor accepts exactly what a file may hold.
    const QStringList sizes = sizes_->toPlainText().split(QLatin1Char('\n'));
    QString text = name + QLatin1Char('\n') + unit_->currentText() + QLatin1Char('\n');
    for (const QString& size : sizes)
        text += QString(size).remove(QLatin1Char('#')) + QLatin1Char('\n');
    const LadderRead read = parseLadder(text);
    if (!read.ladder || read.ladder->bands.isEmpty()) {
        const int sizeLine = std::max(1, read.errorLine - 2);
        ui_.msgBox(read.ladder ? QStringLiteral("大きさを一行に一つ入力してください。")
                               : QStringLiteral("大きさの %1 行目を保存できません（%2）。").arg(sizeLine).arg(read.why));
        return;
    }
    QString error;
    if (!writeUserLadder(folders_.user, *read.ladder, &error)) {
        ui_.msgBox(QStringLiteral("ラダーを保存できませんでした。\n%1").arg(error));
        return;
    }
    reload(read.ladder->name);
    emit laddersChanged();
}

void LadderWindow::removeLadder()
{
    const int row = list_->currentRow();
    if (row < library_.firstUsers || row >= library_.ladders.size())
        return;
    const Ladder removed = library_.ladders[row];
    if (ui_.msgBox(QStringLiteral("ラダー「%1」を削除しますか？").arg(removed.name), toolkit::vbYesNoQuestion) !=
        toolkit::vbYes)
        return;
    QString error;
    if (!removeUserLadder(folders_.user, removed, &error)) {
        ui_.msgBox(QStringLiteral("ラダーを削除できませんでした。\n%1").arg(error));
        return;
    }
    reload(QString());
    emit laddersChanged();
}

}  // namespace ladder
