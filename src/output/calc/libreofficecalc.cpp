#include "output/calc/libreofficecalc.h"

#include <com/sun/star/awt/XTopWindow.hpp>
#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/bridge/XUnoUrlResolver.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <rtl/ustring.hxx>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QThread>
#include <cmath>
#include <optional>
#include <unistd.h>

#ifndef MOBIRUN_LIBREOFFICE_PROGRAM_DIR
#define MOBIRUN_LIBREOFFICE_PROGRAM_DIR "/usr/lib/libreoffice/program"
#endif

namespace css = com::sun::star;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;
using rtl::OUString;

namespace spreadsheet {

namespace {

OUString toOUString(const QString& text)
{
    return OUString(reinterpret_cast<const sal_Unicode*>(text.utf16()), static_cast<sal_Int32>(text.size()));
}

// A list text that is a number goes in as the number; every other text goes in as text,
// so that nothing a list holds is ever taken for a formula. The lists write numbers with
// the user's decimal mark; a period is read too.
std::optional<double> numberOf(const QString& text)
{
    for (QLocale locale : {QLocale::system(), QLocale::c()}) {
        locale.setNumberOptions(QLocale::RejectGroupSeparator);
        bool ok = false;
        const double value = locale.toDouble(text, &ok);
        if (ok && std::isfinite(value))
            return value;
    }
    return std::nullopt;
}

// Shows a document's window in front of the others, so that the user sees the results.
void bringToFront(const Reference<css::frame::XModel>& model)
{
    const Reference<css::frame::XController> controller = model->getCurrentController();
    if (!controller.is() || !controller->getFrame().is())
        return;
    const Reference<css::awt::XWindow> window = controller->getFrame()->getContainerWindow();
    if (!window.is())
        return;
    window->setVisible(true);
    if (const Reference<css::awt::XTopWindow> top(window, UNO_QUERY); top.is())
        top->toFront();
}

class CalcSheet : public Worksheet {
public:
    explicit CalcSheet(Reference<css::sheet::XSpreadsheet> sheet) : sheet_(std::move(sheet)) {}

    bool putCell(int row, int column, const QString& text) override
    {
        try {
            const Reference<css::table::XCell> cell = sheet_->getCellByPosition(column - 1, row - 1);
            if (const std::optional<double> number = numberOf(text))
                cell->setValue(*number);
            else
                Reference<css::text::XText>(cell, UNO_QUERY_THROW)->setString(toOUString(text));
            return true;
        } catch (...) {
            return false;
        }
    }

private:
    Reference<css::sheet::XSpreadsheet> sheet_;
};

class CalcBook : public Workbook {
public:
    explicit CalcBook(Reference<css::sheet::XSpreadsheetDocument> document) : document_(std::move(document)) {}

    std::shared_ptr<Worksheet> addSheet() override
    {
        try {
            const Reference<css::sheet::XSpreadsheets> sheets = document_->getSheets();
            const Reference<css::container::XIndexAccess> indexed(sheets, UNO_QUERY_THROW);
            const sal_Int32 count = indexed->getCount();
            OUString name;
            for (sal_Int32 number = count + 1;; ++number) {
                name = "Sheet" + OUString::number(number);
                if (!sheets->hasByName(name))
                    break;
            }
            sheets->insertNewByName(name, static_cast<sal_Int16>(count));
            const Reference<css::sheet::XSpreadsheet> sheet(sheets->getByName(name), UNO_QUERY_THROW);
            const Reference<css::frame::XModel> model(document_, UNO_QUERY_THROW);
            if (const Reference<css::sheet::XSpreadsheetView> view(model->getCurrentController(), UNO_QUERY);
                view.is())
                view->setActiveSheet(sheet);
            bringToFront(model);
            return std::make_shared<CalcSheet>(sheet);
        } catch (...) {
            return nullptr;
        }
    }

    std::shared_ptr<Worksheet> activeSheet() override
    {
        try {
            const Reference<css::frame::XModel> model(document_, UNO_QUERY_THROW);
            if (const Reference<css::sheet::XSpreadsheetView> view(model->getCurrentController(), UNO_QUERY);
                view.is())
                return std::make_shared<CalcSheet>(view->getActiveSheet());
            // A document without a view: its first sheet is the one shown when it opens.
            const Reference<css::container::XIndexAccess> sheets(document_->getSheets(), UNO_QUERY_THROW);
            return std::make_shared<CalcSheet>(
                Reference<css::sheet::XSpreadsheet>(sheets->getByIndex(0), UNO_QUERY_THROW));
        } catch (...) {
            return nullptr;
        }
    }

private:
    Reference<css::sheet::XSpreadsheetDocument> document_;
};

class CalcApplication : public Application {
public:
    explicit CalcApplication(Reference<css::frame::XDesktop2> desktop) : desktop_(std::move(desktop)) {}

    // Documents are shown as they are opened and brought to the front as they get results;
    // an office started without a document has no window yet.
    bool setVisible(bool /*visible*/) override { return desktop_.is(); }

    std::shared_ptr<Workbook> activeWorkbook() override
    {
        try {
            const Reference<css::sheet::XSpreadsheetDocument> document(desktop_->getCurrentComponent(), UNO_QUERY);
            if (!document.is())
                return nullptr;
            return std::make_shared<CalcBook>(document);
        } catch (...) {
            return nullptr;
        }
    }

    std::shared_ptr<Workbook> addWorkbook() override
    {
        try {
            const Reference<css::lang::XComponent> component = desktop_->loadComponentFromURL(
                "private:factory/scalc", "_blank", 0, css::uno::Sequence<css::beans::PropertyValue>());
            const Reference<css::sheet::XSpreadsheetDocument> document(component, UNO_QUERY_THROW);
            bringToFront(Reference<css::frame::XModel>(document, UNO_QUERY_THROW));
            return std::make_shared<CalcBook>(document);
        } catch (...) {
            return nullptr;
        }
    }

private:
    Reference<css::frame::XDesktop2> desktop_;
};

// The program's own UNO environment, made once; none when LibreOffice's URE cannot start.
// It is never torn down: at the program's exit the UNO libraries may already be gone.
Reference<css::uno::XComponentContext> localContext(const QString& programDir)
{
    static const auto* const context = new Reference<css::uno::XComponentContext>([&] {
        try {
            if (qEnvironmentVariableIsEmpty("URE_BOOTSTRAP"))
                qputenv("URE_BOOTSTRAP", "vnd.sun.star.pathname:" +
                                             QFile::encodeName(QDir(programDir).filePath("fundamentalrc")));
            return cppu::defaultBootstrap_InitialComponentContext();
        } catch (...) {
            return Reference<css::uno::XComponentContext>();
        }
    }());
    return *context;
}

}  // namespace

LibreOfficeCalc::Settings LibreOfficeCalc::defaultSettings()
{
    return Settings{QStringLiteral("mobirun"), QStringLiteral(MOBIRUN_LIBREOFFICE_PROGRAM_DIR)};
}

LibreOfficeCalc::LibreOfficeCalc(Settings settings) : settings_(std::move(settings)) {}

std::shared_ptr<Application> LibreOfficeCalc::connect() const
{
    try {
        const Reference<css::uno::XComponentContext> local = localContext(settings_.programDir);
        if (!local.is())
            return nullptr;
        const Reference<css::bridge::XUnoUrlResolver> resolver = css::bridge::UnoUrlResolver::create(local);
        const Reference<css::uno::XComponentContext> remote(
            resolver->resolve("uno:pipe,name=" + toOUString(settings_.pipeName) + ";urp;StarOffice.ComponentContext"),
            UNO_QUERY_THROW);
        return std::make_shared<CalcApplication>(css::frame::Desktop::create(remote));
    } catch (...) {
        return nullptr;
    }
}

// LibreOffice runs one instance a user profile: started again with --accept while it runs,
// it hands the accept over to the running instance and ends. Otherwise it starts.
std::shared_ptr<Application> LibreOfficeCalc::startAndWait(int timeoutMs) const
{
    const QString program = QDir(settings_.programDir).filePath(QStringLiteral("soffice"));
    const QStringList arguments = {QStringLiteral("--norestore"), QStringLiteral("--nologo"),
                                   QStringLiteral("--nodefault"),
                                   QStringLiteral("--accept=pipe,name=%1;urp;").arg(settings_.pipeName)};
    if (!QFileInfo(program).isExecutable() || !QProcess::startDetached(program, arguments))
        return nullptr;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (std::shared_ptr<Application> application = connect())
            return application;
        if (waited.elapsed() >= timeoutMs)
            return nullptr;
        // The window keeps painting while the office comes up; input waits.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
        QThread::msleep(150);
    }
}

// An office of this user on the default profile: the one a new soffice hands over to.
bool LibreOfficeCalc::userOfficeRunning() const
{
    const uint user = ::getuid();
    const QStringList processes = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& process : processes) {
        bool numeric = false;
        process.toUInt(&numeric);
        const QString folder = QStringLiteral("/proc/") + process;
        if (!numeric || QFileInfo(folder).ownerId() != user)
            continue;
        QFile file(folder + QStringLiteral("/cmdline"));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> arguments = file.readAll().split('\0');
        if (arguments.isEmpty() || !arguments.first().endsWith("/soffice.bin"))
            continue;
        const bool ownProfile = std::any_of(arguments.begin(), arguments.end(), [](const QByteArray& argument) {
            return argument.startsWith("-env:UserInstallation=");
        });
        if (!ownProfile)
            return true;
    }
    return false;
}

std::shared_ptr<Application> LibreOfficeCalc::attach()
{
    if (std::shared_ptr<Application> application = connect())
        return application;
    // The user's own LibreOffice is open but does not listen to us yet.
    if (userOfficeRunning())
        return startAndWait(settings_.handOverTimeoutMs);
    return nullptr;
}

std::shared_ptr<Application> LibreOfficeCalc::start() { return startAndWait(settings_.startTimeoutMs); }

}  // namespace spreadsheet

extern "C" Q_DECL_EXPORT spreadsheet::Automation* mobirun_calc_automation()
{
    return new spreadsheet::LibreOfficeCalc(spreadsheet::LibreOfficeCalc::defaultSettings());
}
