// The program's own dialogs, driven as a user types into them.
#include "toolkit/qtinteraction.h"

#include "support/testfiles.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

TEST(QtInteraction, OpenDialogAddsTheDefaultExtensionToATypedName)
{
    QTemporaryDir dir;
    writeBytes(dir.filePath("run1.mrd"), "\"gim\"\r\n");
    toolkit::QtInteraction ui;
    toolkit::CommonDialog dialog{dir.path(), "MOBIRUN Data Open", ".mrd", "MRData",
                                 "MOBIRUN Data (*.mrd)|*.mrd"};
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        auto* name = box->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setText("run1");
        QMetaObject::invokeMethod(box, "accept");
    });
    EXPECT_EQ(ui.showOpen(dialog), std::optional<QString>(dir.filePath("run1.mrd")));
}
