/*
 * Runs one scan at a time for the model and keeps the state its page shows. scansiona resets the
 * fields and starts the work in the background; progress lines and the final answer come back
 * through the postino and touch the fields only there. Each scan has a number, and what comes back
 * under a number other than corsa_ is dropped. Progress lines are told apart by their opening
 * words, which set the step that testoAvanzamento turns into a sentence. Field changes go through
 * nucleo_.poni together with versione_, so that whoever follows the version sees them.
 */
#include "motore/Antivirus/CorsaAntivirus.h"

#include <algorithm>
#include <iterator>

#include "motore/Antivirus/TestiPaginaAntivirus.h"
#include "motore/Antivirus/TestiScansione.h"
#include "motore/Formato/FormatoNumero.h"
#include "piattaforma/Impostazioni.h"

namespace velto {

namespace {
// The formatter takes a double, which holds whole counts exactly up to 2^53.
std::string conGruppi(std::int64_t n) { return testoNumero(static_cast<double>(n), 0, false); }

// "Controllo i file · 1.234 di 5.000", or the bare step while no count has come.
std::string conConteggio(const std::string& passo, std::int64_t fatti, std::int64_t totale) {
    if (totale < 1) return passo;
    return passo + " · " + conGruppi(fatti) + " di " + conGruppi(totale);
}
}  // namespace

CorsaAntivirus::CorsaAntivirus(NucleoAntivirus& nucleo, RisultatoAntivirus& risultato)
    : nucleo_(nucleo), risultato_(risultato), inizio_(orologio().adesso()) {}

std::function<void()> CorsaAntivirus::scansiona(ModoAntivirus modo, bool svelta,
                                                std::function<void(const std::string&)> avanzamento,
                                                FineScansione fine, bool nelRegistro) {
    // A refused caller still gets its answer and a function that does nothing, so it can call what
    // it receives without checking.
    if (nucleo_.occupato()) {
        if (fine) fine(std::nullopt);
        return [] {};
    }
    nucleo_.poni(modo_, modo, versione_);
    nucleo_.poniFase(FaseAntivirus::scansione);
    azzeraConteggi();
    nucleo_.poni(attuale_, std::string(), versione_);
    nucleo_.poni(testoPasso_, std::string(), versione_);
    nucleo_.poni(inizio_, orologio().adesso(), versione_);
    risultato_.dimentica();
    // The handle is shared by this object, the background work and the returned function, so it
    // stays valid for whichever of them lets go last.
    auto figlio = std::make_shared<ScansioneFiglia::Figlio>();
    figlio_ = figlio;
    // From here on, anything posted under an earlier number no longer matches.
    const std::uint64_t corsa = ++corsa_;
    if (avanzamento) avanzamento(testoAvanzamento());

    // The runner and the postino are copied into the work, so the background thread need not reach
    // into nucleo_. It is mutable because the result and `fine` are moved out of it.
    nucleo_.inSfondo([this, esegui = nucleo_.servizi().esegui, posta = nucleo_.postino(), figlio, modo, svelta,
                      avanzamento, corsa, nelRegistro, fine = std::move(fine)]() mutable {
        // Stays empty when there is no runner; the end is posted anyway, or the phase would remain
        // on the scan.
        std::optional<EsitoAntivirus> esito;
        if (esegui)
            esito = esegui(modo, svelta, *figlio, [this, posta, avanzamento, corsa](const ScansioneFiglia::Avanzamento& a) {
                // Each line reaches the model on its own, in the order the child wrote them.
                posta([this, a, avanzamento, corsa] {
                    // The number is compared when the posted work runs, not when the line is read,
                    // so a line already waiting when the scan is abandoned is dropped too.
                    if (corsa == corsa_) applicaAvanzamento(a.testo, a.fatti, a.totale, avanzamento);
                });
            });
        posta([this, corsa, nelRegistro, esito = std::move(esito), fine = std::move(fine)]() mutable {
            fineScansione(corsa, std::move(esito), std::move(fine), nelRegistro);
        });
    });
    // The caller may keep this function longer than the model lives, so `this` is used only after
    // the life token has been checked. The child it stops is the one of its own scan, never a
    // later one.
    return [this, vivo = nucleo_.vivo(), figlio, corsa] {
        figlio->ferma();
        if (const auto v = vivo.lock(); v && *v) abbandona(corsa);
    };
}

// Unlike abbandona, this leaves the scan number as it is: the stopped scan still delivers its
// result and `fine` is called.
void CorsaAntivirus::ferma() {
    if (figlio_) figlio_->ferma();
}

void CorsaAntivirus::azzeraConteggi() {
    nucleo_.poni(passo_, PassoScansione::regole, versione_);
    nucleo_.poni(fatti_, std::int64_t{0}, versione_);
    nucleo_.poni(totale_, std::int64_t{0}, versione_);
}

void CorsaAntivirus::abbandona(std::uint64_t corsa) {
    // The number does not change when a scan ends normally, so the phase is checked too; without
    // it, a late call would throw the person off the results page.
    if (corsa != corsa_ || nucleo_.fase() != FaseAntivirus::scansione) return;
    // With scan 5 abandoned, corsa_ becomes 6 and everything still on its way under 5 is ignored.
    ++corsa_;
    figlio_.reset();
    azzeraConteggi();
    nucleo_.poniFase(FaseAntivirus::scelta);
}

void CorsaAntivirus::fineScansione(std::uint64_t corsa, std::optional<EsitoAntivirus> esito, FineScansione fine,
                                   bool nelRegistro) {
    // The result of an abandoned scan is nobody's: it neither shows nor arms the quarantine.
    if (corsa != corsa_) return;
    figlio_.reset();
    nucleo_.poni(passo_, PassoScansione::fatto, versione_);
    // The result is stored before the phase changes, so whoever reacts to the phase finds it in
    // place.
    risultato_.accogli(std::move(esito), nelRegistro);
    nucleo_.poniFase(FaseAntivirus::risultati);
    // The answer is read back from risultato_, because the local one has been moved away.
    if (fine) fine(risultato_.esito());
}

void CorsaAntivirus::riceviAvanzamento(std::string testo, std::int64_t fatti, std::int64_t totale,
                                       std::function<void(const std::string&)> avanzamento) {
    nucleo_.postino()([this, testo = std::move(testo), fatti, totale, avanzamento = std::move(avanzamento)] {
        applicaAvanzamento(testo, fatti, totale, avanzamento);
    });
}

void CorsaAntivirus::applicaAvanzamento(const std::string& testo, std::int64_t fatti, std::int64_t totale,
                                        const std::function<void(const std::string&)>& avanzamento) {
    // A line that arrives after the scan has ended is dropped.
    if (nucleo_.fase() != FaseAntivirus::scansione) return;
    const std::string prima = testoAvanzamento();
    // Tried before the totals: with a count above zero this step would otherwise pass for the file
    // check, and with zero candidates it would match no prefix.
    if (testo.starts_with("Guardo l'inizio")) {
        nucleo_.poni(passo_, PassoScansione::inizioDeiFile, versione_);
        nucleo_.poni(fatti_, fatti, versione_);
        nucleo_.poni(totale_, totale, versione_);
    } else if (totale < 1) {
        struct Prefisso {
            std::string_view inizio;
            PassoScansione passo;
            bool conTesto;
        };
        // The first matching prefix wins. conTesto marks the steps whose sentence is shown as the
        // child wrote it; a line that matches nothing leaves the step unchanged.
        static constexpr Prefisso prefissi[] = {
            {"Aspetto la password", PassoScansione::login, true},
            {passoLeggoILogin, PassoScansione::login, true},
            {"Guardo chi si installa", PassoScansione::installazioni, true}, {"Cerco", PassoScansione::cerco, true},
            {"Chiedo le impronte", PassoScansione::impronte, false},
            {"Controllo le firme", PassoScansione::firme, false},
            {"Guardo i servizi", PassoScansione::servizi, false},
        };
        const auto p = std::find_if(std::begin(prefissi), std::end(prefissi),
                                    [&](const Prefisso& x) { return testo.starts_with(x.inizio); });
        if (p != std::end(prefissi)) {
            nucleo_.poni(passo_, p->passo, versione_);
            if (p->conTesto) nucleo_.poni(testoPasso_, testo, versione_);
        }
    } else {
        nucleo_.poni(passo_, PassoScansione::file, versione_);
        nucleo_.poni(fatti_, fatti, versione_);
        nucleo_.poni(totale_, totale, versione_);
        // A line with nothing done yet does not replace the current file.
        if (fatti > 0) nucleo_.poni(attuale_, testo, versione_);
    }
    const std::string dopo = testoAvanzamento();
    // The listener hears only real changes: a line that leaves the sentence as it was moves the
    // fields but calls nobody.
    if (dopo != prima && avanzamento) avanzamento(dopo);
}

std::string CorsaAntivirus::testoAvanzamento() const {
    // The steps that use this are the ones whose lines store their text, so testoPasso_ belongs to
    // the current step; the fixed sentence serves while it is empty.
    const auto oPasso = [&](const char* predefinito) { return testoPasso_.empty() ? std::string(predefinito) : testoPasso_; };
    switch (passo_) {
        case PassoScansione::regole: return passoLeggoLeRegole;
        case PassoScansione::cerco: return oPasso(passoCercoIFile);
        case PassoScansione::file: return conConteggio(passoControlloIFile, fatti_, totale_);
        case PassoScansione::impronte: {
            const auto& servizi = nucleo_.servizi();
            // The setting is read at each call. Without a settings service or a stored value, the
            // network counts as on.
            const bool rete =
                !servizi.impostazioni || servizi.impostazioni().booleano("sentinella.rete").value_or(true);
            return rete ? passoChiedoLeImpronteARischio : passoImpronteSpente;
        }
        case PassoScansione::firme: return passoControlloLeFirme;
        case PassoScansione::servizi: return passoGuardoIServizi;
        case PassoScansione::fatto: return passoFatto;
        case PassoScansione::inizioDeiFile: return conConteggio(passoGuardoLInizio, fatti_, totale_);
        case PassoScansione::login: return oPasso(passoLeggoILogin);
        case PassoScansione::installazioni: return oPasso(passoGuardoChiSiInstalla);
    }
    return passoFatto;
}

}  // namespace velto
