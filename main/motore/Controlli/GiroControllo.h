#pragma once
// The check run: the general check ("Controlla tutto") section after section,
// the check of one section, their states and result rows, the phase of the
// check's screens and the way back from its stages. A part of MotoreControlli
// on its core, on the main thread.
#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "motore/Analisi/GradoControllo.h"
#include "motore/Controlli/CompitoControllo.h"
#include "motore/Controlli/FonteAntivirus.h"
#include "motore/Controlli/LimitiControllo.h"
#include "motore/Finestra/ModelloControllo.h"
#include "motore/Controlli/NucleoControllo.h"
#include "motore/Controlli/SondePrestazioni.h"
#include "motore/Sistema/EsecutorePrincipale.h"
#include "motore/Sistema/VersioneModello.h"
#include "piattaforma/Orologio.h"

namespace velto {

class GiroControllo {
public:
    // What follows the run's steps in the other parts, wired by the owner: a
    // finished whole check prepares the report; the space section taken back
    // to its start while its step is shown takes the step back too.
    struct Seguiti {
        std::function<void()> resoconto;
        std::function<void()> spazioAllInizio;
    };

    explicit GiroControllo(NucleoControllo& n) : n_(n) {}
    GiroControllo(const GiroControllo&) = delete;
    GiroControllo& operator=(const GiroControllo&) = delete;
    ~GiroControllo();

    // The fields the pages read.
    const std::map<Sezione, StatoControllo>& stati() const { return stati_; }
    GradoControllo gradoInCorso() const { return gradoInCorso_; }
    const std::map<Sezione, UltimoControllo>& ultimoControllo() const { return ultimoControllo_; }
    const std::set<Sezione>& inizioArea() const { return inizioArea_; }
    const std::map<Sezione, std::vector<RigaRisultato>>& risultati() const { return n_.risultati(); }
    std::optional<Sezione> attiva() const { return n_.attiva(); }
    // Whether `apriAntivirus` opens the antivirus now: not while a check or a tidy-up runs.
    bool antivirusApribile() const { return !n_.occupato() && n_.rifinitura() != Rifinitura::lavoro; }
    std::optional<Orologio::Istante> inizioAttiva() const { return n_.inizioAttiva(); }
    bool tutto() const { return n_.tutto(); }
    const Fase& fase() const { return n_.fase(); }
    const Fase& ritornoAntivirus() const { return ritornoAntivirus_; }
    // What the last whole check's «Ferma» left, said on the start page until
    // the next check starts; nothing when no check was stopped.
    const std::optional<std::string>& fermato() const { return fermato_; }

    StatoControllo statoSezione(Sezione s) const;
    GradoControllo gradoScelto() const;
    // The grade of a check of one section alone (the antivirus page's
    // «Controlla» too), whatever grade the whole check keeps.
    static constexpr GradoControllo gradoSezioneSingola = GradoControllo::intermedio;

    void impostaSeguiti(Seguiti s) { seguiti_ = std::move(s); }

    // Starting and stopping checks.
    void controllaTutto();
    void ferma();
    void controllaSezione(Sezione s);
    // The performance section alone at a grade, for the tours: its rows and
    // the seconds it took, stored nowhere.
    void controllaPrestazioni(GradoControllo g, std::function<void(std::vector<RigaRisultato>, double secondi)> fine);

    // Moving between phases.
    void impostaFase(Fase f);
    void apriAntivirus();
    void chiudiAntivirus();
    void tornaAlleSezioni();
    void tornaAllInizio(Sezione s);
    // The section pages take their section out of the start set; a page
    // switch keeps in it only the section of the page shown (none for others).
    void togliDallInizio(Sezione s);
    void tieniSoloInizio(std::optional<Sezione> s);

    // A section's state and its rows replaced whole (observers always told).
    void impostaStato(Sezione s, StatoControllo st);
    void impostaRisultati(Sezione s, std::vector<RigaRisultato> righe) { n_.impostaRisultati(s, std::move(righe)); }
    // Rebuilds the antivirus rows after files were moved into quarantine.
    void aggiornaRigheAntivirus();
    // The protection rows followed by the antivirus's rows (none stored: only those).
    void ricostruisciRigheSicurezza();

private:
    using FineRighe = std::function<void(std::optional<std::vector<RigaRisultato>>)>;

    template <typename T>
    void eseguiPasso(const std::shared_ptr<CompitoControllo>& c, Sezione s, std::string testo, double avanzamento,
                     std::function<T()> sonda, std::function<void(T)> poi);

    void giro(std::shared_ptr<CompitoControllo> c, GradoControllo g, std::size_t indice);
    void fineGiro(const std::shared_ptr<CompitoControllo>& c);
    void eseguiSezione(std::shared_ptr<CompitoControllo> c, Sezione s, GradoControllo g,
                       std::chrono::milliseconds minimo, std::function<void()> poi);
    void motoreSezione(const std::shared_ptr<CompitoControllo>& c, Sezione s, GradoControllo g, FineRighe fine);
    void sezioneSpazio(const std::shared_ptr<CompitoControllo>& c, GradoControllo g, FineRighe fine);
    void sezioneSicurezza(const std::shared_ptr<CompitoControllo>& c, GradoControllo g, FineRighe fine);
    void sezionePrestazioni(const std::shared_ptr<CompitoControllo>& c, GradoControllo g, FineRighe fine);
    // The deep grade's minute: a sample every two seconds, then its rows and the two slow searches.
    void ascoltaUnMinuto(const std::shared_ptr<CompitoControllo>& c, const std::vector<ServizioBG>& servizi,
                         std::function<void(std::vector<RigaRisultato>)> fine);
    void passoAntivirus(const std::shared_ptr<CompitoControllo>& c, GradoControllo g,
                        std::vector<RigaRisultato> protezioni, FineRighe fine);
    // Starts the check's own scan; answers what stops it (nothing when no scan started).
    std::function<void()> antivirusDelControllo(std::optional<GradoControllo> g, FonteAntivirus::Fine fine);
    void avanzamentoScansione(const std::string& testo);
    void segnalaAvanzamento();

    NucleoControllo& n_;
    Seguiti seguiti_;
    std::map<Sezione, StatoControllo> stati_;
    GradoControllo gradoInCorso_ = GradoControllo::intermedio;
    std::map<Sezione, UltimoControllo> ultimoControllo_;
    std::set<Sezione> inizioArea_;
    Fase ritornoAntivirus_;
    std::shared_ptr<CompitoControllo> compito_;
    std::shared_ptr<ScansioneAnticipata> scansioneAnticipata_;
    std::vector<Sezione> finiteNelGiro_;   // the sections the running whole check finished
    std::optional<std::string> fermato_;
    // The running whole check's scan line, written with the check's end or stop.
    std::optional<std::string> rigaScansione_;
};

template <typename T>
void GiroControllo::eseguiPasso(const std::shared_ptr<CompitoControllo>& c, Sezione s, std::string testo,
                                double avanzamento, std::function<T()> sonda, std::function<void(T)> poi) {
    // A stopped run's chain ends here: a step that wrote its state after the
    // stop would leave its section's bar frozen beside an idle "Controlla".
    if (c && c->annullato) return;
    impostaStato(s, StatoControllo::inCorso(std::move(testo), avanzamento));
    const auto inizio = orologio().monotono();
    auto lavoro = [this, c, inizio, sonda = std::move(sonda), poi = std::move(poi)]() mutable {
        T valore = sonda ? sonda() : T{};
        eseguiSulPrincipale([this, c, inizio, valore = std::move(valore), poi = std::move(poi)]() mutable {
            if (c && c->annullato) return;
            const auto passato = orologio().monotono() - inizio;
            const auto resto = std::chrono::duration_cast<std::chrono::milliseconds>(limiti_controllo::pavimentoPasso - passato);
            auto fine = [valore = std::move(valore), poi = std::move(poi)]() mutable { poi(std::move(valore)); };
            if (resto.count() > 0) n_.attendi(c, resto, std::move(fine));
            else fine();
        });
    };
    n_.inSfondo(std::move(lavoro));
}

}  // namespace velto
