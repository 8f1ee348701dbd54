// What the program finds on a copy of a real gel, held against what is known of it: lanes found,
// missed, spanning two or outside the gel; ladder bands found within the tolerance and bands added.
#pragma once

#include "analysis/gelvariants.h"

#include <string>
#include <vector>

namespace gelfigures {

struct LaneFigures {
    int listed = 0;         // lanes known to hold bands
    int found = 0;          // of them, found within 5 picture pixels (scaled) of their centre
    int empty = 0;          // lanes returned on a comb position known to be empty
    int spanning = 0;       // lanes returned over two listed lanes
    int outside = 0;        // lanes returned where no listed lane lies
    int wrongNumber = 0;    // lanes found whose number is not their listed place
};

struct BandFigures {
    int listed = 0;         // listed ladder bands
    int found = 0;          // found within the tolerance
    int added = 0;          // bands reported in a ladder lane that are no listed band
    std::vector<int> foundPerLane, listedPerLane;
    std::string misses;     // the listed bands missed, and those added, for a reader
};

struct Figures {
    LaneFigures lanes;
    BandFigures bands;
};

Figures measure(const gelvariants::KnownGel& gel, const gelvariants::Variant& variant);

// Every copy a test measures of a gel: as it is, on a dark table, turned +2, -3 and +6 degrees,
// inverted, reduced, 16-bit.
std::vector<gelvariants::Variant> variantsOf(const gelvariants::KnownGel& gel);
// The copies the lane and band figures are measured on: for the DNA gels those of variantsOf,
// turned 4 degrees either way, inverted as 16 bits and in two colours; for the blots as they
// are, on a dark table, turned 4 degrees either way, inverted, halved as JPEG, 16-bit and blue.
std::vector<gelvariants::Variant> copiesOf(const gelvariants::KnownGel& gel);

}  // namespace gelfigures
