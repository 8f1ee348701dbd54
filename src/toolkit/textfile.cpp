// Code page 932 text files with CR LF lines, and their quoted-item syntax.
#include "toolkit/textfile.h"

#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <utility>

namespace textfile {
namespace {
constexpr const char* kCodePage = "windows-31j";

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// The JIS forms of characters whose code page 932 forms are other code points.
QString codePageForms(QString text)
{
    static const std::pair<char16_t, char16_t> forms[] = {
        {0x301C, 0xFF5E}, {0x2016, 0x2225}, {0x2212, 0xFF0D}, {0x00A2, 0xFFE0},
        {0x00A3, 0xFFE1}, {0x00AC, 0xFFE2}, {0x2014, 0x2015},
    };
    for (const auto& [jis, ours] : forms)
        text.replace(QChar(jis), QChar(ours));
    return text;
}

// Calls back with each character (a surrogate pair is one) and whether the code page
// holds it.
template <typename Each>
void forEachCharacter(const QString& text, Each each)
{
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QStringView character = QStringView(text).mid(i, length);
        // An encoder keeps its error once it had one: a fresh one for each character.
        QStringEncoder encoder(kCodePage, QStringConverter::Flag::Stateless);
        const QByteArray bytes = encoder.encode(character);
        each(character, encoder.hasError() ? QByteArray() : bytes);
        i += length;
    }
}

}  // namespace

QByteArray encode(const QString& text)
{
    const QString stored = codePageForms(text);
    QStringEncoder encoder(kCodePage);
    if (!encoder.isValid())
        return stored.toLocal8Bit();
    QByteArray bytes = encoder.encode(stored);
    if (!encoder.hasError())
        return bytes;
    // Some character has no place in the code page: each such one becomes "?".
    bytes.clear();
    forEachCharacter(stored, [&bytes](QStringView, const QByteArray& encoded) {
        bytes += encoded.isEmpty() ? QByteArray("?") : encoded;
    });
    return bytes;
}

QString unstorableCharacters(const QString& text)
{
    const QString stored = codePageForms(text);
    if (!QStringEncoder(kCodePage).isValid())
        return {};
    QString missing;
    forEachCharacter(stored, [&missing](QStringView character, const QByteArray& encoded) {
        if (encoded.isEmpty() && !missing.contains(character))
            missing += character;
    });
    return missing;
}


QString decode(const QByteArray& bytes)
{
    // The code page's printable ASCII bytes are those characters (its converter is not:
    // it maps some control bytes elsewhere). Data files are mostly numbers, and opening
    // a converter for each of their items was most of the cost of reading them.
    if (std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return c >= 0x20 && c <= 0x7E; }))
        return QString::fromLatin1(bytes);
    QStringDecoder decoder(kCodePage);
    if (!decoder.isValid())
        return QString::fromLocal8Bit(bytes);
    return decoder.decode(bytes);
}

QByteArray textItemLine(const QString& text)
{
    QByteArray line = "\"";
    line += encode(QString(text).replace(QLatin1Char('"'), kStoredQuote));
    line += "\"\r\n";
    return line;
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    // Unbuffered, so that a write the disk refuses fails the file: a failure while a buffer
    // is flushed at commit would otherwise go unseen, and a cut file take the name.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

ItemReader::ItemReader(QByteArray bytes) : bytes_(std::move(bytes)) {}

bool ItemReader::atEnd() const { return pos_ >= bytes_.size(); }

std::optional<QString> ItemReader::next()
{
    while (pos_ < bytes_.size() && (bytes_[pos_] == ' ' || bytes_[pos_] == '\t'))
        ++pos_;
    if (atEnd())
        return std::nullopt;

    itemStart_ = pos_;
    itemUnclosed_ = false;
    QByteArray item;
    if (bytes_[pos_] == '"') {
        // A quoted text runs to the next quote, line breaks and commas included.
        const qsizetype close = bytes_.indexOf('"', pos_ + 1);
        const qsizetype end = close < 0 ? bytes_.size() : close;
        item = bytes_.mid(pos_ + 1, end - pos_ - 1);
        pos_ = close < 0 ? bytes_.size() : close + 1;
        itemUnclosed_ = close < 0;
        skipToDelimiter();
    } else {
        const qsizetype start = pos_;
        while (pos_ < bytes_.size() && bytes_[pos_] != ',' && !isLineEnd(bytes_[pos_]))
            ++pos_;
        item = bytes_.mid(start, pos_ - start).trimmed();
    }
    itemEnd_ = pos_;
    consumeDelimiter();
    return decode(item);
}

QByteArray ItemReader::lastItemBytes() const
{
    const QByteArray bytes = bytes_.mid(itemStart_, itemEnd_ - itemStart_);
    return itemUnclosed_ ? bytes : bytes.trimmed();
}

void ItemReader::skipToDelimiter()
{
    while (pos_ < bytes_.size() && bytes_[pos_] != ',' && !isLineEnd(bytes_[pos_]))
        ++pos_;
}

void ItemReader::consumeDelimiter()
{
    if (atEnd())
        return;
    if (bytes_[pos_] == ',') {
        ++pos_;
        return;
    }
    if (bytes_[pos_] == '\r')
        ++pos_;
    if (pos_ < bytes_.size() && bytes_[pos_] == '\n')
        ++pos_;
}

}  // namespace textfile
