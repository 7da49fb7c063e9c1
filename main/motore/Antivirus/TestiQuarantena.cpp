#include "motore/Antivirus/TestiQuarantena.h"

namespace velto {

std::string motivoNonRimessoPerche(const std::string& perche) { return "non si è rimesso: " + perche; }
std::string motivoNonSpostatoPerche(const std::string& perche) { return "non si è spostato: " + perche; }

std::string motivoSchedaNonScrittaFileDentro(const std::string& dentro, const std::string& perche) {
    return "non riesco a scrivere la scheda della quarantena, e il file è rimasto in " + dentro + ": " + perche;
}

std::string domandaPrimaDellaPassword(const std::string& originale) {
    return "Per rimetterlo a posto serve la password di amministratore. Velto lo rimette esattamente qui:\n" +
           originale + "\nSe non è il posto da cui è stato tolto, annulla.";
}

std::string rigaInQuarantena(const std::string& percorso, const std::string& dentro, const std::string& regole,
                             const std::string& sha256) {
    return "in quarantena: " + percorso + " → " + dentro + " · " + regole + " · sha256 " + sha256;
}

std::string rigaRimessoDallAiutante(const std::string& originale) {
    return "rimesso a posto dall'aiutante di sistema: " + originale;
}

std::string rigaRimessoAPosto(const std::string& originale, const std::string& data) {
    return "rimesso a posto: " + originale + " (era in quarantena dal " + data + ")";
}

std::string rigaRipresoDopoInterruzione(const std::string& originale, const std::string& dentro) {
    return "in quarantena (ripreso dopo un'interruzione): " + originale + " → " + dentro;
}

std::string rigaCopiaFuoriTolta(const std::string& originale) {
    return "tolta la copia rimasta fuori da un ritorno interrotto: " + originale + " (resta in quarantena)";
}

std::string notaNonSpostati(std::size_t nonSpostati) {
    if (nonSpostati == 1) return " Uno non si è potuto spostare.";
    if (nonSpostati > 1) return " " + std::to_string(nonSpostati) + " non si sono potuti spostare.";
    return {};
}

std::string rigaSpostatoInQuarantena(const std::string& percorso) { return "In quarantena: " + percorso; }
std::string rigaNonSpostato(const std::string& riga) { return "Non spostato, " + riga; }

}  // namespace velto
