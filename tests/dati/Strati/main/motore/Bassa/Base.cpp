// The bottom area: it includes nothing of the areas above it.
#include "motore/Area/Misura.h"
#include "motore/Bassa/Base.h"
