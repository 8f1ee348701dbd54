#include "c/own.h"
#include "a/a.h"
#include "nowhere/x.h"
