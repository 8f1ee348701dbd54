// Code page 932 text files with CR LF lines, and their quoted-item syntax.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace textfile {

// The narrow character set of the files the program writes and reads (Shift_JIS as
// Windows has it). Characters that Linux input methods type in their JIS form (〜 as
// U+301C, − as U+2212 ...) are written as the code page's own forms of them; any other
// character it cannot hold is written as "?".
QByteArray encode(const QString& text);
QString decode(const QByteArray& bytes);

// The characters of the text that encode writes as "?", each once, in order.
QString unstorableCharacters(const QString& text);

// A text item cannot hold a double quote: it is stored as a full-width one.
inline const QChar kStoredQuote(0xFF02);

// A double quote, the text (its double quotes stored as full-width ones), a double
// quote, CR LF.
QByteArray textItemLine(const QString& text);

// Writes a whole file in one go, replacing it only once everything is on disk.
// On failure returns false and puts the reason into *error.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error);

// Reads the comma- and line-delimited items of a file's bytes, one at a time.
class ItemReader {
public:
    explicit ItemReader(QByteArray bytes);

    // The next item, as text; nullopt when the end of the bytes was reached before an item
    // (reading past the end of the file).
    std::optional<QString> next();

    // True when nothing but the end of the bytes remains.
    bool atEnd() const;

    // The bytes the item last read stands on, from its first character to the delimiter
    // after it (a quoted item's closing quote and anything up to the delimiter included),
    // blanks at either end left out; a quoted item the bytes end inside runs to their end,
    // line breaks and blanks included, as its text does.
    QByteArray lastItemBytes() const;

    // Two readers are equal when they read the same bytes from the same place.
    bool operator==(const ItemReader& other) const = default;

private:
    void skipToDelimiter();
    void consumeDelimiter();

    QByteArray bytes_;
    qsizetype pos_ = 0;
    qsizetype itemStart_ = 0;
    qsizetype itemEnd_ = 0;
    bool itemUnclosed_ = false;
};

}  // namespace textfile
