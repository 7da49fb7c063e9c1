#pragma once
// The entries of the big window's sidebar: the type lives with the shell's
// page logic, which the engines' tests reach without a display.
#include "motore/Finestra/VoceIndice.h"
