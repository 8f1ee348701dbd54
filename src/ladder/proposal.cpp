// The proposal of band detection: the detected bands aligned with the chosen ladder.
#include "ladder/proposal.h"

#include "ladder/alignment.h"

namespace ladder {

std::vector<ProposedBand> propose(const std::vector<DetectedBand>& bands, const std::optional<Ladder>& ladder,
                                  const HeldSizes& held)
{
    std::vector<ProposedBand> proposal;
    proposal.reserve(bands.size());
    for (const DetectedBand& band : bands)
        proposal.push_back({band.canvasY, std::nullopt, false, false, Doubt::None, std::nullopt});
    if (!ladder || ladder->bands.isEmpty() || bands.empty())
        return proposal;
    std::vector<LaneBand> laneBands;
    laneBands.reserve(bands.size());
    // The alignment weighs a band by its strength: a band that barely stands out is cheap to drop.
    for (const DetectedBand& band : bands)
        laneBands.push_back({band.pictureY, band.prominence > 0 ? band.prominence : 1, band.width});
    const std::vector<BandSize> sizes = alignBands(laneBands, *ladder, held);
    for (std::size_t i = 0; i < proposal.size() && i < sizes.size(); ++i) {
        proposal[i].ladderIndex = sizes[i].ladderIndex;
        proposal[i].doubtful = sizes[i].doubtful;
        proposal[i].why = sizes[i].why;
        proposal[i].alternative = sizes[i].alternative;
        const std::optional<int> given = i < held.size() ? held[i] : std::nullopt;
        proposal[i].held = given && (*given == kLeftOut || (*given >= 0 && *given < ladder->bands.size()));
    }
    return proposal;
}

QString doubtText(const std::vector<ProposedBand>& proposal, const Ladder& ladder)
{
    // The weightiest reason on the lane: a lane sized by spacing alone, then another
    // alignment nearly as good, then a bent curve, then bands that may have run together.
    const ProposedBand* worst = nullptr;
    const auto rank = [](Doubt why) {
        switch (why) {
        case Doubt::NoAnchor: return 4;
        case Doubt::Alternative: return 3;
        case Doubt::Bent: return 2;
        case Doubt::RanTogether: return 1;
        case Doubt::None: break;
        }
        return 0;
    };
    for (const ProposedBand& band : proposal)
        if (band.doubtful && band.ladderIndex && (!worst || rank(band.why) > rank(worst->why)))
            worst = &band;
    if (!worst)
        return {};
    const auto text = [&](std::optional<int> index) {
        return index && *index >= 0 && *index < ladder.bands.size() ? ladder.bands.at(*index).text : QStringLiteral("—");
    };
    switch (worst->why) {
    case Doubt::NoAnchor:
        return QStringLiteral("？: 目印のバンドが周りより明るく見えず、ラダーのバンドもそろっていないため、大きさはバンドの間隔だけによります。");
    case Doubt::Alternative:
        return QStringLiteral("？: %1 を %2 とする別の当てはめも、ほぼ同じくらいよく合います。")
            .arg(text(worst->ladderIndex), text(worst->alternative));
    case Doubt::Bent:
        return QStringLiteral("？: ここでラダーの曲線が、ラダーがふつう曲がる以上に曲がっています。");
    case Doubt::RanTogether:
    case Doubt::None:
        break;
    }
    return QStringLiteral("？: 隣り合う二つの大きさが重なって一本に見えているかもしれません。");
}

}  // namespace ladder
