// What a reopened measurement draws from its stored texts (lines, marker and sample marks),
// and the checks that its lists can be drawn and worked on without recomputing first.
#pragma once

#include "datafile/datafileformat.h"

#include <QString>
#include <optional>
#include <vector>

namespace datafile {

// A migration line: its two clicked ends as Integers, and its slope and constant.
struct StoredLine {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double slope = 0;
    double constant = 0;
};

// A band's mark at its stored position, labelled with its stored mass text.
struct StoredBand {
    double x = 0;
    double y = 0;
    QString mass;
};

struct StoredDrawing {
    StoredLine start;   // List8
    StoredLine end;     // List9
    std::vector<StoredBand> markers;  // List5 with List7 (x) and List6 (y)
    std::vector<StoredBand> samples;  // List1 with List2 (x) and List3 (y)
};

// nullopt when the lists are not a measurement the program can go on with: a line section
// without six numeric entries, marker lists (5, 6, 7, 11) or sample position lists (2, 3)
// of unequal length, result lists (10 for markers; 1 and 4 for samples) longer than their
// bands, or a stored position that is no number or lies outside the Integer range.
// List texts are read back in the user's locale, as the measurement keeps them.
std::optional<StoredDrawing> storedDrawing(const Contents& contents);

}  // namespace datafile
