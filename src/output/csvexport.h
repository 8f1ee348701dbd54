// The CSV file Output saves when no spreadsheet application can be reached.
#pragma once

#include <QByteArray>
#include <QStringList>

namespace csvexport {

inline const QString kDefaultName = QStringLiteral("MRCSVData");
inline const QString kExtension = QStringLiteral(".csv");

// The whole file, in the code page of the program's files with CR LF: the marker heading,
// one record a marker (List5 mass, List10 Rf), a record of two empty fields, the sample
// heading, one record a sample (List1 mass, List4 Rf). Every field is written between double
// quotes as its list has it. A file written over an existing one says " Rf Value", with a
// leading blank, in the marker heading.
QByteArray csvBytes(const QStringList& markerMass, const QStringList& markerRf,
                    const QStringList& sampleMass, const QStringList& sampleRf, bool overwriting);

}  // namespace csvexport
