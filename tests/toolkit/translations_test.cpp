// Qt's Japanese texts for the standard buttons.
#include "toolkit/translations.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Translations, StandardButtonsReadInJapanese)
{
    QTemporaryDir empty;
    EXPECT_FALSE(toolkit::installQtTranslations(*QCoreApplication::instance(), empty.path()));
    ASSERT_TRUE(toolkit::installQtTranslations(*QCoreApplication::instance()));
    // The texts of the message box buttons under the overwrite question.
    for (const auto& [english, japanese] :
         {std::pair{"&Yes", "はい(&Y)"}, std::pair{"&No", "いいえ(&N)"}, std::pair{"Cancel", "キャンセル"}})
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", english), QString::fromUtf8(japanese)) << english;
}
