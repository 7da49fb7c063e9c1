#include "motore/Aggiornamenti/RichiestaHttps.h"

#include <curl/curl.h>

#include <mutex>

#include "piattaforma/Sostituibile.h"

namespace velto::Aggiornamenti {
namespace {

Sostituibile<const ReteAggiornamenti>& reti() {
    static auto* s = new Sostituibile<const ReteAggiornamenti>(
        []() -> std::shared_ptr<const ReteAggiornamenti> { return std::make_shared<ReteAggiornamenti>(); });
    return *s;
}

struct Corpo {
    std::string byte;
    std::size_t limite = 0;
    bool troppo = false;
};

size_t ricevi(char* dati, size_t misura, size_t quanti, void* utente) {
    auto* corpo = static_cast<Corpo*>(utente);
    const std::size_t n = misura * quanti;
    if (corpo->byte.size() + n > corpo->limite) {
        corpo->troppo = true;
        return 0;   // ends the transfer
    }
    corpo->byte.append(dati, n);
    return n;
}

bool soloHttps(const std::string& indirizzo) {
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> u(curl_url(), curl_url_cleanup);
    if (!u || curl_url_set(u.get(), CURLUPART_URL, indirizzo.c_str(), 0) != CURLUE_OK) return false;
    char* schema = nullptr;
    if (curl_url_get(u.get(), CURLUPART_SCHEME, &schema, 0) != CURLUE_OK || !schema) return false;
    const bool https = std::string(schema) == "https";
    curl_free(schema);
    return https;
}

}  // namespace

const ReteAggiornamenti& reteAggiornamenti() { return reti().attuale(); }
void impostaReteAggiornamenti(std::shared_ptr<const ReteAggiornamenti> nuova) { reti().imposta(std::move(nuova)); }

std::optional<RispostaHttps> richiediHttps(const std::string& indirizzo) {
    static std::once_flag una;
    std::call_once(una, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    if (!soloHttps(indirizzo)) return std::nullopt;
    const ReteAggiornamenti* rete = &reti().attuale();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> c(curl_easy_init(), curl_easy_cleanup);
    if (!c) return std::nullopt;
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> collegamenti(nullptr, curl_slist_free_all);
    for (const std::string& a : rete->collegaA) collegamenti.reset(curl_slist_append(collegamenti.release(), a.c_str()));

    Corpo corpo{{}, rete->massimoByte, false};
    CURL* h = c.get();
    curl_easy_setopt(h, CURLOPT_URL, indirizzo.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_USERAGENT, "Velto");
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, ricevi);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &corpo);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, rete->attesaRichiestaSecondi);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, rete->attesaRichiestaSecondi);
    curl_easy_setopt(h, CURLOPT_TIMEOUT, rete->attesaRisorsaSecondi);
    if (!rete->certificatiCA.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, rete->certificatiCA.c_str());
    if (collegamenti) {
        curl_easy_setopt(h, CURLOPT_CONNECT_TO, collegamenti.get());
        curl_easy_setopt(h, CURLOPT_NOPROXY, "*");
    }
    if (curl_easy_perform(h) != CURLE_OK || corpo.troppo) return std::nullopt;
    RispostaHttps risposta;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &risposta.stato);
    risposta.corpo = std::move(corpo.byte);
    return risposta;
}

}  // namespace velto::Aggiornamenti
