#include "output/csvexport.h"

#include "toolkit/textfile.h"

namespace csvexport {

namespace {

// Two quoted fields joined by a comma, then CR LF. The fields are quoted items as in every
// file the program writes, a double quote inside a text standing as a full-width one, so
// that no text can end its field early.
QByteArray record(const QString& first, const QString& second)
{
    QByteArray line = textfile::textItemLine(first);
    line.chop(2);
    return line + ',' + textfile::textItemLine(second);
}

QByteArray records(const QStringList& first, const QStringList& second)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < first.size(); ++i)
        bytes += record(first.at(i), second.value(i));
    return bytes;
}

}  // namespace

QByteArray csvBytes(const QStringList& markerMass, const QStringList& markerRf,
                    const QStringList& sampleMass, const QStringList& sampleRf, bool overwriting)
{
    const QString rf = QStringLiteral("Rf Value");
    return record(QStringLiteral("Marker M.Mass"), overwriting ? QLatin1Char(' ') + rf : rf) +
           records(markerMass, markerRf) + record(QString(), QString()) +
           record(QStringLiteral("Sample M.Mass"), rf) + records(sampleMass, sampleRf);
}

}  // namespace csvexport
