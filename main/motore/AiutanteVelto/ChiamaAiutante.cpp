/*
 * Turns each kind of request into one blocking exchange through chiama, then maps the reply to the
 * wrapper's own return type, with the caller's default standing in when no reply came. A call held
 * up by a password question is listed in attese under bloccoAttese, where attesePassword counts
 * it, annullaAttesePassword reaches its socket and the observer hears of the change. The
 * connection settings are read through an atomic pointer, so a call takes no lock for them.
 * assicuraAiutante goes another way: it passes the question to the main thread and blocks the
 * calling thread until the answer is stored.
 */
#include "motore/AiutanteVelto/ChiamaAiutante.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "motore/AiutanteVelto/AiutanteDiSistema.h"
#include "motore/AiutanteVelto/ServizioAiutante.h"
#include "motore/Sistema/EsecutorePrincipale.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/PresaLocale.h"
#include "piattaforma/TramaAiutante.h"

namespace velto {
namespace {

using Tempo = std::chrono::steady_clock;

// Serialises the writers; readers go through connessioneAttuale without it.
std::mutex bloccoConnessione;
// Entries are added and never erased, and list nodes do not move, so a pointer published earlier
// stays valid for a call that is still copying from it.
std::list<ConnessioneAiutante> connessioniTenute;
// Null stands for the system's connection.
std::atomic<const ConnessioneAiutante*> connessioneAttuale{nullptr};

// The calls that wait for the person's password, by their connection.
struct Attesa {
    // Borrowed descriptor: the entry has to leave the map before the socket closes.
    int presa;
    bool resta;
};
std::mutex bloccoAttese;
// Keyed by a running number and not by the descriptor, because the system reuses descriptor
// numbers.
std::map<std::uint64_t, Attesa> attese;
// Incremented before use, so the first wait is 1 and 0 stays free to mean "not waiting".
std::uint64_t ultimaAttesa = 0;
std::function<void()> osservatoreAttese;

// The observer is copied under the lock and run outside it: one that calls attesePassword takes
// the same non-recursive mutex and would otherwise deadlock.
void avvisaAttese() {
    std::function<void()> o;
    {
        std::lock_guard g(bloccoAttese);
        o = osservatoreAttese;
    }
    if (o) o();
}

// One call's wait, from polkit's notice to the reply.
class InAttesa {
public:
    // Covers the early returns of chiama, such as a read that times out after the notice.
    ~InAttesa() { finisci(); }
    bool attiva() const { return numero_ != 0; }
    // Call it once per wait, behind attiva(): a second call would overwrite numero_ and leave the
    // first entry in the map.
    void inizia(int presa, bool resta) {
        {
            std::lock_guard g(bloccoAttese);
            numero_ = ++ultimaAttesa;
            attese[numero_] = {presa, resta};
        }
        avvisaAttese();
    }
    // May be called twice: numero_ is 0 after the first time, so the destructor then neither
    // erases nor notifies.
    void finisci() {
        if (!numero_) return;
        {
            std::lock_guard g(bloccoAttese);
            // Erasing under the lock keeps annullaAttesePassword, which holds it for its whole
            // loop, from touching a descriptor already closed.
            attese.erase(numero_);
            numero_ = 0;
        }
        avvisaAttese();
    }

private:
    std::uint64_t numero_ = 0;
};

// Returns a copy, so a replacement made during a call does not change the connection that call
// uses. The acquire load pairs with the release store of the setter.
ConnessioneAiutante connessione() {
    if (const ConnessioneAiutante* c = connessioneAttuale.load(std::memory_order_acquire)) return *c;
    return connessioneDiSistema();
}

// Blocking the main thread on the helper would freeze the app: a caller that
// does it has a bug, and stopping here shows it at once.
void fermaSeSulPrincipale(const char* chi) {
    if (!esecutorePrincipale().sulPrincipale()) return;
    std::fprintf(stderr, "Velto: %s chiamato sul filo principale\n", chi);
    std::abort();
}

// A deadline already past gives 0, never a negative wait; fractions are cut, so 0.9 ms left also
// counts as 0.
std::chrono::milliseconds restante(Tempo::time_point scadenza) {
    const auto r = std::chrono::duration_cast<std::chrono::milliseconds>(scadenza - Tempo::now());
    return r.count() > 0 ? r : std::chrono::milliseconds(0);
}

// 2.5 becomes 2500 ms. NaN, infinity, zero and negative values give 0, so infinity does not mean
// waiting for ever. The cap comes before the multiplication and keeps the cast within range.
std::chrono::milliseconds inMillisecondi(double secondi) {
    if (!std::isfinite(secondi) || secondi <= 0) return std::chrono::milliseconds(0);
    constexpr double massimo = 7.0 * 24 * 3600;   // a week: no caller means longer
    return std::chrono::milliseconds(static_cast<std::int64_t>(std::min(secondi, massimo) * 1000.0));
}

RichiestaAiutante richiesta(MetodoAiutante m, std::int64_t indice = 0, std::vector<std::string> nomi = {},
                            std::string testo = {}) {
    return RichiestaAiutante{m, indice, std::move(nomi), std::move(testo), {}};
}

// A reply that carries an error is still a reply: its own bytes and error are returned, not the
// default.
ByteEMessaggio byteEMessaggio(const RichiestaAiutante& r, ByteEMessaggio predefinito, double attesa) {
    const auto risposta = ChiamaAiutante::chiama(r, attesa);
    if (!risposta) return predefinito;
    return {risposta->byte, risposta->errore};
}

// An absent text means the reply held no error, so a caller that must tell "done" from "no reply"
// has to pass a default with a text in it.
std::optional<std::string> soloMessaggio(const RichiestaAiutante& r, std::optional<std::string> predefinito,
                                         double attesa) {
    const auto risposta = ChiamaAiutante::chiama(r, attesa);
    if (!risposta) return predefinito;
    return risposta->errore;
}

}  // namespace

// Passes the function aiutanteDisponibile and not its result, so the helper's state is read afresh
// at each call.
ConnessioneAiutante connessioneDiSistema() { return {luoghi().socketAiutante(), 0, aiutanteDisponibile}; }

void impostaConnessioneAiutante(std::optional<ConnessioneAiutante> c) {
    std::lock_guard g(bloccoConnessione);
    // The element is complete before its address is published. Passing nothing stores null, which
    // selects the system's connection again.
    connessioneAttuale.store(c ? &connessioniTenute.emplace_back(std::move(*c)) : nullptr, std::memory_order_release);
}

namespace ChiamaAiutante {

// One deadline covers connecting, writing and reading: with 10 seconds allowed, 3 spent connecting
// leave 7 for the rest. The availability check runs before the clock starts, so its time comes on
// top.
std::optional<RispostaAiutante> chiama(const RichiestaAiutante& r, double attesaSecondi) {
    fermaSeSulPrincipale("l'aiutante");
    const ConnessioneAiutante c = connessione();
    // The first test guards an empty std::function, which would throw when called.
    if (!c.disponibile || !c.disponibile()) return std::nullopt;
    auto scadenza = Tempo::now() + inMillisecondi(attesaSecondi);
    const auto presa = collegaPresaFidata(c.presa, c.proprietario, scadenza);
    if (!presa) return std::nullopt;
    if (!scriviTrama(presa->get(), richiestaInJson(r), restante(scadenza))) return std::nullopt;
    // The reply is the first frame that is not the notice of a password asked;
    // whatever follows it is never read.
    InAttesa attesa;
    LetturaTrama lettura;
    for (;;) {
        // The remaining time is computed again at each turn, so several frames share the deadline
        // instead of each getting a full time-out.
        lettura = leggiTrama(presa->get(), restante(scadenza));
        if (lettura.esito != EsitoLettura::letta) return std::nullopt;
        const auto avviso = attesaPasswordDaJson(lettura.valore);
        if (!avviso) break;
        // Only the first notice registers the wait and moves the deadline; repeated ones are
        // skipped, so they cannot prolong the call.
        if (!attesa.attiva()) {
            attesa.inizia(presa->get(), avviso->resta);
            // Counted afresh from the notice: a caller's time-out of 20 seconds gives 330 + 20 =
            // 350 seconds from here.
            scadenza = Tempo::now() + inMillisecondi(attesaPasswordSecondi + attesaSecondi);
        }
    }
    // Ends the wait as soon as the answer is in, so the observer is told before the caller gets
    // its result.
    attesa.finisci();
    // Checked before the reading by method: a refusal becomes a reply with an error, so the
    // wrappers that look at errore show its reason instead of their default.
    if (const auto rifiuto = rifiutoDaJson(lettura.valore))
        return RispostaAiutante::conErrore(motivoDelRifiuto(*rifiuto));
    nlohmann::json valore = lettura.valore;
    // A reading of the system without any text is still an answer: the empty text.
    if (r.metodo == MetodoAiutante::leggiSistema && valore.is_object() && !valore.contains("testo"))
        valore["testo"] = "";
    if (r.metodo == MetodoAiutante::pesaSistema && valore.is_object() && !valore.contains("pesi"))
        valore["pesi"] = nlohmann::json::array();
    return rispostaDaJson(r.metodo, valore);
}

// The default is for a missing reply alone; a reply with an error still gives its own pesi.
std::vector<std::int64_t> pesaSistema(std::vector<std::int64_t> predefinito, double attesa) {
    const auto risposta = chiama(richiesta(MetodoAiutante::pesaSistema), attesa);
    return risposta ? risposta->pesi : predefinito;
}

ByteEMessaggio svuotaCacheDiSistema(std::int64_t indice, ByteEMessaggio predefinito, double attesa) {
    return byteEMessaggio(richiesta(MetodoAiutante::svuotaCacheDiSistema, indice), std::move(predefinito), attesa);
}

ByteEMessaggio cancellaRapporti(std::int64_t indice, const std::vector<std::string>& nomi, ByteEMessaggio predefinito,
                                double attesa) {
    return byteEMessaggio(richiesta(MetodoAiutante::cancellaRapporti, indice, nomi), std::move(predefinito), attesa);
}

ByteEMessaggio cancellaResiduiInstallazione(std::int64_t indice, ByteEMessaggio predefinito, double attesa) {
    return byteEMessaggio(richiesta(MetodoAiutante::cancellaResiduiInstallazione, indice), std::move(predefinito),
                          attesa);
}

// The path travels in the request's text field, with index 0 and no names as fillers; the calls
// that take a label or an identifier do the same.
ByteEMessaggio cestinaResto(const std::string& percorso, ByteEMessaggio predefinito, double attesa) {
    return byteEMessaggio(richiesta(MetodoAiutante::cestinaResto, 0, {}, percorso), std::move(predefinito), attesa);
}

ByteEMessaggio togliResto(const std::string& percorso, ByteEMessaggio predefinito, double attesa) {
    return byteEMessaggio(richiesta(MetodoAiutante::togliResto, 0, {}, percorso), std::move(predefinito), attesa);
}

std::optional<std::string> fermaServizio(const std::string& etichetta, std::optional<std::string> predefinito,
                                         double attesa) {
    return soloMessaggio(richiesta(MetodoAiutante::fermaServizio, 0, {}, etichetta), std::move(predefinito), attesa);
}

std::optional<std::string> dimenticaPacchetto(const std::string& identificativo,
                                              std::optional<std::string> predefinito, double attesa) {
    return soloMessaggio(richiesta(MetodoAiutante::dimenticaPacchetto, 0, {}, identificativo), std::move(predefinito),
                         attesa);
}

std::optional<std::string> leggiSistema(std::optional<std::string> predefinito, double attesa) {
    const auto risposta = chiama(richiesta(MetodoAiutante::leggiSistema), attesa);
    if (!risposta) return predefinito;
    return risposta->testo;
}

// Three outcomes: no reply gives the default, an error gives the reason with the size left at -1,
// and success gives the place and the size.
PostoEMessaggio rimettiDallaQuarantena(const std::string& identificativo, const std::string& posto,
                                       PostoEMessaggio predefinito, double attesa) {
    auto r = richiesta(MetodoAiutante::rimettiDallaQuarantena, 0, {}, identificativo);
    // Sent along as the expected value, beside the identifier in the text field.
    r.atteso = posto;
    const auto risposta = chiama(r, attesa);
    if (!risposta) return predefinito;
    if (risposta->errore) return {std::nullopt, risposta->errore};
    return {risposta->testo, std::nullopt, risposta->byte};
}

std::optional<std::string> svuotaCacheDNS(std::optional<std::string> predefinito, double attesa) {
    return soloMessaggio(richiesta(MetodoAiutante::svuotaCacheDNS), std::move(predefinito), attesa);
}

std::optional<std::string> rifaiIndiceSpotlight(std::optional<std::string> predefinito, double attesa) {
    return soloMessaggio(richiesta(MetodoAiutante::rifaiIndiceSpotlight), std::move(predefinito), attesa);
}

std::optional<std::string> spegniServizio(const std::string& etichetta, std::optional<std::string> predefinito,
                                          double attesa) {
    return soloMessaggio(richiesta(MetodoAiutante::spegniServizio, 0, {}, etichetta), std::move(predefinito), attesa);
}

std::optional<std::string> accendiServizio(const std::string& etichetta, std::optional<std::string> predefinito,
                                           double attesa) {
    return soloMessaggio(richiesta(MetodoAiutante::accendiServizio, 0, {}, etichetta), std::move(predefinito), attesa);
}

IdentificativoEMessaggio mettiInQuarantena(const std::string& percorso, const std::string& impronta,
                                           IdentificativoEMessaggio predefinito, double attesa) {
    auto r = richiesta(MetodoAiutante::mettiInQuarantena, 0, {}, percorso);
    r.atteso = impronta;
    const auto risposta = chiama(r, attesa);
    if (!risposta) return predefinito;
    // In this reply testo holds the digest. Without an identifier nothing is held, so digest and
    // size go back to "" and -1 whatever the reply carried.
    return {risposta->identificativo, risposta->errore, risposta->identificativo ? risposta->testo : std::string(),
            risposta->identificativo ? risposta->byte : -1};
}

AttesePassword attesePassword() {
    std::lock_guard g(bloccoAttese);
    AttesePassword a;
    a.quante = static_cast<int>(attese.size());
    // all_of is true on an empty range, hence the separate test. Two waits with true and false
    // give quante 2 and resta false.
    a.resta = !attese.empty() && std::all_of(attese.begin(), attese.end(), [](const auto& v) { return v.second.resta; });
    return a;
}

void annullaAttesePassword() {
    std::lock_guard g(bloccoAttese);
    // Shutting our side tells the helper, which cancels polkit's question; the
    // call goes on reading, so an answer root already gives is not lost.
    for (const auto& [numero, a] : attese) chiudiLatoScrittura(a.presa);
}

// Replaces the previous observer, and an empty function ends the notices. Waits already running
// are not announced here; attesePassword tells them.
void osservaAttesePassword(std::function<void()> osservatore) {
    std::lock_guard g(bloccoAttese);
    osservatoreAttese = std::move(osservatore);
}

bool assicuraAiutante() {
    bool nessunoChiede = false;
    return assicuraAiutanteConMotivo(nessunoChiede);
}

// The quick answers come first: true if the helper is already available, false for a copy that is
// not installed. Only then is the main thread involved, which must be free to run the work, since
// the wait has no time-out.
bool assicuraAiutanteConMotivo(bool& nessunoChiede) {
    fermaSeSulPrincipale("il controllo dell'aiutante");
    nessunoChiede = false;
    if (aiutanteDisponibile()) return true;
    if (!servizioAiutante().inInstallazione()) return false;
    // The answer and why, both read on the main thread where the approval lives.
    auto risposta = std::make_shared<UnaVolta<std::pair<bool, bool>>>(std::pair{false, false});
    // Both lambdas share ownership of the cell, so it exists for as long as either may still store
    // the answer.
    esecutorePrincipale().esegui([risposta] {
        AiutanteDiSistema::condiviso().assicura([risposta](bool approvato) {
            risposta->metti({approvato, !approvato && AiutanteDiSistema::condiviso().nessunoPuoChiedere()});
        });
    });
    const auto [approvato, nessuno] = risposta->aspetta();
    nessunoChiede = nessuno;
    return approvato;
}

}  // namespace ChiamaAiutante
}  // namespace velto
