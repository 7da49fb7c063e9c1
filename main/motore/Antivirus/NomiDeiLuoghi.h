#pragma once
// The words with which the antivirus names a file and the place where it lies:
// "Foto.app", "Download", "«Progetti»", "sulla Scrivania". Pure text work
// (only the place reads the home and the system places); never fails.
#include <string>

namespace velto {

// A file inside an app bundle is shown as the outermost bundle; any other as its name.
std::string nomeVisibile(const std::string& percorso);
// The short name of the place ("Download", "servizi all'avvio", "disco «X»"),
// else the parent folder with the home written as "~", a folder's or a disk's
// name written as every view shows a name (nomeSenzaEquivoci). The person's
// downloads folder and desktop name only what lies right in them: deeper down
// the folder tells a file from its namesakes ("~/Downloads/terza").
std::string nomeDelLuogo(const std::string& percorso);
// The place, with a folder written as «its name».
std::string cartellaOLuogo(const std::string& percorso);
// The user's downloads folder by the name its desktop shows ("Scaricati" on
// an Italian home, "Download" for the English "Downloads").
std::string nomeCartellaScaricati();
// The place with its preposition ("in Download", "nella cartella «Progetti»").
std::string fraseDelLuogo(const std::string& percorso);

}  // namespace velto
