// For tests that set a measurement up field by field: the document's state, writable as
// only the document's own operations find it otherwise.
#pragma once

#include "measurement/measurementdocument.h"

struct MeasurementDocumentTestAccess {
    static MeasurementState& state(MeasurementDocument& document) { return document.writableState(); }
};
