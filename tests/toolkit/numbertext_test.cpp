// Number texts: the general format of Singles and Doubles and the conversions back.
#include "toolkit/numbertext.h"

#include <QLocale>
#include <optional>
#include <limits>
#include <gtest/gtest.h>

using namespace numbertext;

TEST(NumberText, SingleAndDoubleTexts)
{
    struct Case {
        double value;
        const char* single;
        const char* dbl;
    };
    const Case cases[] = {
        {49.5, "49.5", "49.5"},
        {120, "120", "120"},
        {0.552631578947368, "0.5526316", "0.552631578947368"},
        {105.0 / 190.0, "0.5526316", "0.552631578947368"},
        {0.02, "0.02", "0.02"},
        {19.8, "19.8", "19.8"},
        {-3.46573590279974, "-3.465736", "-3.46573590279974"},
        {50.000000000000014, "50", "50"},
        {12.34, "12.34", "12.34"},
        {0, "0", "0"},
        {-0.0, "0", "0"},
        {1234567.0, "1234567", "1234567"},
        {12345678.0, "1.234568E+07", "12345678"},
        {1e15, "1E+15", "1E+15"},
        {0.0001, "0.0001", "0.0001"},
        {0.00001, "1E-05", "1E-05"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(singleText(static_cast<float>(c.value)), QString::fromLatin1(c.single)) << c.value;
        EXPECT_EQ(doubleText(c.value), QString::fromLatin1(c.dbl)) << c.value;
    }
    // A Single keeps its own digits: 0.1f widened is 0.100000001490116.
    EXPECT_EQ(doubleText(static_cast<double>(0.1f)), QStringLiteral("0.100000001490116"));
}

TEST(NumberText, LocaleDecimalSeparator)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(doubleText(49.5), QStringLiteral("49,5"));
    EXPECT_EQ(singleText(0.25f), QStringLiteral("0,25"));
    EXPECT_EQ(doubleTextC(49.5), QStringLiteral("49.5"));
    EXPECT_EQ(toDouble(QStringLiteral("49,5")), 49.5);
    EXPECT_EQ(toDoubleC(QStringLiteral("49.5")), 49.5);
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(toDouble(QStringLiteral("49.5")), 49.5);
}

TEST(NumberText, ThePeriodIsADecimalMarkInEveryLocaleAndNoGroupSeparatorIsRead)
{
    struct Case {
        const char* text;
        std::optional<double> c, japanese, german;
    };
    const Case cases[] = {
        {"160.5", 160.5, 160.5, 160.5},
        {"10.125", 10.125, 10.125, 10.125},
        {"10,125", std::nullopt, std::nullopt, 10.125},
        {"1,000", std::nullopt, std::nullopt, 1.0},
        {"1.000,5", std::nullopt, std::nullopt, std::nullopt},
        {"1,000.5", std::nullopt, std::nullopt, std::nullopt},
        {"-12.5", -12.5, -12.5, -12.5},
        {"300", 300.0, 300.0, 300.0},
        {"1.5E+2", 150.0, 150.0, 150.0},
        {"1.000", 1.0, 1.0, 1.0},
    };
    const QLocale locales[] = {QLocale::c(), QLocale(QLocale::Japanese, QLocale::Japan),
                               QLocale(QLocale::German, QLocale::Germany)};
    for (const Case& c : cases) {
        const std::optional<double> expected[] = {c.c, c.japanese, c.german};
        for (int i = 0; i < 3; ++i) {
            QLocale::setDefault(locales[i]);
            EXPECT_EQ(toDouble(QString::fromLatin1(c.text)), expected[i])
                << c.text << " in " << locales[i].name().toStdString();
        }
    }
    QLocale::setDefault(QLocale::c());
    EXPECT_FALSE(toDoubleC(QStringLiteral("1,000")).has_value());
}

TEST(NumberText, ReadBack)
{
    EXPECT_EQ(toDouble(QStringLiteral("0.552631578947368")), 0.552631578947368);
    EXPECT_EQ(toDouble(QStringLiteral("120")), 120.0);
    EXPECT_FALSE(toDouble(QStringLiteral("abc")).has_value());
    EXPECT_FALSE(toDouble(QString()).has_value());
    EXPECT_EQ(toDoubleC(QStringLiteral(".5")), 0.5);
    EXPECT_EQ(toDoubleC(QStringLiteral("-.25")), -0.25);
    EXPECT_EQ(toDoubleC(QStringLiteral("1.5E+07")), 1.5e7);
    EXPECT_EQ(toDoubleC(QStringLiteral("2e-3")), 0.002);
    EXPECT_FALSE(toDoubleC(QStringLiteral("1,5")).has_value());
    // What the general format writes for an infinite value reads back as one.
    EXPECT_EQ(toDoubleC(doubleTextC(std::numeric_limits<double>::infinity())),
              std::numeric_limits<double>::infinity());
    EXPECT_EQ(toDouble(doubleText(-std::numeric_limits<double>::infinity())),
              -std::numeric_limits<double>::infinity());
}

TEST(NumberText, IntegerConversionRoundsHalvesToEven)
{
    const std::pair<double, int> cases[] = {
        {12.5, 12}, {13.5, 14}, {40.5, 40}, {41.5, 42}, {-0.5, 0}, {-1.5, -2},
        {2.4999, 2}, {2.5001, 3}, {32767.0, 32767}, {-32768.0, -32768}, {5330.0, 5330},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(toInteger(value), expected) << value;
    EXPECT_FALSE(toInteger(32767.5).has_value());  // rounds to 32768
    EXPECT_FALSE(toInteger(-32768.6).has_value());
    EXPECT_FALSE(toInteger(std::nan("")).has_value());
    EXPECT_EQ(toLong(40000.5), 40000);
    EXPECT_EQ(toLong(2147483647.0), 2147483647);
    EXPECT_FALSE(toLong(2147483648.0).has_value());
}
