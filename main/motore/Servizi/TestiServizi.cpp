/*
 * Composes the Italian sentences shown around login items and background services. The functions
 * keep no state: each picks singular or plural forms from the counts or lists it gets and returns
 * finished text. Many sentences agree with more than one number at once, so a change of wording
 * has to be checked for each combination.
 */
#include "motore/Servizi/TestiServizi.h"

#include "motore/Formato/Conteggio.h"
#include "motore/Formato/ElencaConE.h"
#include "piattaforma/Testo.h"

namespace velto {

namespace {

// Each name goes through nomeSenzaEquivoci before the joining, so the separators of the list
// itself are left alone.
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
               ". Non si aprirà più da sola quando accedi; resta installata e la apri quando vuoi.";
    return "Tolgo dall'accesso " + chi +
           ". Non si apriranno più da sole quando accedi; restano installate e le apri quando vuoi.";
}

std::string fattoTolteDallAccesso(const std::vector<std::string>& nomi) {
    return "Fatto: " + elencaNomiMostrati(nomi) + (nomi.size() == 1 ? " non si apre più da sola." : " non si aprono più da sole.") +
           " Scritto nel Registro.";
}

std::string titoloLeTolgo(std::size_t quante) { return quante == 1 ? "La tolgo…" : "Le tolgo…"; }

// Two numbers agree separately: the services choose "lo" or "li", the apps choose the verb and
// "la" or "le". Two services from one app give "li registra l'app da dentro: se quando la apri li
// riaccende".
std::string fraseRegistratiDaDentro(const std::vector<std::string>& nomi, std::size_t app) {
    const bool uno = nomi.size() == 1;
    const std::string chi = app > 1 ? (uno ? " lo registrano le loro app" : " li registrano le loro app")
                                    : (uno ? " lo registra l'app" : " li registra l'app");
    const std::string poi = app > 1 ? ": se quando le apri " + std::string(uno ? "lo" : "li") + " riaccendono"
                                    : ": se quando la apri " + std::string(uno ? "lo" : "li") + " riaccende";
    return elencaConE(nomi) + chi + " da dentro" + poi + ", te lo dico al prossimo controllo.";
}

std::string unitaServiziAccesi(std::int64_t accesi, std::int64_t adesso) {
    return secondoNumero(accesi, "servizio", "servizi") + " · " +
           conteggio(adesso, "acceso adesso", "accesi adesso", "nessuno acceso adesso");
}

std::string testoServiziSpenti(std::size_t spenti) {
    // With nothing switched off the text is empty, so no "e" is left hanging after the caller's
    // count.
    if (spenti == 0) return {};
    return "e " + conteggio(static_cast<std::int64_t>(spenti), "spento", "spenti");
}

// Separates what stays off from what a request can still start. The names appear only when both
// lists have entries, since otherwise the sentence holds for all of them: with A in the first and
// B in the second it reads "A non partirà più da solo, neanche dopo un riavvio; B può ancora
// partire quando un programma lo chiama".
std::string fraseDopoLoSpegnimento(const std::vector<std::string>& soli, const std::vector<std::string>& aRichiesta) {
    const auto n = static_cast<std::int64_t>(soli.size()), m = static_cast<std::int64_t>(aRichiesta.size());
    const std::string nonPartono = secondoNumero(n, "partirà più da solo", "partiranno più da soli") +
                                   ", neanche dopo un riavvio";
    const std::string partonoARichiesta = " ancora partire quando un programma " + secondoNumero(m, "lo", "li") +
                                          " chiama (socket, D-Bus o timer)";
    if (aRichiesta.empty()) return "Non " + nonPartono + ".";
    if (soli.empty()) return secondoNumero(m, "Può", "Possono") + partonoARichiesta + ".";
    return elencaConE(soli) + " non " + nonPartono + "; " + elencaConE(aRichiesta) + " " +
           secondoNumero(m, "può", "possono") + partonoARichiesta + ".";
}

std::string fraseServiziDiSistema(std::size_t diSistema, std::size_t tutti) {
    const auto n = static_cast<std::int64_t>(diSistema);
    // Equality is tested first, so 1 of 1 reads "È di sistema" and not "Uno è". For 1 of 3 it is
    // "Uno è", for 2 of 5 "2 sono", for 2 of 2 "Sono".
    const std::string quali = diSistema == tutti ? secondoNumero(n, "È", "Sono")
                              : diSistema == 1   ? std::string("Uno è")
                                                 : std::to_string(diSistema) + " sono";
    return quali + " di sistema: " + secondoNumero(n, "lo", "li") +
           " spegne l'aiutante di sistema di Velto. Se non l'hai ancora approvato, te lo chiedo una volta.";
}

std::string fraseTuoiStrumenti(const std::vector<std::string>& tuoi, std::size_t tutti) {
    const std::string nomi = elencaConE(tuoi);
    // When all the chosen services are the owner's tools the names are the subject; otherwise they
    // are listed as part of a larger group.
    if (tuoi.size() == tutti) return nomi + (tutti == 1 ? " è un tuo strumento." : " sono tuoi strumenti.");
    return (tuoi.size() == 1 ? "Tra questi c'è un tuo strumento: " : "Tra questi ci sono tuoi strumenti: ") + nomi + ".";
}

// Each count adds its part only above zero. With 2 and 1 the parts are "2 tolte dall'accesso" and
// "1 che non parte su questo desktop"; with both at zero the text is empty, without the leading
// "e".
std::string testoTolteDallAccesso(std::size_t tolte, std::size_t altroDesktop) {
    std::vector<std::string> parti;
    if (tolte > 0) parti.push_back(std::to_string(tolte) + (tolte == 1 ? " tolta dall'accesso" : " tolte dall'accesso"));
    if (altroDesktop > 0)
        parti.push_back(std::to_string(altroDesktop) +
                        (altroDesktop == 1 ? " che non parte su questo desktop" : " che non partono su questo desktop"));
    if (parti.empty()) return {};
    return "e " + elencaConE(parti);
}

}  // namespace velto
