#pragma once
// What the parts of the general check share: the services, the observers, the
// step list, the sounds and the waits, the monitor's job slot, the sections'
// versions, and the fields that more than one part reads (the phase of the
// check's screens, the section being checked, the sections' rows, the space
// analysis and its choice, the stages of the space step and of the report, the
// space recheck, the apps the close-apps step is about). A part writes the
// fields of its own work and reads the others' here, never in a sibling; what
// follows what between parts is wired by their owner. Everything lives on the
// main thread.
#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "motore/Controlli/CompitoControllo.h"
#include "motore/Finestra/ModelloControllo.h"
#include "motore/Controlli/ServiziControlli.h"
#include "motore/Sistema/Osservatori.h"
#include "motore/Sistema/VersioneModello.h"
#include "piattaforma/Orologio.h"

namespace velto {

class NucleoControllo {
public:
    // One version per section, in the sections' order.
    using VersioniSezioni = std::array<VersioneModello, tutteLeSezioni.size()>;
    using Ricontrollo = std::optional<std::pair<std::string, double>>;

    explicit NucleoControllo(ServiziControlli servizi);
    ~NucleoControllo();
    NucleoControllo(const NucleoControllo&) = delete;
    NucleoControllo& operator=(const NucleoControllo&) = delete;

    // Work already started keeps the services it had; the step list follows them.
    const ServiziControlli& servizi() const { return servizi_; }
    void impostaServizi(ServiziControlli servizi);
    PassiVelto& passiVelto() const { return *passiVelto_; }

    // Called after every change of any part (never for a value stored again unchanged).
    int osserva(std::function<void()> osservatore);
    void smettiDiOsservare(int gettone);
    void avvisa();
    template <typename T>
    void imposta(T& campo, T valore) {
        if (campo == valore) return;
        campo = std::move(valore);
        avvisa();
    }
    // A sound played on the main thread; a wait of a run that its stop wakes
    // at once (none: no run stops it); work through the `sfondo` service, or
    // here without one.
    void suona(SuonoControllo s, int indice = 0) const;
    void attendi(const std::shared_ptr<CompitoControllo>& c, std::chrono::milliseconds quanto, std::function<void()> poi);
    void inSfondo(std::function<void()> lavoro) const;

    // One run at a time holds the monitor's slot (false when it or the monitor is busy).
    std::optional<Lavoro> lavoroMonitor() const { return lavoroMonitor_; }
    bool prendiMonitor(Lavoro lavoro);
    void lasciaMonitor();

    // A section's view rebuilds when its version moves.
    const VersioneModello& versioneSezione(Sezione s) const;
    void avanzaSezione(Sezione s);

    // A check runs, or the space road rechecks the disk.
    bool occupato() const { return attiva_.has_value() || tutto_ || ricontrollo_.has_value(); }

    // The run: the phase of the screens, the section being checked (moving on
    // the versions of the one it leaves and the one it takes) and when it
    // started, whether a whole check runs, the sections' rows (replaced whole:
    // the section's version moves and observers are always told).
    const Fase& fase() const { return fase_; }
    void impostaFase(Fase f) { imposta(fase_, std::move(f)); }
    std::optional<Sezione> attiva() const { return attiva_; }
    void impostaAttiva(std::optional<Sezione> s);
    std::optional<Orologio::Istante> inizioAttiva() const { return inizioAttiva_; }
    void impostaInizioAttiva(std::optional<Orologio::Istante> t) { imposta(inizioAttiva_, t); }
    bool tutto() const { return tutto_; }
    void impostaTutto(bool t) { imposta(tutto_, t); }
    const std::map<Sezione, std::vector<RigaRisultato>>& risultati() const { return risultati_; }
    void impostaRisultati(Sezione s, std::vector<RigaRisultato> righe);
    void togliRisultati(Sezione s);

    // The space: the analysis (observers always told when put in place), its
    // items taken out (told when there is an analysis and something to take
    // out; `togliVoci` tells nobody, for a caller that tells next), the
    // choice, the step's stage and the recheck of the disk.
    const std::optional<AnalisiSpazio>& analisi() const { return analisi_; }
    void impostaAnalisi(AnalisiSpazio analisi);
    void togliDallAnalisi(const std::set<std::string>& ids);
    void togliVoci(const std::set<std::string>& ids);
    const std::set<std::string>& scelteSpazio() const { return scelteSpazio_; }
    void impostaScelteSpazio(std::set<std::string> scelte) { imposta(scelteSpazio_, std::move(scelte)); }
    std::vector<VoceSpazio> vociScelteSpazio() const;
    Rifinitura rifSpazio() const { return rifSpazio_; }
    void impostaRifSpazio(Rifinitura r) { imposta(rifSpazio_, r); }
    const Ricontrollo& ricontrollo() const { return ricontrollo_; }
    void impostaRicontrollo(Ricontrollo r) { imposta(ricontrollo_, std::move(r)); }

    // The report's stage.
    Rifinitura rifinitura() const { return rifinitura_; }
    void impostaRifinitura(Rifinitura r) { imposta(rifinitura_, r); }

    // The apps the close-apps step shows, and whether they are being closed.
    const std::vector<std::string>& daChiudere() const { return daChiudere_; }
    void impostaDaChiudere(std::vector<std::string> app) { imposta(daChiudere_, std::move(app)); }
    bool chiudendo() const { return chiudendo_; }
    void impostaChiudendo(bool c) { imposta(chiudendo_, c); }

private:
    void seguiPassi();

    ServiziControlli servizi_;
    Osservatori osservatori_;
    PassiVelto* passiVelto_;
    int gettonePassi_ = 0;
    std::optional<Lavoro> lavoroMonitor_;
    VersioniSezioni versioniSezioni_;

    Fase fase_;
    std::optional<Sezione> attiva_;
    std::optional<Orologio::Istante> inizioAttiva_;
    bool tutto_ = false;
    std::map<Sezione, std::vector<RigaRisultato>> risultati_;

    std::optional<AnalisiSpazio> analisi_;
    std::set<std::string> scelteSpazio_;
    Rifinitura rifSpazio_ = Rifinitura::scelta;
    Ricontrollo ricontrollo_;

    Rifinitura rifinitura_ = Rifinitura::scelta;

    std::vector<std::string> daChiudere_;
    bool chiudendo_ = false;
};

}  // namespace velto
