// Code page 932 text files with CR LF lines, and their quoted-item syntax.
#include "toolkit/textfile.h"

#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace textfile {
namespace {
constexpr const char* kCodePage = "windows-31j";

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
}  // namespace

QByteArray encode(const QString& text)
{
    QStringEncoder encoder(kCodePage);
    if (!encoder.isValid())
        return text.toLocal8Bit();
    return encoder.encode(text);
}

QString decode(const QByteArray& bytes)
{
    QStringDecoder decoder(kCodePage);
    if (!decoder.isValid())
        return QString::fromLocal8Bit(bytes);
    return decoder.decode(bytes);
}

QByteArray textItemLine(const QString& text)
{
    QByteArray line = "\"";
    line += encode(text);
    line += "\"\r\n";
    return line;
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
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

    QByteArray item;
    if (bytes_[pos_] == '"') {
        // A quoted text runs to the next quote, line breaks and commas included.
        const qsizetype close = bytes_.indexOf('"', pos_ + 1);
        const qsizetype end = close < 0 ? bytes_.size() : close;
        item = bytes_.mid(pos_ + 1, end - pos_ - 1);
        pos_ = close < 0 ? bytes_.size() : close + 1;
        skipToDelimiter();
    } else {
        const qsizetype start = pos_;
        while (pos_ < bytes_.size() && bytes_[pos_] != ',' && !isLineEnd(bytes_[pos_]))
            ++pos_;
        item = bytes_.mid(start, pos_ - start).trimmed();
    }
    consumeDelimiter();
    return decode(item);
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
