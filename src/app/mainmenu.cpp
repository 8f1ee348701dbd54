// The main window's menu bar: every command in a menu, with its key, made from the same
// actions as the toolbar; the data files used last; the keys and the version.
#include "app/mainactions.h"

#include "ladder/ladderchoice.h"
#include "ladder/ladderwindow.h"
#include "toolkit/canvasview.h"
#include "toolkit/recentfiles.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Every RecentFiles here is built with this settings name. Reading, adding and removing must all
// use it, or the menu would show another list than the one written.
const QString kRecentSetting = QStringLiteral("recent/dataFiles");
const QString kRecentMissing =
    QStringLiteral("データファイルが見つかりません。\n%1\n最近使ったファイルの一覧から外しました。");

// The menus and the commands in each, by key; an empty key is a separator, "recent" the
// data files used last.
struct MenuEntry {
    // UTF-8 bytes, decoded with fromUtf8 in createMenus. The letter after "&" opens the menu from
    // the keyboard.
    const char* title;
    QStringList keys;
};

// Apart from the empty key and "recent", each key must belong to a command in commands_:
// createMenus uses the command it looks up without testing for a miss.
std::vector<MenuEntry> menuEntries()
{
    return {
        {"ファイル(&F)",
         {"btnOpen", "btnFileOpen", "btnSave", "", "btnPrint", "btnOutput", "saveCsv", "exportFigure", "", "saveRecipe", "", "recent", "", "quit"}},
        {"編集(&E)",
         {"btnUndo", "btnRedo", "", "btnReset", "", "turnLeft", "turnRight", "turnAngle", "wellsDrag", "flipLeftRight",
          "flipTopBottom", "cropDrag", "cropToGel", "pictureAsFile"}},
        {"表示(&V)",
         {"zoomIn", "zoomOut", "zoomToFit", "zoomActual", "", "btnView", "laneOutlines", "labelsApart", "keepAspect", "", "btnCurve",
          "btnProfile", "btnQuantity", "comparison", "", "showAllInstructions"}},
        {"解析(&A)", {"btnSetting", "btnAnalyze", "", "btnSnap", "btnDetect", "btnLanes", "laneNames", "", "ladders"}},
        {"ヘルプ(&H)", {"btnHelp", "keys", "version"}},
    };
}

// A menu item shows its action's state: enabled, checked.
void follow(QAction* item, const QAction* source)
{
    // Copying state emits changed and toggled but not triggered, so an item that is brought up to
    // date does not run its command.
    item->setEnabled(source->isEnabled());
    item->setChecked(source->isChecked());
}

// The text of a menu item with its key after a tab, which the menu shows in its own column.
QString itemText(const QString& text, const QList<QKeySequence>& keys)
{
    // The key is only shown, not set as the item's shortcut: Qt treats one key on two enabled
    // actions as ambiguous and triggers neither. With several keys, the first is shown.
    return keys.isEmpty() ? text : text + QLatin1Char('\t') + keys.first().toString(QKeySequence::NativeText);
}

}  // namespace

// The height in pixels that the menu bar takes from the window, 0 when there is none or it has
// been hidden.
int Form1::menuBarHeight() const
{
    // Looked up with findChild because QMainWindow::menuBar() would create a bar where there is
    // none, and this method is const.
    const QMenuBar* bar = findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
    if (!bar || bar->isHidden())
        return 0;
    // Before the window is shown, the bar is neither hidden nor visible and its height is not laid
    // out yet, so the size hint stands in for it.
    return bar->isVisible() ? bar->height() : bar->sizeHint().height();
}

// Needs commands_ and their actions to exist already. Each menu item is a second action that
// mirrors the command's own and passes its trigger on.
void Form1::createMenus()
{
    QMenuBar* bar = menuBar();
    // The window's size limits allow for the menu bar while it is shown.
    bar->installEventFilter(this);
    for (const MenuEntry& entry : menuEntries()) {
        QMenu* menu = bar->addMenu(QString::fromUtf8(entry.title));
        std::vector<std::pair<QAction*, QAction*>> items;  // (item, its command's action)
        for (const QString& key : entry.keys) {
            if (key.isEmpty()) {
                menu->addSeparator();
                continue;
            }
            if (key == QLatin1String("recent")) {
                // This separator marks the place of the recent files: fillRecentItems inserts them
                // before it and shows it only when there are some.
                recentSeparator_ = menu->addSeparator();
                recentSeparator_->setVisible(false);
                recentMenu_ = menu;
                continue;
            }
            const auto command = std::find_if(commands_.begin(), commands_.end(),
                                              [&key](const Command& c) { return c.key == key; });
            QAction* source = action(key);
            QAction* item = menu->addAction(source->icon(), itemText(command->menuText(), command->keys));
            item->setObjectName(QStringLiteral("menu_") + key);
            item->setCheckable(source->isCheckable());
            follow(item, source);
            // CSV follows Output, which it is one form of.
            const QAction* shown = key == QLatin1String("saveCsv") ? action(QStringLiteral("btnOutput")) : source;
            // For saveCsv the state comes from btnOutput, while a click still triggers saveCsv's
            // own action. For other keys, shown and source are the same action.
            connect(shown, &QAction::changed, item, [item, shown] { follow(item, shown); });
            connect(source, &QAction::toggled, item, [item, shown] { follow(item, shown); });
            // The item runs its command as the command's button does.
            connect(item, &QAction::triggered, this, [item, source, shown] {
                // Tested again at the click, since the state may have changed while the menu was
                // open.
                if (shown->isEnabled())
                    source->trigger();
                // A click on a checkable item flips the item's own mark first. Copying the state
                // back puts the mark right when the command did not run or left its action as it
                // was.
                follow(item, shown);
            });
            // The cast only fits the vector's type; follow reads the action and does not change
            // it.
            items.emplace_back(item, const_cast<QAction*>(shown));
        }
        // The canvas and the remembered setting hold these three states, so their actions are set
        // from them first and the items copied from the actions afterwards. The items list is
        // captured by value because it goes out of scope with this pass of the loop.
        connect(menu, &QMenu::aboutToShow, this, [this, menu, items] {
            action(QStringLiteral("laneOutlines"))->setChecked(Picture1->lanesShown());
            action(QStringLiteral("labelsApart"))->setChecked(Picture1->image().labelsApart());
            action(QStringLiteral("keepAspect"))->setChecked(rememberedKeepAspect());
            for (const auto& [item, source] : items)
                follow(item, source);
            // The recent items are not in the items list; rebuilding them gives them the stored
            // paths and the present state of btnFileOpen.
            if (menu == recentMenu_)
                fillRecentItems();
        });
    }
    fillRecentItems();
}

// Rebuilds the recent items from the stored list. It does nothing until createMenus has met the
// "recent" key.
void Form1::fillRecentItems()
{
    if (!recentMenu_)
        return;
    // The member is emptied before the deletions, so it holds no pointer to a deleted action.
    // Deleting a QAction also takes it out of its menu.
    for (QAction* item : std::exchange(recentItems_, {}))
        delete item;
    const QStringList paths = toolkit::RecentFiles(kRecentSetting).paths();
    recentSeparator_->setVisible(!paths.isEmpty());
    const QAction* dataOpen = action(QStringLiteral("btnFileOpen"));
    for (int i = 0; i < paths.size(); ++i) {
        const QString path = paths.at(i);
        // Numbered from 1: i = 0 gives "&1" and the path, so the key 1 picks it in the open menu.
        // The path is filled in last, so a "%1" within it is not taken for a place marker.
        auto* item = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(path)), recentMenu_);
        item->setObjectName(QStringLiteral("recent_%1").arg(i + 1));
        item->setEnabled(dataOpen->isEnabled());
        // The enabled state was copied when the list was filled, so both conditions are tested
        // again at the click.
        connect(item, &QAction::triggered, this, [this, path] {
            if (isEnabled() && action(QStringLiteral("btnFileOpen"))->isEnabled())
                openRecentDataFile(path);
        });
        // Inserting each item just before the separator keeps the order of the stored list.
        recentMenu_->insertAction(recentSeparator_, item);
        recentItems_.push_back(item);
    }
}

QStringList Form1::recentDataFiles() const { return toolkit::RecentFiles(kRecentSetting).paths(); }

void Form1::rememberDataFile(const QString& path)
{
    toolkit::RecentFiles(kRecentSetting).add(path);
    fillRecentItems();
}

void Form1::openRecentDataFile(const QString& path)
{
    // Lives until the function returns, so the comment's commit, the rewind and the opening all
    // fall within one Step.
    const MeasurementDocument::Step step(doc_);
    showStatusNotice(QString());
    commitComment();
    // Also true of a folder or a drive that cannot be reached. The entry is removed before the
    // message, which tells the user that it has been.
    if (!QFileInfo(path).isFile()) {
        toolkit::RecentFiles(kRecentSetting).remove(path);
        fillRecentItems();
        ui_.msgBox(kRecentMissing.arg(QDir::toNativeSeparators(path)));
        return;
    }
    // As the toolbar's Data open does, with the file already chosen.
    doc_.rewindMarkerFile();
    openDataFileAt(path);
    updateCurveButton();
}

void Form1::showLadderWindow()
{
    // No pointer is kept: each call makes a new window, which Qt deletes when it closes.
    auto* editor = new ladder::LadderWindow(ladder::ladderFolders(st_.apppath, st_.datapath), ui_, this);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->open();
}

void Form1::showKeys()
{
    auto* window = new QDialog(this);
    window->setObjectName(QStringLiteral("keysWindow"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("キーの一覧"));
    auto* table = new QTableWidget(0, 2, window);
    table->setHorizontalHeaderLabels({QStringLiteral("コマンド"), QStringLiteral("キー")});
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    for (const Command& command : commands_) {
        // Commands without a key or without a tool tip get no row.
        if (command.keys.isEmpty() || command.toolTip.isEmpty())
            continue;
        // All of a command's keys are listed here, where its menu item shows just the first.
        QStringList keys;
        for (const QKeySequence& key : command.keys)
            keys.append(key.toString(QKeySequence::NativeText));
        // The row count before the insertion is the index of the new last row: 0 in an empty
        // table.
        const int row = table->rowCount();
        table->insertRow(row);
        table->setItem(row, 0, new QTableWidgetItem(command.menuText()));
        table->setItem(row, 1, new QTableWidgetItem(keys.join(QStringLiteral(", "))));
    }
    // Esc, which gives up what is being entered, has no menu item of its own.
    const int row = table->rowCount();
    table->insertRow(row);
    table->setItem(row, 0, new QTableWidgetItem(QStringLiteral("入力中の泳動範囲・検出・レーンの編集をやめる")));
    table->setItem(row, 1, new QTableWidgetItem(QKeySequence(Qt::Key_Escape).toString(QKeySequence::NativeText)));
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(table);
    window->resize(520, 520);
    window->show();
}

void Form1::showVersion()
{
    ui_.msgBox(QStringLiteral("MOBI-RUN （ 移動度測定 )\nバージョン %1").arg(QCoreApplication::applicationVersion()));
}
