#include "fakespreadsheet.h"

#include <QCursor>
#include <QGuiApplication>

namespace fake {

namespace {

class FakeSheet : public spreadsheet::Worksheet {
public:
    FakeSheet(std::shared_ptr<Office> office, std::shared_ptr<Sheet> sheet)
        : office_(std::move(office)), sheet_(std::move(sheet)) {}

    bool putCell(int row, int column, const QString& text) override
    {
        office_->log << QStringLiteral("Cells(%1, %2) = %3").arg(row).arg(column).arg(text);
        if (office_->failCellAfter >= 0 && office_->cellsPut >= office_->failCellAfter)
            return false;
        ++office_->cellsPut;
        sheet_->cells[{row, column}] = text;
        return true;
    }

private:
    std::shared_ptr<Office> office_;
    std::shared_ptr<Sheet> sheet_;
};

class FakeBook : public spreadsheet::Workbook {
public:
    FakeBook(std::shared_ptr<Office> office, std::shared_ptr<Book> book)
        : office_(std::move(office)), book_(std::move(book)) {}

    std::shared_ptr<spreadsheet::Worksheet> addSheet() override
    {
        office_->log << QStringLiteral("Sheets.Add");
        auto sheet = std::make_shared<Sheet>();
        sheet->name = QStringLiteral("Sheet%1").arg(book_->sheets.size() + 1);
        book_->sheets.push_back(sheet);
        book_->active = sheet;
        return std::make_shared<FakeSheet>(office_, sheet);
    }

    std::shared_ptr<spreadsheet::Worksheet> activeSheet() override
    {
        office_->log << QStringLiteral("ActiveSheet");
        return std::make_shared<FakeSheet>(office_, book_->active);
    }

private:
    std::shared_ptr<Office> office_;
    std::shared_ptr<Book> book_;
};

class FakeApplication : public spreadsheet::Application {
public:
    explicit FakeApplication(std::shared_ptr<Office> office) : office_(std::move(office)) {}

    bool setVisible(bool visible) override
    {
        office_->log << QStringLiteral("Visible = %1").arg(visible);
        office_->visible = visible;
        return true;
    }

    std::shared_ptr<spreadsheet::Workbook> activeWorkbook() override
    {
        office_->log << QStringLiteral("ActiveWorkbook");
        if (!office_->activeBook)
            return nullptr;
        return std::make_shared<FakeBook>(office_, office_->activeBook);
    }

    std::shared_ptr<spreadsheet::Workbook> addWorkbook() override
    {
        office_->log << QStringLiteral("WorkBooks.Add");
        return std::make_shared<FakeBook>(office_, office_->openBook());
    }

private:
    std::shared_ptr<Office> office_;
};

}  // namespace

std::shared_ptr<Book> Office::openBook(const QString& firstSheet)
{
    auto book = std::make_shared<Book>();
    auto sheet = std::make_shared<Sheet>();
    sheet->name = firstSheet;
    book->sheets.push_back(sheet);
    book->active = sheet;
    books.push_back(book);
    activeBook = book;
    return book;
}

std::shared_ptr<spreadsheet::Application> Automation::attach()
{
    office_->log << QStringLiteral("GetObject");
    const QCursor* pointer = QGuiApplication::overrideCursor();
    office_->pointerAtAttach = pointer ? pointer->shape() : -1;
    if (!office_->running)
        return nullptr;
    return std::make_shared<FakeApplication>(office_);
}

std::shared_ptr<spreadsheet::Application> Automation::start()
{
    office_->log << QStringLiteral("CreateObject");
    if (!office_->installed)
        return nullptr;
    office_->running = true;
    return std::make_shared<FakeApplication>(office_);
}

}  // namespace fake
