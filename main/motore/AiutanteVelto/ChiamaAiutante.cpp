#include "motore/AiutanteVelto/ChiamaAiutante.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>
#include <memory>
#include <mutex>

#include "motore/AiutanteVelto/AiutanteDiSistema.h"
#include "motore/AiutanteVelto/ServizioAiutante.h"
#include "motore/Sistema/EsecutorePrincipale.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/TramaAiutante.h"

namespace velto {
namespace {

using Tempo = std::chrono::steady_clock;

std::mutex bloccoConnessione;
std::list<ConnessioneAiutante> connessioniTenute;
std::atomic<const ConnessioneAiutante*> connessioneAttuale{nullptr};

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

class Presa {
public:
    Presa() : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) {}
    ~Presa() {
        if (fd_ >= 0) ::close(fd_);
    }
    Presa(const Presa&) = delete;
    Presa& operator=(const Presa&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

std::chrono::milliseconds restante(Tempo::time_point scadenza) {
    const auto r = std::chrono::duration_cast<std::chrono::milliseconds>(scadenza - Tempo::now());
    return r.count() > 0 ? r : std::chrono::milliseconds(0);
}

// The socket file must be a socket owned by the expected owner, and so must be
// the process that listens on it (the kernel's word, checked after connecting,
// so a file swapped in between cannot fool the client).
bool presaFidataPrima(const std::filesystem::path& percorso, uid_t proprietario) {
    struct stat st{};
    return ::lstat(percorso.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == proprietario;
}

bool pariFidato(int fd, uid_t proprietario) {
    struct ucred cred{};
    socklen_t lunghezza = sizeof cred;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &lunghezza) == 0 && cred.uid == proprietario;
}

bool collega(int fd, const std::filesystem::path& percorso, Tempo::time_point scadenza) {
    sockaddr_un indirizzo{};
    indirizzo.sun_family = AF_UNIX;
    const std::string p = percorso.string();
    if (p.empty() || p.size() >= sizeof indirizzo.sun_path) return false;
    std::memcpy(indirizzo.sun_path, p.c_str(), p.size() + 1);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&indirizzo), sizeof indirizzo) == 0) return true;
    if (errno != EINPROGRESS && errno != EAGAIN && errno != EINTR) return false;
    for (;;) {
        pollfd pfd{fd, POLLOUT, 0};
        const int pronti = ::poll(&pfd, 1, static_cast<int>(restante(scadenza).count()));
        if (pronti < 0 && errno == EINTR) continue;
        if (pronti <= 0) return false;
        int errore = 0;
        socklen_t l = sizeof errore;
        return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &errore, &l) == 0 && errore == 0;
    }
}

std::chrono::milliseconds inMillisecondi(double secondi) {
    if (!std::isfinite(secondi) || secondi <= 0) return std::chrono::milliseconds(0);
    constexpr double massimo = 7.0 * 24 * 3600;   // a week: no caller means longer
    return std::chrono::milliseconds(static_cast<std::int64_t>(std::min(secondi, massimo) * 1000.0));
}

RichiestaAiutante richiesta(MetodoAiutante m, std::int64_t indice = 0, std::vector<std::string> nomi = {},
                            std::string testo = {}) {
    return RichiestaAiutante{m, indice, std::move(nomi), std::move(testo)};
}

ByteEMessaggio byteEMessaggio(const RichiestaAiutante& r, ByteEMessaggio predefinito, double attesa) {
    const auto risposta = ChiamaAiutante::chiama(r, attesa);
    if (!risposta) return predefinito;
    return {risposta->byte, risposta->errore};
}

std::optional<std::string> soloMessaggio(const RichiestaAiutante& r, std::optional<std::string> predefinito,
                                         double attesa) {
    const auto risposta = ChiamaAiutante::chiama(r, attesa);
    if (!risposta) return predefinito;
    return risposta->errore;
}

}  // namespace

ConnessioneAiutante connessioneDiSistema() { return {luoghi().socketAiutante(), 0, aiutanteDisponibile}; }

void impostaConnessioneAiutante(std::optional<ConnessioneAiutante> c) {
    std::lock_guard g(bloccoConnessione);
    connessioneAttuale.store(c ? &connessioniTenute.emplace_back(std::move(*c)) : nullptr, std::memory_order_release);
}

namespace ChiamaAiutante {

std::optional<RispostaAiutante> chiama(const RichiestaAiutante& r, double attesaSecondi) {
    fermaSeSulPrincipale("l'aiutante");
    const ConnessioneAiutante c = connessione();
    if (!c.disponibile || !c.disponibile()) return std::nullopt;
    const auto scadenza = Tempo::now() + inMillisecondi(attesaSecondi);
    if (!presaFidataPrima(c.presa, c.proprietario)) return std::nullopt;
    Presa presa;
    if (presa.get() < 0 || !collega(presa.get(), c.presa, scadenza)) return std::nullopt;
    if (!pariFidato(presa.get(), c.proprietario)) return std::nullopt;
    if (!scriviTrama(presa.get(), richiestaInJson(r), restante(scadenza))) return std::nullopt;
    // Only the first frame counts; whatever follows is never read.
    const LetturaTrama lettura = leggiTrama(presa.get(), restante(scadenza));
    if (lettura.esito != EsitoLettura::letta) return std::nullopt;
    nlohmann::json valore = lettura.valore;
    // A reading of the system without any text is still an answer: the empty text.
    if (r.metodo == MetodoAiutante::leggiSistema && valore.is_object() && !valore.contains("testo"))
        valore["testo"] = "";
    if (r.metodo == MetodoAiutante::pesaSistema && valore.is_object() && !valore.contains("pesi"))
        valore["pesi"] = nlohmann::json::array();
    return rispostaDaJson(r.metodo, valore);
}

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

std::optional<std::string> rimettiDallaQuarantena(const std::string& identificativo,
                                                  std::optional<std::string> predefinito, double attesa) {
    return soloMessaggio(richiesta(MetodoAiutante::rimettiDallaQuarantena, 0, {}, identificativo),
                         std::move(predefinito), attesa);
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

IdentificativoEMessaggio mettiInQuarantena(const std::string& percorso, IdentificativoEMessaggio predefinito,
                                           double attesa) {
    const auto risposta = chiama(richiesta(MetodoAiutante::mettiInQuarantena, 0, {}, percorso), attesa);
    if (!risposta) return predefinito;
    return {risposta->identificativo, risposta->errore};
}

bool assicuraAiutante() {
    fermaSeSulPrincipale("il controllo dell'aiutante");
    if (aiutanteDisponibile()) return true;
    if (!servizioAiutante().inInstallazione()) return false;
    auto risposta = std::make_shared<UnaVolta<bool>>(false);
    esecutorePrincipale().esegui([risposta] {
        AiutanteDiSistema::condiviso().assicura([risposta](bool approvato) { risposta->metti(approvato); });
    });
    return risposta->aspetta();
}

}  // namespace ChiamaAiutante
}  // namespace velto
