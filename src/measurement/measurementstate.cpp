// The one record of the measurement in progress.
#include "measurement/measurementstate.h"

#include <array>

const TextList& MeasurementState::list(int number) const
{
    const std::array<const TextList*, 11> lists{&List1, &List2, &List3, &List4, &List5, &List6,
                                                &List7, &List8, &List9, &List10, &List11};
    return *lists.at(number - 1);
}

TextList& MeasurementState::list(int number)
{
    return const_cast<TextList&>(static_cast<const MeasurementState&>(*this).list(number));
}

void MeasurementState::clearLists()
{
    for (int number = 1; number <= 11; ++number)
        list(number).Clear();
    // The quantities' reference and standards name bands of the lists: they go with them.
    quantity.reset();
    doubtfulMarkers.reset();
    loading.reset();
}
