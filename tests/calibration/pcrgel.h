// The second real gel of tests/data/gels: PCR products in 18 lanes with a DNA ladder in lanes 1
// and 10, small (640 x 480) and JPEG-born, its well row tilted, its lanes run unevenly.
#pragma once

#include <array>

namespace pcrgel {

inline constexpr const char* kFile = "/gels/pcr-gel-18-lanes.tif";

// The ladder's sizes from the top; the 100 bp band is not seen on the picture.
inline constexpr std::array<double, 18> kLadderSizes{15000, 10000, 8000, 7000, 6000, 5000, 4000, 3000, 2000,
                                                     1500,  1000,  850,  650,  500,  400,  300,  200,  100};

// The 17 bands seen, from 15000 down to 200 bp: centres (picture y) in lane 1 and lane 10. The
// 500 and 200 bp bands are good to 1-3 rows only, the others to about half a row.
inline constexpr std::array<std::array<double, 17>, 2> kCentres{{
    {249.0, 256.2, 263.1, 267.1, 272.7, 279.5, 288.1, 299.9, 318.6, 332.7, 352.4, 360.4, 371.3, 381.6, 389.7, 397.9,
     412.1},
    {252.6, 260.0, 266.9, 271.0, 276.8, 283.5, 292.4, 304.0, 322.1, 335.0, 352.3, 359.4, 369.2, 378.9, 386.3, 394.0,
     407.5},
}};
// Which of the 17 seen bands each centre is measured to within half a row (500 and 200 bp not).
inline constexpr std::array<bool, 17> kPrecise{true, true, true, true, true, true, true, true, true,
                                               true, true, true, true, false, true, true, false};

// The 18 lanes, picture x inclusive; lanes 1 and 10 (indices 0 and 9) hold the ladder.
inline constexpr std::array<std::array<int, 2>, 18> kLanes{{
    {30, 59},   {64, 89},   {95, 120},  {125, 151}, {155, 184}, {190, 213}, {215, 243}, {250, 274}, {280, 308},
    {311, 338}, {343, 367}, {370, 398}, {404, 428}, {434, 462}, {467, 491}, {496, 524}, {528, 557}, {560, 588},
}};
inline constexpr int kLadderLanes[2] = {0, 9};

// The bottom of the wells: about row 177 over lane 1, 187 over lane 10, 185 at x 540.
inline constexpr double kWellRowLane1 = 177, kWellRowLane10 = 187, kWellRowAt540 = 185;
// The gel's bottom edge.
inline constexpr double kBottomEdge = 445;
// Sizing lane 10's ladder from lane 1's with one horizontal start line (y 182) and end line (y 445).
inline constexpr double kStartRow = 182, kEndRow = 445;

}  // namespace pcrgel
