#pragma once
// What installations leave behind: temporary folders of finished updates and
// installers, installer apps, and large folders shared by every user.
namespace velto {

class AnalisiProfonda;

void guardaAvanziInstallazioni(AnalisiProfonda& analisi);

}  // namespace velto
