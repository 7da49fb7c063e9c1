#pragma once
// The general check ("Controlla tutto") and the checks of one section: the
// state of each section and its result rows, the phase of the check's screens,
// the follow-up stages, the choices, and the runs themselves. Everything lives
// on the main thread: engines answer through the main-thread executor, and every
// pause is a Pianificatore wait on the process clock, so a test drives the
// whole run on a clock it moves by hand. The interface layer wraps this object
// in its observable; the observer hook tells it when a field changed.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "motore/Analisi/AnalisiSpazio.h"
#include "motore/Analisi/SorgentiAnalisi.h"
#include "motore/Controlli/FonteAntivirus.h"
#include "motore/Controlli/LimitiControllo.h"
#include "motore/Controlli/ModelloControllo.h"
#include "motore/Controlli/RigheControllo.h"
#include "motore/Controlli/PassiVelto.h"
#include "motore/Controlli/Riordino.h"
#include "motore/Controlli/SondePrestazioni.h"
#include "motore/Pulizia/EsecuzioneSpazio.h"
#include "motore/Pulizia/EsitoSpazio.h"
#include "motore/Pulizia/PassoPulizia.h"
#include "motore/Sistema/EsecutorePrincipale.h"
#include "motore/Sistema/Utilita.h"
#include "piattaforma/Orologio.h"

namespace velto {

// The sounds the check asks for; the interface plays them (none without it).
enum class SuonoControllo {
    inizioControllo, sezioneFatta, controlloFinito, minaccia, strumentoLavora, strumentoFatto,
    strumentoPulisce, strumentoPulito, inizioPulizia, puliziaFinita
};

// What the check needs from the rest of the program. Every member may be
// empty: the check then does without it (no sound, no scan, no performance
// section), never pretends it ran.
struct ServiziControlli {
    // Runs work off the main thread (a thread of its own unless replaced).
    std::function<void(std::function<void()>)> sfondo;
    // Starts a space analysis; progress and the end may come from any thread.
    // Returns what stops it (the run then ends with the empty analysis).
    using FineAnalisi = std::function<void(AnalisiSpazio)>;
    std::function<std::function<void()>(GradoControllo, Avanzamento, FineAnalisi)> analizzaSpazio;
    // The readings of the security section (run off the main thread).
    std::function<LetturaProtezione()> protezioneSistema, cifraturaDisco, firewall;
    std::function<std::optional<int>()> regoleMalware;
    // The antivirus of the check, once it exists.
    std::shared_ptr<FonteAntivirus> antivirus;
    // Arrivals the watchdog found that still need the user.
    std::function<int()> daGuardare;
    // The performance section's probes; without them the section does not run.
    std::shared_ptr<const SondePrestazioni> sondePrestazioni;
    // Rows of the performance section handed in whole, in place of its steps
    // (the sample states); through the callback, on the main thread.
    using FineSezione = std::function<void(std::vector<RigaRisultato>)>;
    std::function<void(GradoControllo, FineSezione)> prestazioni;
    std::function<std::vector<Proposta>()> proponiAzioni;
    // Sounds, the progress of a whole check for the sound player, its breathing loop.
    std::function<void(SuonoControllo, int indice)> suona;
    std::function<void(std::optional<double> passo, double totale)> segnaAvanzamento;
    std::function<void(bool acceso)> anello;
    // The stored "controllo.grado".
    std::function<std::optional<std::string>()> gradoSalvato;
    // The measurement: physical and used memory, free bytes, the monitor's apps
    // (path and processor share), and the monitor's client "dopo".
    std::function<std::pair<std::uint64_t, std::uint64_t>()> memoria;
    std::function<std::optional<std::int64_t>()> libero;
    std::function<std::vector<std::pair<std::optional<std::string>, double>>()> appDelMonitor;
    std::function<void(bool registrato)> clienteDopo;
    // The space cleaning: the dry run over the chosen items and the lowercased
    // names of the running apps, those names, the apps the items need closed,
    // the run itself (blocking: called through `sfondo`), the startup disk.
    std::function<std::vector<PassoPulizia>(const std::vector<VoceSpazio>&, const std::set<std::string>&)> preparaPassi;
    std::function<std::set<std::string>()> nomiAppAperte;
    std::function<std::vector<std::string>(const std::vector<VoceSpazio>&)> appAncoraAperte;
    std::function<EsitoSpazio(const std::vector<PassoPulizia>&, const std::string& origine, const EventoPulizia&,
                              double ritmoSecondi)>
        eseguiPulizia;
    std::function<std::optional<SpazioDisco>()> discoAvvio;
    // Asks the apps of the names to quit, politely: `chiusa` for each name
    // whose apps all ended, then `fine` with the names still running, in the
    // given order. Both may be called from any thread.
    using FineChiusura = std::function<void(std::vector<std::string> ancoraAperte)>;
    std::function<void(std::vector<std::string> nomi, std::function<void(std::string)> chiusa, FineChiusura fine)> chiudiApp;
    // The performance monitor as the tidy-up and the space removal use it:
    // its job slot, the apps it closes or puts to rest. Its cleaning members
    // are taken from the ones above when left empty.
    ServiziRiordino monitor;
    // The step list the runs fill; none: the shared one.
    PassiVelto* passiVelto = nullptr;
    // A whole space analysis in this process at the middle grade, blocking
    // (the sample states); absent when none could be made.
    std::function<std::optional<AnalisiSpazio>()> analisiInProcesso;

    // The product's: real analysis, platform readings, stored settings.
    static ServiziControlli predefiniti();
};

// The depth that a harness tour imposes on the checks it starts; while
// present it stands before the stored "controllo.grado". Main thread only.
std::optional<GradoControllo>& gradoImposto();

class MotoreControlli {
public:
    static MotoreControlli& condiviso();
    explicit MotoreControlli(ServiziControlli servizi = ServiziControlli::predefiniti());
    MotoreControlli(const MotoreControlli&) = delete;
    MotoreControlli& operator=(const MotoreControlli&) = delete;
    ~MotoreControlli();

    void impostaServizi(ServiziControlli servizi);
    const ServiziControlli& servizi() const { return servizi_; }

    // Called after every change (never for a value stored again unchanged).
    int osserva(std::function<void()> osservatore);
    void smettiDiOsservare(int gettone);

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
    Rifinitura rifinitura() const { return rifinitura_; }
    const std::optional<AnalisiSpazio>& analisi() const { return analisi_; }
    const std::set<std::string>& scelteSpazio() const { return scelteSpazio_; }
    Rifinitura rifSpazio() const { return rifSpazio_; }
    const std::optional<std::vector<PassoPulizia>>& provaSpazio() const { return provaSpazio_; }
    const std::optional<EsitoSpazio>& esitoSpazio() const { return esitoSpazio_; }
    const Fase& ritornoSpazio() const { return ritornoSpazio_; }
    const Fase& ritornoAntivirus() const { return ritornoAntivirus_; }
    const std::vector<Proposta>& proposte() const { return proposte_; }
    const std::set<std::string>& scelteApp() const { return scelteApp_; }
    const std::map<Sezione, std::vector<std::string>>& esitoFinale() const { return esitoFinale_; }
    const std::optional<MisuraMac>& misuraPrima() const { return misuraPrima_; }
    const std::optional<MisuraMac>& misuraDopo() const { return misuraDopo_; }
    const std::optional<std::pair<std::string, double>>& ricontrollo() const { return ricontrollo_; }
    const std::optional<Orologio::Istante>& ricontrollatoAlle() const { return ricontrollatoAlle_; }
    std::vector<std::string>& percorsiRiposo() { return percorsiRiposo_; }
    // The space cleaning road and its close-apps step.
    const std::vector<std::string>& daChiudere() const { return daChiudere_; }
    const std::set<std::string>& chiuse() const { return chiuse_; }
    const std::vector<std::string>& nonChiuse() const { return nonChiuse_; }
    bool chiudendo() const { return chiudendo_; }
    DopoChiusura dopoChiusura() const { return dopoChiusura_; }
    PassiVelto& passiVelto() const { return *passiVelto_; }
    const std::vector<PassoVelto>& passi() const { return passiVelto_->passi(); }
    Orologio::Istante inizioPassi() const { return passiVelto_->inizio(); }
    Orologio::Istante inizioSpazio() const { return inizioSpazio_; }
    std::int64_t liberoPrimaSpazio() const { return liberoPrimaSpazio_; }
    // The tidy-up's result: the memory of the apps it really closed and their names.
    std::uint64_t memoriaLiberata() const { return memoriaLiberata_; }
    const std::vector<std::string>& chiuseDavvero() const { return chiuseDavvero_; }
    // The monitor's job and disk reading as far as the check's runs need them.
    bool pulisco() const { return lavoroMonitor_ == LavoroMonitor::pulisco; }
    bool rendoVelto() const { return lavoroMonitor_ == LavoroMonitor::rendoVelto; }
    std::optional<LavoroMonitor> lavoroMonitor() const { return lavoroMonitor_; }
    const std::optional<SpazioDisco>& disco() const { return disco_; }

    // Queries.
    bool occupato() const;
    StatoControllo statoSezione(Sezione s) const;
    bool nienteScelto() const;
    int trovatiScelti() const;
    // The report waits for the user's choice and something is chosen: the
    // general entry of the sidebar reads "Rendi velto".
    bool allaSceltaConScelte() const;
    std::int64_t byteConsigliati() const;
    std::vector<VoceSpazio> vociScelteSpazio() const;
    std::vector<Proposta> proposteScelte() const;
    GradoControllo gradoScelto() const;

    // Starting and stopping checks.
    void controllaTutto();
    void ferma();
    void controllaSezione(Sezione s);
    // The performance section alone at a grade, for the tours: its rows and
    // the seconds it took, stored nowhere.
    void controllaPrestazioni(GradoControllo g, std::function<void(std::vector<RigaRisultato>, double secondi)> fine);

    // Moving between phases and stages.
    void apriSceltaSpazio();
    void chiudiSpazio();
    void apriAntivirus();
    void chiudiAntivirus();
    void tornaAlleSezioni();
    void tornaAllInizio(Sezione s);
    // The tidy-up of the report: "Rendi velto" asks to confirm, "Sì, rendi
    // velto" confirms (the close-apps step first when chosen items belong to
    // running apps), the work runs, and the result is stored. A monitor busy
    // with a job of its own keeps the report at the confirmation.
    void chiediConferma();
    void confermaScelte();
    void tornaAllaScelta();
    void rendiVelto();
    // The section pages take their section out of the start set; a page
    // switch keeps in it only the section of the page shown (none for others).
    void togliDallInizio(Sezione s);
    void tieniSoloInizio(std::optional<Sezione> s);
    // The space step: choosing, the dry run, confirming, the result, the recheck.
    void sceltaSpazio(const std::string& id, bool scelta);
    void scegliVoci(const std::vector<std::string>& ids, bool scelte);
    // A proposal of the tidy-up chosen or left out.
    void sceltaApp(const std::string& id, bool scelta);
    void avviaPuliziaSpazio();
    void tornaAllaSceltaSpazio();
    void confermaPuliziaSpazio();
    void chiudiEsitoSpazio();
    void ricontrollaSpazio();
    // The close-apps step: close them all, leave them open and go on, or drop it.
    void chiudiTutte();
    void lasciaAperte();
    void annullaChiusura();
    void proseguiDopoChiusura();
    void chiediChiusura(std::vector<std::string> app, std::function<void()> poi);
    // Stages the step for stills and tests: the names (else the apps of the
    // chosen items, else a sample pair), `quante` of them already closed
    // unless the closing is shown running.
    void preparaChiusura(std::size_t quante, bool fermo, std::optional<std::vector<std::string>> nomi = std::nullopt);
    // Rebuilds the antivirus rows after files were moved into quarantine.
    void aggiornaRigheAntivirus();
    // The first five security rows followed by the antivirus's rows (none stored: only those).
    void ricostruisciRigheSicurezza();

    // Sample states for stills and tests only: a section shown running, the
    // report filled with samples, the space step over a real analysis, a mixed
    // state. The harness's staging defines them (main/Prove/Motore), so the
    // product, which links none of it, cannot reach them.
    void mostraInCorsoPerFoto(Sezione s, std::string passo, double avanzamento);
    void riempiDiEsempio();
    // The report's confirmation, whatever is chosen (the key probe's stage).
    void mostraConfermaDiEsempio();
    void mostraSpazioDiEsempio(bool conferma);
    void preparaStatoDiProva();
    // The tidy-up's and the space step's stages set as they are, for stills only.
    void impostaRifinituraDiEsempio(Rifinitura r);
    void impostaRifSpazioDiEsempio(Rifinitura r);
    // The harness's staging: an analysis put in place (observers always told)
    // and the space choice replaced whole.
    void impostaAnalisi(AnalisiSpazio analisi);
    void impostaScelteSpazio(std::set<std::string> scelte);
    // A fresh space analysis from the sections view, when no check runs.
    void rifaiAnalisiSpazio();

    // The measurement of the computer now, and the one after the tidy-up.
    MisuraMac misuraMac() const;
    void misuraFinale(std::function<void()> fatto);

    // A pending wait of a run: woken at once when its run is stopped.
    struct Compito;

private:
    using FineRighe = std::function<void(std::optional<std::vector<RigaRisultato>>)>;

    void avvisa();
    template <typename T>
    void imposta(T& campo, T valore) {
        if (campo == valore) return;
        campo = std::move(valore);
        avvisa();
    }
    void impostaStato(Sezione s, StatoControllo st);
    void impostaFase(Fase f) { imposta(fase_, f); }

    void attendi(const std::shared_ptr<Compito>& c, std::chrono::milliseconds quanto, std::function<void()> poi);
    template <typename T>
    void eseguiPasso(const std::shared_ptr<Compito>& c, Sezione s, std::string testo, double avanzamento,
                     std::function<T()> sonda, std::function<void(T)> poi);

    void giro(std::shared_ptr<Compito> c, GradoControllo g, std::size_t indice);
    void fineGiro(const std::shared_ptr<Compito>& c);
    void eseguiSezione(std::shared_ptr<Compito> c, Sezione s, GradoControllo g, std::chrono::milliseconds minimo,
                       std::function<void()> poi);
    void motoreSezione(const std::shared_ptr<Compito>& c, Sezione s, GradoControllo g, FineRighe fine);
    void sezioneSpazio(const std::shared_ptr<Compito>& c, GradoControllo g, FineRighe fine);
    void sezioneSicurezza(const std::shared_ptr<Compito>& c, GradoControllo g, FineRighe fine);
    void sezionePrestazioni(const std::shared_ptr<Compito>& c, GradoControllo g, FineRighe fine);
    // The deep grade's minute: a sample every two seconds, then its rows and the two slow searches.
    void ascoltaUnMinuto(const std::shared_ptr<Compito>& c, const std::vector<ServizioBG>& servizi,
                         std::function<void(std::vector<RigaRisultato>)> fine);
    void passoAntivirus(const std::shared_ptr<Compito>& c, GradoControllo g, std::vector<RigaRisultato> protezioni,
                        FineRighe fine);
    // Starts the check's own scan; answers what stops it (nothing when no scan started).
    std::function<void()> antivirusDelControllo(std::optional<GradoControllo> g, FonteAntivirus::Fine fine);
    void avanzamentoScansione(const std::string& testo);
    void preparaResoconto();
    void segnalaAvanzamento();
    void suona(SuonoControllo s, int indice = 0) const;
    void attendiRicontrollo(int tentativo, std::function<void()> poi);
    void provaPulizia();
    void aggiornaPasso(const EsecuzioneSpazio::Evento& e);
    void leggiDiscoDurante(int giro);
    void fineLavoroSpazio(EsitoSpazio esito);
    void svuotaChiusura();
    bool prendiMonitor(LavoroMonitor lavoro);
    void lasciaMonitor();
    void concludiRifinitura(EsitoRiordino esito, std::vector<std::string> quarantena,
                            const std::vector<Proposta>& chiudere, const std::vector<VoceSpazio>& voci);
    void assicuraAnalisi();
    ServiziRiordino serviziRiordino();

    ServiziControlli servizi_;
    std::map<int, std::function<void()>> osservatori_;
    int prossimoGettone_ = 1;

    std::map<Sezione, StatoControllo> stati_;
    GradoControllo gradoInCorso_ = GradoControllo::intermedio;
    std::map<Sezione, UltimoControllo> ultimoControllo_;
    std::set<Sezione> inizioArea_;
    std::map<Sezione, std::vector<RigaRisultato>> risultati_;
    std::optional<Sezione> attiva_;
    std::optional<Orologio::Istante> inizioAttiva_;
    bool tutto_ = false;
    Fase fase_;
    Rifinitura rifinitura_ = Rifinitura::scelta;
    std::optional<AnalisiSpazio> analisi_;
    std::set<std::string> scelteSpazio_;
    Rifinitura rifSpazio_ = Rifinitura::scelta;
    std::optional<std::vector<PassoPulizia>> provaSpazio_;
    std::optional<EsitoSpazio> esitoSpazio_;
    Fase ritornoSpazio_;
    Fase ritornoAntivirus_;
    std::vector<Proposta> proposte_;
    std::set<std::string> scelteApp_;
    std::map<Sezione, std::vector<std::string>> esitoFinale_;
    std::optional<MisuraMac> misuraPrima_, misuraDopo_;
    std::optional<std::pair<std::string, double>> ricontrollo_;
    std::optional<Orologio::Istante> ricontrollatoAlle_;
    std::vector<std::string> percorsiRiposo_;
    std::vector<std::string> daChiudere_;
    std::set<std::string> chiuse_;
    std::vector<std::string> nonChiuse_;
    bool chiudendo_ = false;
    DopoChiusura dopoChiusura_ = DopoChiusura::prova;
    std::function<void()> dopoAltro_;
    bool provaInCorso_ = false;
    PassiVelto* passiVelto_;
    int gettonePassi_ = 0;
    std::unique_ptr<Riordino> riordino_;
    std::uint64_t memoriaLiberata_ = 0;
    std::vector<std::string> chiuseDavvero_;
    std::shared_ptr<bool> vivo_ = std::make_shared<bool>(true);
    int giroChiusura_ = 0;
    Orologio::Istante inizioSpazio_{};
    std::int64_t liberoPrimaSpazio_ = 0;
    std::optional<LavoroMonitor> lavoroMonitor_;
    std::optional<SpazioDisco> disco_;
    int giroDisco_ = 0;

    std::shared_ptr<Compito> compito_;
    std::shared_ptr<ScansioneAnticipata> scansioneAnticipata_;
};

// The run of one check: stopping it wakes its pending waits at once and stops
// the engine work it registered.
struct MotoreControlli::Compito {
    bool annullato = false;
    std::map<int, std::function<void()>> risvegli;
    int prossimo = 0;
    std::function<void()> fermaLavoro;
    void annulla();
};

template <typename T>
void MotoreControlli::eseguiPasso(const std::shared_ptr<Compito>& c, Sezione s, std::string testo, double avanzamento,
                                  std::function<T()> sonda, std::function<void(T)> poi) {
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
            if (resto.count() > 0) attendi(c, resto, std::move(fine));
            else fine();
        });
    };
    if (servizi_.sfondo) servizi_.sfondo(std::move(lavoro));
    else lavoro();
}

}  // namespace velto
