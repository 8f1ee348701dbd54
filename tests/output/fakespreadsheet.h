// A scripted spreadsheet application: workbooks of sheets of cells, in memory, and a log of
// every automation call the export made.
#pragma once

#include "output/spreadsheet.h"

#include <QMap>
#include <QPair>
#include <QStringList>
#include <memory>
#include <vector>

namespace fake {

struct Sheet {
    QString name;
    QMap<QPair<int, int>, QString> cells;  // (row, column) -> text
};

struct Book {
    std::vector<std::shared_ptr<Sheet>> sheets;
    std::shared_ptr<Sheet> active;
};

// The application's side: what is installed and running, its workbooks, and the log.
struct Office {
    bool installed = true;
    bool running = false;
    bool visible = false;
    std::vector<std::shared_ptr<Book>> books;
    std::shared_ptr<Book> activeBook;
    int failCellAfter = -1;  // cells that succeed before every cell fails; -1: none fails
    int cellsPut = 0;
    QStringList log;
    // The pointer's shape while the program attached, -1 for the normal pointer.
    int pointerAtAttach = -2;

    // A workbook with one sheet, made the active one.
    std::shared_ptr<Book> openBook(const QString& firstSheet = QStringLiteral("Sheet1"));
};

class Automation : public spreadsheet::Automation {
public:
    explicit Automation(std::shared_ptr<Office> office) : office_(std::move(office)) {}
    std::shared_ptr<spreadsheet::Application> attach() override;
    std::shared_ptr<spreadsheet::Application> start() override;

private:
    std::shared_ptr<Office> office_;
};

}  // namespace fake
