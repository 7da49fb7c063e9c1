#pragma once
// The shared state of the deep checks of a whole-disk (`totale`) scan: the
// system read that the privileged helper does as root while the disk is
// scanned, the app seals, the counters of the whole-disk walk and the
// programs it found, and the checks that turn all of it into rows.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "motore/Analisi/Parallelo.h"
#include "motore/Antivirus/ControlliDellaScansione.h"
#include "motore/Antivirus/EsitoAntivirus.h"

namespace velto {

// How the deep checks reach root: whether the helper may be used, and its one
// reading of the system (nothing when no reply came within the time).
struct LetturaSistema {
    std::function<bool()> disponibile;
    std::function<std::optional<std::string>(double attesaSecondi)> leggi;
    // The helper of this build.
    static LetturaSistema dellAiutante();
};

// The seal verdict of one app bundle: nothing when intact, else why not.
using VerificaSigillo = std::function<std::optional<std::string>(const std::string& app)>;
std::optional<std::string> verificaSigilloDellaFirma(const std::string& app);

struct Profondo : std::enable_shared_from_this<Profondo> {
    // States of the system read, kept in `esitoPassword`.
    static constexpr const char* nonChiesta = "non chiesta";
    static constexpr const char* fatto = "fatto";
    static constexpr const char* errore = "errore";
    static constexpr const char* senzaAiutante = "senza aiutante";
    static constexpr const char* senzaRisposta = "senza risposta";
    static constexpr const char* fermato = "fermato";

    Profondo(bool svelta, std::function<bool()> ferma, LetturaSistema lettura = LetturaSistema::dellAiutante(),
             VerificaSigillo sigillo = verificaSigilloDellaFirma);

    const bool svelta;
    const std::function<bool()> ferma;
    std::mutex lucchetto;
    const std::string casa;
    std::string uscitaAmministratore;
    std::string esitoPassword = nonChiesta;
    GruppoLavori attesa;
    std::set<std::string> sigillate;
    std::vector<std::pair<std::string, std::string>> nonIntegre;
    int appControllate = 0;
    std::int64_t fileTotali = 0;
    std::int64_t byteTotali = 0;
    std::int64_t testeLette = 0;
    std::int64_t programmiSenzaPermesso = 0;
    std::int64_t archivi = 0;
    std::vector<std::string> programmiTrovati;

    // The system read: started at once in the background (the Profondo must
    // be owned by a shared_ptr), decided by the reply, a failure or a stop.
    void avviaLettura();
    void leggiDallAiutante();
    // Returns when the read is decided or has been given up after 90 seconds.
    void attendiLettura(const AvanzamentoScansione& avanzamento);
    // Sets the reason while the read is still undecided.
    void interrompi(const std::string& motivo);
    // "login", "PROFILI" or "PORTE" of the helper's reply; empty when missing.
    std::string sezione(std::string_view nome);
    ControlloMac rigaNonControllata(const std::string& titolo);

    // The app seal check: fills sigillate, nonIntegre and appControllate.
    void controllaSigilli(const AvanzamentoScansione& avanzamento);
    // The whole-disk walk: the files for the rules, and the counters.
    std::vector<std::string> fileDelDisco(const AvanzamentoScansione& avanzamento);
    // Every deep row, in the order the report shows them.
    std::vector<ControlloMac> raccogliControlli(const AvanzamentoScansione& avanzamento,
                                                const ControlliDellaScansione& controlli);
    std::vector<ControlloMac> permessiPrivacy();
    std::vector<ControlloMac> fileDellaShell();
    std::vector<ControlloMac> elementiDiLogin();
    std::vector<ControlloMac> profiliEPorte();

    // One item of the background-item dump.
    struct ElementoBTM {
        std::string nome;
        std::string tipo;
        bool attivo = false;
        std::optional<std::string> programma;
        bool operator==(const ElementoBTM&) const = default;
    };
    using RecordBTM = std::map<std::string, std::string>;
    // Appends at most one item for the record and always empties it.
    static void chiudiElemento(RecordBTM& record, std::vector<ElementoBTM>& elementi);

private:
    void verificaSigilli(const std::vector<std::string>& app, std::size_t& prossimo);
    void leggiTesteDeiFile(const std::vector<std::string>& candidati, std::vector<std::string>& daEsaminare,
                           const AvanzamentoScansione& avanzamento);
    LetturaSistema lettura_;
    VerificaSigillo sigillo_;
};

// The items of a background-item dump, in dump order.
std::vector<Profondo::ElementoBTM> leggiDumpBTM(std::string_view testo);

// The entries of a listening-socket listing (lsof): program · porta N · user, each once, sorted.
std::vector<std::string> programmiInAscolto(const std::string& elenco);

// The names of our own apps, only on our own machine (else none).
const std::vector<std::string>& nomiAppDelProduttoreQui();

}  // namespace velto
