#pragma once
// The number reader lives in text/; this name stays for the readers that include it here.
#include "text/SiNumber.h"
