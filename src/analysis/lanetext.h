// The lanes a user set, as the measurement keeps them: "x0:x1;x0:x1;..." in canvas pixels,
// left to right, each edge written as a position of the lists is.
#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace lanetext {

// A lane's left and right edges in canvas pixels, left < right.
struct Edges {
    float x0 = 0;
    float x1 = 0;
    bool operator==(const Edges&) const = default;
};

// The lanes of a text, sorted left to right; none when the text is no list of lanes (an empty
// text is a list of none).
std::optional<std::vector<Edges>> parse(const QString& text);

// The text of lanes, in the order given.
QString text(const std::vector<Edges>& lanes);

// The narrowest a lane may be, in canvas pixels.
inline constexpr float kNarrowest = 2;

// The lanes with one more drawn over [x0, x1) (either order): the lanes whose middle it covers
// give way to it, and the others it overlaps are cut back to its edges. Left to right.
std::vector<Edges> added(std::vector<Edges> lanes, float x0, float x1);
// The lanes with one lane's left (or right) edge moved to x, kept at least kNarrowest wide and
// off its neighbours.
std::vector<Edges> moved(std::vector<Edges> lanes, std::size_t lane, bool left, float x);
// The lanes without one.
std::vector<Edges> removed(std::vector<Edges> lanes, std::size_t lane);

}  // namespace lanetext
