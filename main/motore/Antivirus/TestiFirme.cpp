/*
 * Puts values into the fixed Italian sentences of the signature checks. The functions join their
 * arguments exactly as they arrive and keep no state, so counts must come in as finished text,
 * grouped the way the row will show them.
 */
#include "motore/Antivirus/TestiFirme.h"

namespace velto {

std::string chiFirmataDa(const std::string& riassunto) { return "firmata da «" + riassunto + "», non dallo sviluppatore"; }

std::string valoreProgrammiTravestiti(const std::string& teste, const std::string& programmi) {
    return "inizio di " + teste + " file letto · " + programmi + " programmi in più";
}

std::string notaProgrammiTravestiti(const std::string& archivi) {
    return "Fuori dalle app integre si legge l'inizio di ogni file: i programmi e i copioni senza "
           "permesso di esecuzione o con un nome finto passano all'antivirus. Archivi trovati: " +
           archivi + ".";
}

std::string titoloAppChe(const std::string& permesso) { return "App che " + permesso; }

}  // namespace velto
