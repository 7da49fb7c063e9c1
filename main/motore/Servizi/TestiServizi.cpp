#include "motore/Servizi/TestiServizi.h"

#include "motore/Formato/ElencaConE.h"
#include "piattaforma/Testo.h"

namespace velto {

namespace {

std::string elencaNomiMostrati(const std::vector<std::string>& nomi) {
    std::vector<std::string> mostrati;
    for (const auto& n : nomi) mostrati.push_back(nomeSenzaEquivoci(n));
    return elencaConE(mostrati);
}

}  // namespace

std::string confermaTogliDallAccesso(const std::vector<std::string>& nomi) {
    const std::string chi = elencaNomiMostrati(nomi);
    if (nomi.size() == 1)
        return "Tolgo dall'accesso " + chi +
               ". Non si aprirà più da sola quando accendi il computer; resta installata e la apri quando vuoi.";
    return "Tolgo dall'accesso " + chi +
           ". Non si apriranno più da sole quando accendi il computer; restano installate e le apri quando vuoi.";
}

std::string fattoTolteDallAccesso(const std::vector<std::string>& nomi) {
    return "Fatto: " + elencaNomiMostrati(nomi) + (nomi.size() == 1 ? " non si apre più da sola." : " non si aprono più da sole.") +
           " Scritto nel Registro.";
}

std::string titoloLeTolgo(std::size_t quante) { return quante == 1 ? "La tolgo…" : "Le tolgo…"; }

}  // namespace velto
