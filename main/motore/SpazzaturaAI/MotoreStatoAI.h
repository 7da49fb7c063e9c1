#pragma once
// The state behind the "Spazzatura AI" page, without Qt: the last analysis,
// the ticked items, the search and cleaning flags, the page's step, the
// confirmed plan and the last result. Every call runs on the interface's
// thread; the analysis build and the cleaning run through `sfondo` and come
// back through `principale` before they touch a field.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "motore/Analisi/AnalisiSpazio.h"
#include "motore/Pulizia/EsitoSpazio.h"
#include "motore/Pulizia/PassoPulizia.h"
#include "motore/Pulizia/ProvaPulizia.h"
#include "motore/Sistema/VersioneModello.h"
#include "motore/SpazzaturaAI/AnalisiAI.h"

namespace velto {

// What the state needs of the rest of the program; tests replace any of it.
struct ServiziStatoAI {
    std::function<void(std::function<void()>)> sfondo;       // runs off the interface's thread
    std::function<void(std::function<void()>)> principale;   // hands back to the interface's thread
    std::function<std::optional<AnalisiSpazio>()> ultimaAnalisiSpazio;
    std::function<AnalisiAI(const std::optional<AnalisiSpazio>&)> costruisci;
    std::function<std::set<std::string>()> appAperte;         // lowercased names
    std::function<std::vector<PassoPulizia>(const std::vector<VoceSpazio>&, const std::set<std::string>&)> preparaPassi;
    std::function<EsitoSpazio(const std::vector<PassoPulizia>&)> esegui;
    std::function<void()> dopoPulizia;                        // refreshes the disk reading

    // The product's: the AI builder, the open apps, the cleaning executor with
    // the origin "Spazzatura AI". `sfondo` and `principale` stay for the caller.
    static ServiziStatoAI predefiniti();
};

class MotoreStatoAI {
public:
    enum class Passo { elenco, conferma, lavoro, fatta };
    enum class Campo { analisi, cerca, pulisce, esito, scelte, passo, provaFatta };

    explicit MotoreStatoAI(ServiziStatoAI servizi);
    MotoreStatoAI(const MotoreStatoAI&) = delete;
    MotoreStatoAI& operator=(const MotoreStatoAI&) = delete;

    // Called for every notified write, with the field written.
    void osserva(std::function<void(Campo)> osservatore) { osservatore_ = std::move(osservatore); }

    const std::optional<AnalisiAI>& analisi() const { return analisi_; }
    bool cerca() const { return cerca_; }
    bool pulisce() const { return pulisce_; }
    const std::optional<EsitoSpazio>& esito() const { return esito_; }
    const std::set<std::string>& scelte() const { return scelte_; }
    Passo passo() const { return passo_; }
    const std::optional<ProvaPulizia>& provaFatta() const { return provaFatta_; }
    // Moves on with every notified write.
    const VersioneModello& versione() const { return versione_; }

    void avviaRicerca();
    void carica(AnalisiAI analisi);
    void impostaScelte(std::set<std::string> scelte);
    // The ticked items of the current analysis that are not excluded, in order.
    std::vector<VoceSpazio> vociScelte() const;
    void preparaConferma();
    void tornaAllElenco();
    void togli();
    void pulisci(std::vector<PassoPulizia> passi);
    void chiudiEsito();

private:
    void cercaSenzaToccareEsito();
    void applica(AnalisiAI analisi);
    void impostaCerca(bool valore);
    void impostaPulisce(bool valore);
    void impostaPasso(Passo valore);
    void impostaEsito(std::optional<EsitoSpazio> valore);
    void impostaProva(std::optional<ProvaPulizia> valore);
    void avvisa(Campo campo);

    ServiziStatoAI servizi_;
    std::function<void(Campo)> osservatore_;
    VersioneModello versione_;
    std::optional<AnalisiAI> analisi_;
    bool cerca_ = false;
    bool pulisce_ = false;
    std::optional<EsitoSpazio> esito_;
    std::set<std::string> scelte_;
    Passo passo_ = Passo::elenco;
    std::optional<ProvaPulizia> provaFatta_;
};

// Program names whose processes run a script: the energy reading shows their
// arguments too, so that the script can be told apart. Built once, read-only.
const std::set<std::string>& nomiInterpreti();

}  // namespace velto
