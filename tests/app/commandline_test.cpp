// The command line: what needs no window, and which files are data files.
#include "app/commandline.h"

#include <gtest/gtest.h>

TEST(CommandLine, HelpAndVersionAloneNeedNoWindow)
{
    const struct {
        QStringList arguments;
        bool textOnly;
    } cases[] = {
        {{"mobirun"}, false},
        {{"mobirun", "gel.bmp"}, false},
        {{"mobirun", "--version"}, true},
        {{"mobirun", "-v"}, true},
        {{"mobirun", "--help"}, true},
        {{"mobirun", "-h"}, true},
        {{"mobirun", "--help-all"}, true},
        {{"mobirun", "run1.mrd", "--help"}, true},
        {{"mobirun", "--", "--help"}, false},  // a file of that name
        {{"--help"}, false},                   // the program's own name
    };
    for (const auto& c : cases)
        EXPECT_EQ(commandline::asksForTextOnly(c.arguments), c.textOnly) << c.arguments.join(' ').toStdString();
}

TEST(CommandLine, DataFilesByTheirExtension)
{
    const struct {
        const char* path;
        bool dataFile;
    } cases[] = {
        {"/home/lab/MRData.mrd", true}, {"run.MRD", true},       {"/data/a.b/run.Mrd", true},
        {"gel.bmp", false},             {"gel.jpg", false},      {"mrd", false},
        {"/home/lab/mrd/gel", false},   {"run.mrd.bmp", false},  {"run.gim", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(commandline::isDataFile(c.path), c.dataFile) << c.path;
}
