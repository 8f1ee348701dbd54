// The help text in a window of the program's own, for desktops without a text editor.
#include "app/helpwindow.h"

#include "toolkit/apppaths.h"
#include "toolkit/interaction.h"
#include "toolkit/texteditor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QFontDatabase>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTextCursor>
#include <QVBoxLayout>
#include <QHBoxLayout>

HelpWindow::HelpWindow(const QString& title, const QString& body, QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setWindowTitle(title);
    text = new QPlainTextEdit(this);
    text->setReadOnly(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The help lines up its columns: a fixed-width face that holds Japanese.
    QFont font(QStringLiteral("Noto Sans Mono CJK JP"));
    font.setFamilies({QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("Noto Sans CJK JP"),
                      QFontDatabase::systemFont(QFontDatabase::FixedFont).family()});
    font.setPointSize(11);
    text->setFont(font);
    text->setPlainText(body);

    search = new QLineEdit(this);
    search->setPlaceholderText(QStringLiteral("検索する語を入れて Enter"));
    search->setClearButtonEnabled(true);
    connect(search, &QLineEdit::returnPressed, this, [this] { findNext(search->text()); });
    connect(new QShortcut(QKeySequence::Find, this), &QShortcut::activated, this, [this] {
        search->setFocus();
        search->selectAll();
    });
    connect(new QShortcut(QKeySequence::FindNext, this), &QShortcut::activated, this,
            [this] { findNext(search->text()); });

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("検索:"), this));
    bar->addWidget(search);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(text);
    resize(760, 600);
}

bool HelpWindow::findNext(const QString& what)
{
    if (what.isEmpty())
        return false;
    if (text->find(what))
        return true;
    QTextCursor top = text->textCursor();
    top.movePosition(QTextCursor::Start);
    text->setTextCursor(top);
    return text->find(what);
}

void HelpWindow::openHelp(toolkit::Interaction& ui, const QString& appPath, QPointer<HelpWindow>& shown,
                          QWidget* parent)
{
    const QString title = QStringLiteral("Help.txt");
    if (shown && shown->isVisible()) {
        shown->raise();
        shown->activateWindow();
        return;
    }
    if (ui.activateWindow(title))
        return;
    const QString helpPath = apppaths::helpFile(appPath);
    QFile file(helpPath);
    if (!QFileInfo(helpPath).isFile() || !file.open(QIODevice::ReadOnly)) {
        ui.msgBox(QStringLiteral("ヘルプファイルが見つかりません。\n%1").arg(QDir::toNativeSeparators(helpPath)));
        return;
    }
    const QString editor = toolkit::findTextEditor();
    if (!editor.isEmpty() && ui.startProgram(editor, {helpPath}, title, nullptr))
        return;
    shown = new HelpWindow(title + QStringLiteral(" - MOBI-RUN"), QString::fromUtf8(file.readAll()), parent);
    shown->setAttribute(Qt::WA_DeleteOnClose);
    shown->show();
    shown->activateWindow();
}
