// Code page 932 files and their quoted-item syntax.
#include "toolkit/textfile.h"

#include <QStringDecoder>
#include <QStringList>

#include <gtest/gtest.h>

using textfile::ItemReader;

namespace {
// Gathers items until the reader is at its end or next() gives nothing. The break on an empty
// result keeps the loop finite even if the reader were not at its end then.
QStringList readAll(const QByteArray& bytes, bool* endedCleanly = nullptr)
{
    ItemReader reader(bytes);
    QStringList items;
    while (!reader.atEnd()) {
        const auto item = reader.next();
        if (!item)
            break;
        items << *item;
    }
    if (endedCleanly)
        *endedCleanly = reader.atEnd();
    return items;
}
}  // namespace

TEST(TextFile, CodePage932)
{
    // Two bytes a character; the second may lie in the ASCII range, as 0x71 here, the letter q.
    EXPECT_EQ(textfile::encode(QStringLiteral("分子量")), QByteArray("\x95\xAA\x8E\x71\x97\xCA"));
    EXPECT_EQ(textfile::decode(QByteArray("\x95\xAA\x8E\x71\x97\xCA")), QStringLiteral("分子量"));
    // Half-width katakana are single bytes.
    EXPECT_EQ(textfile::encode(QStringLiteral("ﾍﾙﾌﾟ")), QByteArray("\xCD\xD9\xCC\xDF"));
    EXPECT_EQ(textfile::textItemLine(QStringLiteral("66.2")), QByteArray("\"66.2\"\r\n"));
    // A null text still writes its pair of quotes, so the line reads back as one empty item rather
    // than none.
    EXPECT_EQ(textfile::textItemLine(QString()), QByteArray("\"\"\r\n"));
}

TEST(TextFile, ItemRules)
{
    struct Case {
        QByteArray bytes;
        QStringList items;
    };
    const Case cases[] = {
        {"\"97.4\"\r\n\"66.2\"\r\n\"45\"\r\n", {"97.4", "66.2", "45"}},
        {"\"\"\r\n", {""}},
        {"  \"a,b\"\r\n", {"a,b"}},                          // commas inside quotes belong to the text
        {"\"line1\r\nline2\"\r\n", {"line1\r\nline2"}},      // so do line breaks
        {"\"cut\"rest\r\n\"next\"\r\n", {"cut", "next"}},    // after the closing quote: skipped
        {"7995,9510\r\n", {"7995", "9510"}},
        {"  12 , 34  \r\n", {"12", "34"}},
        {"\"a\"\"b\"\r\n\"c\"\r\n", {"a", "c"}},          // a doubled quote is no escape: cut
        {"\"x\"\n\"y\"\n", {"x", "y"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readAll(c.bytes), c.items) << c.bytes.toStdString();
}

TEST(TextFile, EndOfItems)
{
    ItemReader reader("\"only\"\r\n");
    EXPECT_FALSE(reader.atEnd());
    EXPECT_EQ(reader.next(), QStringLiteral("only"));
    // The line break after the closing quote must not count as one more item.
    EXPECT_TRUE(reader.atEnd());
    EXPECT_FALSE(reader.next().has_value());

    // The braces make this an object; with QByteArray() the line would declare a function.
    ItemReader empty(QByteArray{});
    EXPECT_TRUE(empty.atEnd());
    EXPECT_FALSE(empty.next().has_value());

    // A text whose closing quote is missing runs to the end.
    ItemReader open("\"unterminated\r\n");
    EXPECT_EQ(open.next(), QStringLiteral("unterminated\r\n"));
    EXPECT_TRUE(open.atEnd());
}

TEST(TextFile, CharactersTypedInTheirJisFormAreStoredAsTheCodePageHasThem)
{
    // The code page's own table pairs these bytes with look-alike characters, 81 60 with U+FF5E
    // rather than U+301C, so the typed forms need a mapping of their own.
    const std::pair<char16_t, QByteArray> cases[] = {
        {0x301C, "\x81\x60"}, {0x2016, "\x81\x61"}, {0x2212, "\x81\x7C"}, {0x00A2, "\x81\x91"},
        {0x00A3, "\x81\x92"}, {0x00AC, "\x81\xCA"}, {0x2014, "\x81\x5C"},
    };
    for (const auto& [character, bytes] : cases) {
        EXPECT_EQ(textfile::encode(QString(QChar(character))), bytes) << int(character);
        EXPECT_TRUE(textfile::unstorableCharacters(QString(QChar(character))).isEmpty());
    }
}

TEST(TextFile, CharactersTheCodePageCannotHoldAreStoredAsQuestionMarks)
{
    const QString text = QStringLiteral("5 µg, Données 😀 µ 〜");
    // The emoji is two UTF-16 units but becomes a single question mark.
    EXPECT_EQ(textfile::encode(text), QByteArray("5 ?g, Donn?es ? ? \x81\x60"));
    // Each character is listed once, in order of first appearance, though µ occurs twice.
    EXPECT_EQ(textfile::unstorableCharacters(text), QStringLiteral("µé😀"));
    EXPECT_EQ(textfile::unstorableCharacters(QStringLiteral("分子量 97.4")), QString());
}

TEST(TextFile, ATextItemStoresDoubleQuotesAsFullWidthOnes)
{
    // A plain quote inside would end the item early: it would read back as "Lane " with the rest
    // skipped. The expected literal is split before A because A is a hex digit and would join the
    // escape \x57.
    EXPECT_EQ(textfile::textItemLine(QStringLiteral("Lane \"A\", 5 ug")),
              QByteArray("\"Lane \xFA\x57" "A\xFA\x57, 5 ug\"\r\n"));
}

TEST(TextFile, EveryByteDecodesAsTheCodePageHasIt)
{
    // Single bytes, and each among printable text, as the code page's converter reads them.
    for (int byte = 0; byte < 256; ++byte) {
        // Alone, a lead byte such as 0x95 is a cut-off character; in the text it takes the
        // following "a" as its second byte.
        for (const QByteArray& bytes : {QByteArray(1, char(byte)), QByteArray("12.5") + char(byte) + "ab"}) {
            // A new decoder for each input, since it keeps state and would carry an unfinished
            // lead byte into the next one.
            QStringDecoder decoder("windows-31j");
            EXPECT_EQ(textfile::decode(bytes), decoder.decode(bytes)) << byte;
        }
    }
}
