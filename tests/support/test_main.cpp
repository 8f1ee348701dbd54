// Test entry point: one QApplication on the offscreen platform for every test.
#include "scriptedinteraction.h"
#include "testenvironment.h"

#include <QApplication>
#include <QPrinter>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    const TestEnvironment environment;
    QApplication app(argc, argv);
    ScriptedInteraction::printToFile = [](QPrinter& printer, const QString& path) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
    };
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
