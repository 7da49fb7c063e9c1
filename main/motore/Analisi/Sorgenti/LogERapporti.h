#pragma once
#include "motore/Analisi/StatoCorsa.h"
// Old logs and crash reports of the apps, of the user and of the system.
namespace velto {


// Up to four items of the group "Log e rapporti di errore".
void guardaLog(const ContestoCorsa& corsa, VociDellaCorsa& voci);

}  // namespace velto
