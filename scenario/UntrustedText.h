#pragma once
// The escaper lives in io/; this name stays for the readers that include it here.
#include "io/UntrustedText.h"
