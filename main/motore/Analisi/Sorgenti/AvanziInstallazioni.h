#pragma once
#include "motore/Analisi/StatoCorsa.h"
// What installations leave behind: temporary folders of finished updates and
// installers, installer apps, and large folders shared by every user.
namespace velto {


void guardaAvanziInstallazioni(const ContestoCorsa& corsa, VociDellaCorsa& voci);

}  // namespace velto
