#include "motore/Controlli/MotoreControlli.h"

namespace velto {

void ScansioneAnticipata::concludi(std::optional<EsitoScansioneControllo> e) {
    if (attesa_) {
        auto a = std::move(attesa_);
        attesa_ = nullptr;
        a(std::move(e));
        return;
    }
    risultato_ = std::move(e);
}

void ScansioneAnticipata::quando(FonteAntivirus::Fine fine) {
    if (risultato_) return fine(*risultato_);
    attesa_ = std::move(fine);
}

MotoreControlli& MotoreControlli::condiviso() {
    static auto* m = new MotoreControlli;   // lives for the whole process
    return *m;
}

MotoreControlli::MotoreControlli(ServiziControlli servizi) : nucleo_(std::move(servizi)) { colleghiParti(); }

void MotoreControlli::colleghiParti() {
    // A finished whole check leads to its report.
    giro_.impostaSeguiti({.resoconto = [this] { riordino_.preparaResoconto(); },
                          .spazioAllInizio = [this] { spazio_.tornaAllInizio(); }});
    // Chosen items of running apps lead to the close-apps step first; once
    // it ends, what it was opened for goes on.
    spazio_.impostaSeguiti({.chiudiPrima = [this](std::vector<std::string> app) {
        chiusura_.apri(DopoChiusura::prova, std::move(app));
    }});
    chiusura_.impostaSeguiti({.prova = [this] { spazio_.provaPulizia(); },
                              .rendiVelto = [this] { riordino_.rendiVelto(); }});
    // The tidy-up is measured before and after, and its moves into
    // quarantine rebuild the security rows.
    riordino_.impostaSeguiti({.chiudiPrima = [this](std::vector<std::string> app) {
                                  chiusura_.apri(DopoChiusura::rendiVelto, std::move(app));
                              },
                              .misuraPrima = [this](std::vector<std::string> riposo) {
                                  misure_.misuraIniziale(std::move(riposo));
                              },
                              .misuraDopo = [this] { misure_.misuraFinale(nullptr); },
                              .righeSicurezza = [this] { giro_.ricostruisciRigheSicurezza(); }});
}

}  // namespace velto
