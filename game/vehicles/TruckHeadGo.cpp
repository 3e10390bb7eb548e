#include "game/vehicles/TruckHeadGo.h"
