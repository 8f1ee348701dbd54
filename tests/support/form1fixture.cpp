// A main window for tests, on a temporary application folder of its own.
#include "form1fixture.h"

#include "app/form1.h"
#include "toolkit/layout.h"
#include "scriptedinteraction.h"

#include <QSettings>

Form1Fixture::Form1Fixture()
    : dir(std::make_unique<QTemporaryDir>()), ui(std::make_unique<ScriptedInteraction>())
{
    // Every window starts from no remembered choice, whatever a test before it chose.
    QSettings().clear();
    form = std::make_unique<Form1>(*ui, dir->path());
    form->show();
    form->setOuterSizeTwips(layout::kDesignWidth, layout::kDesignHeight);
}

Form1Fixture::~Form1Fixture() = default;

QString Form1Fixture::appDir() const { return dir->path(); }
