// The image open window: drive, folder and file lists, a preview, Open and Cancel.
#include "image/form2.h"

#include "toolkit/layout.h"
#include "image/drivelist.h"
#include "image/filelist.h"
#include "image/folderlist.h"
#include "image/imagemessages.h"
#include "image/picturefolder.h"
#include "toolkit/canvasview.h"
#include "toolkit/interaction.h"
#include "toolkit/picture.h"

#include <QCloseEvent>
#include <QDir>
#include <QImageReader>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

namespace {

const QString kDriveNotReady = QStringLiteral("ドライブの準備ができていません。");

// Window size in twips. It is taken as the client area, so that the preview at the
// bottom is never cut off by the platform's title bar.
constexpr int kWidth = 4965;
constexpr int kHeight = 5880;

void place(QWidget* widget, int left, int top, int width, int height)
{
    widget->setGeometry(layout::pixels(left), layout::pixels(top), layout::pixels(width),
                        layout::pixels(height));
}

// Message boxes shown from this window belong to it, not to the disabled main window.
class MessagesOver {
public:
    MessagesOver(toolkit::Interaction& ui, QWidget* window, QWidget* afterwards)
        : ui_(ui), afterwards_(afterwards)
    {
        ui_.setParentWindow(window);
    }
    ~MessagesOver() { ui_.setParentWindow(afterwards_); }
    MessagesOver(const MessagesOver&) = delete;
    MessagesOver& operator=(const MessagesOver&) = delete;

private:
    toolkit::Interaction& ui_;
    QWidget* afterwards_;
};

}  // namespace

Form2::Form2(toolkit::Interaction& ui, QWidget& main, Opener open)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      ui_(ui), main_(main), open_(std::move(open))
{
    setWindowTitle(QStringLiteral("Open"));
    setFixedSize(layout::pixels(kWidth), layout::pixels(kHeight));
    createControls();
    Form_Load();
}

Form2::~Form2() = default;

void Form2::createControls()
{
    Drive1 = new DriveList(this);
    place(Drive1, 240, 240, 2055, 300);
    Dir1 = new FolderList(this);
    place(Dir1, 240, 720, 2055, 2190);
    File1 = new FileList(this);
    place(File1, 2640, 240, 1815, 2790);
    File1->installEventFilter(this);

    Picture1 = new toolkit::CanvasView(this);
    Picture1->setCursor(Qt::ArrowCursor);
    Picture1->setFocusPolicy(Qt::NoFocus);
    Picture1->move(layout::pixels(240), layout::pixels(3240));
    Picture1->setOuterSize(layout::pixels(3200), layout::pixels(2400));

    Command1 = new QPushButton(QStringLiteral("Open"), this);
    place(Command1, 3720, 3240, 975, 495);
    Command2 = new QPushButton(QStringLiteral("Cancel"), this);
    place(Command2, 3720, 3960, 975, 495);

    setTabOrder(Drive1, Dir1);
    setTabOrder(Dir1, File1);
    setTabOrder(File1, Command1);
    setTabOrder(Command1, Command2);

    connect(Drive1, &DriveList::driveChanged, this, &Form2::Drive1_Change);
    connect(Dir1, &FolderList::folderChosen, this, [this](const QString& folder) { setFolder(folder); });
    connect(File1, &QListWidget::itemSelectionChanged, this, [this] {
        if (!File1->fileName().isEmpty())
            File1_Click();
    });
    connect(File1, &QListWidget::itemDoubleClicked, this, [this] { File1_DblClick(); });
    connect(Command1, &QPushButton::clicked, this, &Form2::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form2::Command2_Click);
}

void Form2::Form_Load()
{
    // The window starts at the process's current folder and its volume.
    const QString current = QDir::currentPath();
    Drive1->showDriveOf(current);
    if (Dir1->setPath(current))
        Dir1_Change();
}

bool Form2::eventFilter(QObject* watched, QEvent* event)
{
    // Enter on the file list opens the selected file, as "Open" does.
    if (watched == File1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The entry with the focus is the one the user sees and means, selected or not.
            if (QListWidgetItem* current = File1->currentItem(); current && !current->isSelected())
                File1->setCurrentItem(current, QItemSelectionModel::ClearAndSelect);
            Command1_Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Form2::keyPressEvent(QKeyEvent* event)
{
    // Escape leaves the window as "Cancel" does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Command2_Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Form2::Drive1_Change()
{
    const QString root = Drive1->drive();
    if (!picturefolder::volumeReady(root)) {
        // The drive list keeps showing the chosen volume; the folder and file lists stay.
        const MessagesOver over(ui_, this, &main_);
        ui_.msgBox(kDriveNotReady);
        return;
    }
    setFolder(root);
}

bool Form2::setFolder(const QString& folder)
{
    if (!Dir1->setPath(folder)) {
        const MessagesOver over(ui_, this, &main_);
        ui_.msgBox(kDriveNotReady);
        return false;
    }
    Dir1_Change();
    return true;
}

void Form2::Dir1_Change()
{
    if (!File1->setPath(Dir1->path())) {
        const MessagesOver over(ui_, this, &main_);
        ui_.msgBox(kDriveNotReady);
        return;
    }
    Drive1->showDriveOf(Dir1->path());
}

bool Form2::selectFile(const QString& name) { return File1->selectFile(name); }

void Form2::File1_Click()
{
    chosenpath_ = picturefolder::chosenPath(Dir1->path(), File1->fileName());
    // Read at the preview's size: browsing through large scans decodes none of them whole,
    // and the picture opened is decoded once, on its way to the canvas.
    const QImage picture =
        toolkit::LoadPreview(chosenpath_, QSize(Picture1->ScaleWidth(), Picture1->ScaleHeight()));
    if (picture.isNull()) {
        Picture1->image().Cls();
        return;
    }
    Picture1->image().paintPicture(picture, 0, 0, Picture1->ScaleWidth(), Picture1->ScaleHeight());
}

void Form2::File1_DblClick() { Command1_Click(); }

void Form2::Command1_Click()
{
    QString reason;
    if (openChosenFile(&reason) != image::PictureOpening::Failed)
        return;
    const MessagesOver over(ui_, this, &main_);
    ui_.msgBox(reason.isEmpty() ? imagemessages::kCannotOpen
                                       : imagemessages::kCannotOpen + QLatin1Char('\n') + reason);
}

image::PictureOpening Form2::openChosenFile(QString* reason)
{
    chosenpath_ = picturefolder::chosenPath(Dir1->path(), File1->fileName());
    image::PictureOpening result;
    {
        const MessagesOver over(ui_, this, &main_);
        result = open_(chosenpath_, reason);
    }
    if (result != image::PictureOpening::Opened)
        return result;
    hide();
    giveBackMainWindow();
    return result;
}

void Form2::Command2_Click() { leaveWithoutOpening(); }

void Form2::leaveWithoutOpening()
{
    giveBackMainWindow();
    hide();
}

void Form2::giveBackMainWindow() { emit done(); }

void Form2::closeEvent(QCloseEvent* event)
{
    leaveWithoutOpening();
    event->accept();
    if (unloaded_)
        return;
    unloaded_ = true;
    emit unloading();
}

void Form2::showEvent(QShowEvent* event)
{
    // Files may have come or gone while the window was hidden; the selection stays.
    File1->refresh();
    Dir1->refresh();
    if (QWindow* window = windowHandle())
        if (QWindow* mainWindow = main_.windowHandle())
            window->setTransientParent(mainWindow);
    QWidget::showEvent(event);
}
