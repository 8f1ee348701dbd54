// The one record of the measurement in progress.
#include "measurement/measurementstate.h"

void MeasurementState::clearLists()
{
    for (TextList* list : {&List1, &List2, &List3, &List4, &List5, &List6, &List7, &List8, &List9,
                           &List10, &List11})
        list->Clear();
}
