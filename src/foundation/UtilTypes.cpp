#include "UtilTypes.h"
