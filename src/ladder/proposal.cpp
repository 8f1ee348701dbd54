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
        proposal.push_back({band.canvasY, std::nullopt, false, false});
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
        const std::optional<int> given = i < held.size() ? held[i] : std::nullopt;
        proposal[i].held = given && (*given == kLeftOut || (*given >= 0 && *given < ladder->bands.size()));
    }
    return proposal;
}

}  // namespace ladder
