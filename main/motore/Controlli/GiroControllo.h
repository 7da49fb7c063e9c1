#pragma once
// The check run: the general check ("Controlla tutto") section after section,
// the check of one section, their states and result rows, the phase of the
// check's screens and the way back from its stages. A part of MotoreControlli,
// on the main thread.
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
#include "motore/Finestra/ModelloControllo.h"
#include "motore/Controlli/SondePrestazioni.h"
#include "motore/Sistema/VersioneModello.h"
#include "piattaforma/Orologio.h"

namespace velto {

class MotoreControlli;

class GiroControllo {
public:
    // One version per section, in the sections' order, kept by the owner (see `MotoreControlli::versioneSezione`).
    using VersioniSezioni = std::array<VersioneModello, tutteLeSezioni.size()>;

    GiroControllo(MotoreControlli& m, VersioniSezioni& versioni) : m_(m), versioni_(versioni) {}
    GiroControllo(const GiroControllo&) = delete;
    GiroControllo& operator=(const GiroControllo&) = delete;
    ~GiroControllo();

    // The fields the pages read.
    const std::map<Sezione, StatoControllo>& stati() const { return stati_; }
    GradoControllo gradoInCorso() const { return gradoInCorso_; }
    const std::map<Sezione, UltimoControllo>& ultimoControllo() const { return ultimoControllo_; }
    const std::set<Sezione>& inizioArea() const { return inizioArea_; }
    const std::map<Sezione, std::vector<RigaRisultato>>& risultati() const { return risultati_; }
    std::optional<Sezione> attiva() const { return attiva_; }
    std::optional<Orologio::Istante> inizioAttiva() const { return inizioAttiva_; }
    bool tutto() const { return tutto_; }
    const Fase& fase() const { return fase_; }
    const Fase& ritornoAntivirus() const { return ritornoAntivirus_; }

    StatoControllo statoSezione(Sezione s) const;
    GradoControllo gradoScelto() const;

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
    void impostaRisultati(Sezione s, std::vector<RigaRisultato> righe);
    // Rebuilds the antivirus rows after files were moved into quarantine.
    void aggiornaRigheAntivirus();
    // The first five security rows followed by the antivirus's rows (none stored: only those).
    void ricostruisciRigheSicurezza();

    // Sample states for stills and tests only: a section shown running, the
    // report filled with samples, a mixed state. The harness's staging defines
    // them (main/Prove/Motore), so the product, which links none of it,
    // cannot reach them.
    void mostraInCorsoPerFoto(Sezione s, std::string passo, double avanzamento);
    void riempiDiEsempio();
    void preparaStatoDiProva();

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
    // The section being checked, moving on the versions of the one it leaves and the one it takes.
    void impostaAttiva(std::optional<Sezione> s);
    void avanzaSezione(Sezione s);

    MotoreControlli& m_;
    VersioniSezioni& versioni_;
    std::map<Sezione, StatoControllo> stati_;
    GradoControllo gradoInCorso_ = GradoControllo::intermedio;
    std::map<Sezione, UltimoControllo> ultimoControllo_;
    std::set<Sezione> inizioArea_;
    std::map<Sezione, std::vector<RigaRisultato>> risultati_;
    std::optional<Sezione> attiva_;
    std::optional<Orologio::Istante> inizioAttiva_;
    bool tutto_ = false;
    Fase fase_;
    Fase ritornoAntivirus_;
    std::shared_ptr<CompitoControllo> compito_;
    std::shared_ptr<ScansioneAnticipata> scansioneAnticipata_;
};

}  // namespace velto
