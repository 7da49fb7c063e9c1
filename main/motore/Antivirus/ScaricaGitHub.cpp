#include "motore/Antivirus/ScaricaGitHub.h"

#include <curl/curl.h>

#include <chrono>
#include <mutex>

#include "motore/Antivirus/LimitiAntivirus.h"
#include "piattaforma/Sostituibile.h"
#include "piattaforma/JsonLimitato.h"

namespace velto::RegoleAggiornate {
using Json = nlohmann::json;
using namespace limitiAntivirus;

Rete::Rete()
    : attesaRichiestaSecondi(limitiAntivirus::attesaRichiestaSecondi),
      attesaRisorsaSecondi(limitiAntivirus::attesaRisorsaSecondi),
      attesaScaricamentoSecondi(limitiAntivirus::attesaScaricamentoSecondi) {}

namespace {

// Never destroyed: an update in the background may outlive the exit's destructors.
Sostituibile<const Rete>& reti() {
    static auto* s =
        new Sostituibile<const Rete>([]() -> std::shared_ptr<const Rete> { return std::make_shared<Rete>(); });
    return *s;
}

void avviaCurl() {
    static std::once_flag una;
    std::call_once(una, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

using Url = std::unique_ptr<CURLU, decltype(&curl_url_cleanup)>;
using Richiesta = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using Intestazioni = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

std::string parte(CURLU* u, CURLUPart quale) {
    char* t = nullptr;
    if (curl_url_get(u, quale, &t, 0) != CURLUE_OK || !t) return {};
    std::string s(t);
    curl_free(t);
    return s;
}

// The address must parse, be https and name one of the two hosts, exactly.
// The same parse is handed to the request, so what was checked is what is fetched.
Url indirizzoPermesso(const std::string& indirizzo) {
    Url u(curl_url(), curl_url_cleanup);
    if (!u || curl_url_set(u.get(), CURLUPART_URL, indirizzo.c_str(), 0) != CURLUE_OK)
        throw Errore("indirizzo non permesso");
    const std::string host = parte(u.get(), CURLUPART_HOST);
    if (parte(u.get(), CURLUPART_SCHEME) != "https" || host.empty() || !rete().hostPermessi.count(host))
        throw Errore("indirizzo non permesso");
    return u;
}

struct Corpo {
    std::string byte;
    std::size_t limite = 0;
    bool troppo = false;
};

// Stops the transfer the moment the body would pass the limit.
size_t riceviCorpo(char* dati, size_t misura, size_t quanti, void* utente) {
    auto* corpo = static_cast<Corpo*>(utente);
    const std::size_t n = misura * quanti;
    if (corpo->byte.size() + n > corpo->limite) {
        corpo->troppo = true;
        return 0;
    }
    corpo->byte.append(dati, n);
    return n;
}

std::string erroreDiTrasporto(CURLcode c) {
    switch (c) {
        case CURLE_OPERATION_TIMEDOUT: return "nessuna risposta";
        case CURLE_COULDNT_RESOLVE_HOST: return "server di GitHub non trovato";
        case CURLE_COULDNT_CONNECT: return "GitHub non raggiungibile";
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CONNECT_ERROR: return "connessione sicura non riuscita";
        default: return std::string("errore di rete (") + curl_easy_strerror(c) + ")";
    }
}

struct Risposta {
    long stato = 0;
    std::string rinvio;
    std::string corpo;
};

Risposta unaRichiesta(CURLU* url, std::size_t limite, std::chrono::steady_clock::time_point scadenza) {
    const Rete& r = rete();
    Richiesta c(curl_easy_init(), curl_easy_cleanup);
    if (!c) throw Errore("errore di rete (libcurl non parte)");
    Intestazioni intestazioni(nullptr, curl_slist_free_all);
    for (const char* h : {"User-Agent: Velto", "Accept: application/vnd.github+json"})
        intestazioni.reset(curl_slist_append(intestazioni.release(), h));
    Intestazioni collegamenti(nullptr, curl_slist_free_all);
    for (const std::string& a : r.collegaA) collegamenti.reset(curl_slist_append(collegamenti.release(), a.c_str()));

    const auto resto = std::chrono::duration_cast<std::chrono::milliseconds>(scadenza - std::chrono::steady_clock::now());
    if (resto.count() <= 0) throw Errore("nessuna risposta");
    const long risorsaMs = std::min<long>(r.attesaRisorsaSecondi * 1000, static_cast<long>(resto.count()));

    Corpo corpo{{}, limite, false};
    CURL* h = c.get();
    curl_easy_setopt(h, CURLOPT_CURLU, url);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, intestazioni.get());
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, riceviCorpo);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &corpo);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, r.attesaRichiestaSecondi);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, r.attesaRichiestaSecondi);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, risorsaMs);
    if (!r.certificatiCA.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, r.certificatiCA.c_str());
    if (collegamenti) {
        curl_easy_setopt(h, CURLOPT_CONNECT_TO, collegamenti.get());
        curl_easy_setopt(h, CURLOPT_NOPROXY, "*");
    }
    const CURLcode esito = curl_easy_perform(h);
    if (corpo.troppo) throw Errore("risposta troppo grande");
    if (esito != CURLE_OK) throw Errore(erroreDiTrasporto(esito));
    Risposta risposta;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &risposta.stato);
    char* rinvio = nullptr;
    if (curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &rinvio) == CURLE_OK && rinvio) risposta.rinvio = rinvio;
    risposta.corpo = std::move(corpo.byte);
    return risposta;
}

}  // namespace

const Rete& rete() { return reti().attuale(); }
void impostaRete(std::shared_ptr<const Rete> nuova) { reti().imposta(std::move(nuova)); }

std::string scarica(const std::string& indirizzo, std::size_t limiteByte) {
    avviaCurl();
    const auto scadenza = std::chrono::steady_clock::now() + std::chrono::seconds(rete().attesaScaricamentoSecondi);
    Url url = indirizzoPermesso(indirizzo);
    for (int salto = 0;; ++salto) {
        Risposta r = unaRichiesta(url.get(), limiteByte, scadenza);
        const bool rinvio = r.stato >= 300 && r.stato < 400 && !r.rinvio.empty();
        if (!rinvio) {
            if (r.stato != 200) throw Errore("GitHub ha risposto " + std::to_string(r.stato));
            return std::move(r.corpo);
        }
        // Every hop is checked as the first address was.
        if (salto >= massimoRinvii) throw Errore("troppi rinvii");
        url = indirizzoPermesso(r.rinvio);
    }
}

Json jsonDaRisposta(const std::string& corpo) {
    Json j = jsonLimitato(corpo);
    if (j.is_discarded()) throw Errore("risposta di GitHub non in JSON");
    return j;
}

std::vector<Json> alberoGit(const std::string& idAlbero, const std::string& baseApi) {
    const Json j = jsonDaRisposta(scarica(baseApi + "/git/trees/" + idAlbero, massimoByteRisposteApi));
    const auto albero = j.is_object() ? j.find("tree") : j.end();
    if (albero == j.end() || !albero->is_array()) throw Errore("albero di GitHub strano");
    std::vector<Json> voci;
    for (const Json& v : *albero) {
        if (!v.is_object()) throw Errore("albero di GitHub strano");
        voci.push_back(v);
    }
    return voci;
}

}  // namespace velto::RegoleAggiornate
