// The HTTPS client over libcurl, built as the network module.
#include "piattaforma/linux/rete/ModuloRete.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>

namespace velto {
namespace {

using Url = std::unique_ptr<CURLU, decltype(&curl_url_cleanup)>;
using Richiesta = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using Elenco = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;
using Errore = EsitoHttps::Errore;

// Global initialisation must not run twice at once, so threads making their first request together
// wait here for one call.
void avviaCurl() {
    static std::once_flag una;
    std::call_once(una, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// curl allocates the text, which is copied and then released with curl_free. A part the address
// lacks comes back as an empty string.
std::string parte(CURLU* u, CURLUPart quale) {
    char* t = nullptr;
    if (curl_url_get(u, quale, &t, 0) != CURLUE_OK || !t) return {};
    std::string s(t);
    curl_free(t);
    return s;
}

Url analizza(const std::string& indirizzo) {
    Url u(curl_url(), curl_url_cleanup);
    // With no flags set curl guesses no scheme, so "example.com/a" fails to parse and gives null.
    if (u && curl_url_set(u.get(), CURLUPART_URL, indirizzo.c_str(), 0) == CURLUE_OK) return u;
    return Url(nullptr, curl_url_cleanup);
}

// The same parse is handed to the request, so what was checked is what is fetched.
Url permesso(const std::string& indirizzo, const OpzioniHttps& opzioni) {
    Url u = analizza(indirizzo);
    if (!u) return u;
    const PartiIndirizzo parti{parte(u.get(), CURLUPART_SCHEME), parte(u.get(), CURLUPART_HOST)};
    // Runs for the first address and again for every redirect. The caller's own check, when given,
    // can only narrow what https already admits.
    if (parti.schema != "https" || (opzioni.permesso && !opzioni.permesso(parti))) u.reset();
    return u;
}

Elenco elenco(const std::vector<std::string>& righe) {
    Elenco e(nullptr, curl_slist_free_all);
    // The append returns the head of the list, which changes from null to the first node, so
    // ownership is let go and taken back on each turn. No lines leave a null list.
    for (const std::string& r : righe) e.reset(curl_slist_append(e.release(), r.c_str()));
    return e;
}

struct Corpo {
    std::string byte;
    std::size_t limite = 0;
    bool troppo = false;
};

// Stops the transfer the moment the body would pass the limit.
size_t ricevi(char* dati, size_t misura, size_t quanti, void* utente) {
    auto* corpo = static_cast<Corpo*>(utente);
    const std::size_t n = misura * quanti;
    // With a limit of 10 and 8 bytes held, a chunk of 2 is taken and one of 3 is refused whole.
    // Returning fewer bytes than were offered makes curl abort, and `troppo` records why.
    if (corpo->byte.size() + n > corpo->limite) {
        corpo->troppo = true;
        return 0;
    }
    corpo->byte.append(dati, n);
    return n;
}

Errore erroreDiTrasporto(CURLcode c) {
    switch (c) {
        case CURLE_OPERATION_TIMEDOUT: return Errore::nessunaRisposta;
        case CURLE_COULDNT_RESOLVE_HOST: return Errore::hostNonTrovato;
        case CURLE_COULDNT_CONNECT: return Errore::nonRaggiungibile;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CONNECT_ERROR: return Errore::connessioneSicura;
        default: return Errore::altro;
    }
}

EsitoHttps fallita(Errore e, std::string descrizione = {}) {
    EsitoHttps r;
    r.errore = e;
    r.descrizione = std::move(descrizione);
    return r;
}

// One hop, redirects not followed; `rinvio` receives the Location of a redirect.
EsitoHttps unSalto(CURLU* url, const OpzioniHttps& o, long risorsaMs, std::string& rinvio) {
    Richiesta c(curl_easy_init(), curl_easy_cleanup);
    if (!c) return fallita(Errore::avvio);
    // curl keeps only pointers to these lists and to `corpo`, so they must live until the transfer
    // is over.
    const Elenco intestazioni = elenco(o.intestazioni);
    const Elenco collegamenti = elenco(o.collegaA);
    Corpo corpo{{}, o.massimoByte, false};
    CURL* h = c.get();
    curl_easy_setopt(h, CURLOPT_CURLU, url);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps curl from using signals for its timeouts, which would be unsafe with several threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, intestazioni.get());
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, ricevi);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &corpo);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, o.attesaRichiestaSecondi);
    // Less than one byte a second for the whole waiting time ends a stalled transfer. It surfaces
    // as a timeout, like the other two limits, and becomes nessunaRisposta.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, o.attesaRichiestaSecondi);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, risorsaMs);
    if (!o.certificatiCA.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, o.certificatiCA.c_str());
    // Only the connection goes elsewhere: the address, and with it the host name checked in the
    // certificate, stays the same. Proxies are switched off so that none set in the environment
    // takes the connection instead.
    if (collegamenti) {
        curl_easy_setopt(h, CURLOPT_CONNECT_TO, collegamenti.get());
        curl_easy_setopt(h, CURLOPT_NOPROXY, "*");
    }
    const CURLcode esito = curl_easy_perform(h);
    // Looked at before the curl code, since the abort by ricevi also arrives as a transport error
    // and would be reported as altro.
    if (corpo.troppo) return fallita(Errore::troppoGrande);
    if (esito != CURLE_OK) return fallita(erroreDiTrasporto(esito), curl_easy_strerror(esito));
    EsitoHttps r;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &r.stato);
    char* dove = nullptr;
    // curl gives the target already made absolute against the current address. The text belongs to
    // the handle, so it is copied before the handle goes.
    if (curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &dove) == CURLE_OK && dove) rinvio = dove;
    r.corpo = std::move(corpo.byte);
    return r;
}

// Only splits the address: neither the https rule nor the caller's check is applied here.
std::optional<PartiIndirizzo> partiDellIndirizzo(const std::string& indirizzo) {
    const Url u = analizza(indirizzo);
    if (!u) return std::nullopt;
    return PartiIndirizzo{parte(u.get(), CURLUPART_SCHEME), parte(u.get(), CURLUPART_HOST)};
}

EsitoHttps richiesta(const std::string& indirizzo, const OpzioniHttps& opzioni) {
    avviaCurl();
    // One deadline covers the whole chain, so redirects can't stretch the total time.
    const auto scadenza = std::chrono::steady_clock::now() + std::chrono::seconds(opzioni.attesaTotaleSecondi);
    Url url = permesso(indirizzo, opzioni);
    if (!url) return fallita(Errore::indirizzoNonPermesso);
    for (int salto = 0;; ++salto) {
        const auto resto =
            std::chrono::duration_cast<std::chrono::milliseconds>(scadenza - std::chrono::steady_clock::now());
        if (resto.count() <= 0) return fallita(Errore::nessunaRisposta);
        // A hop gets the smaller of its own limit and what remains: with 60 seconds per hop and 90
        // in all, a second hop starting after 50 gets 40000 ms.
        const long risorsaMs = std::min<long>(opzioni.attesaRisorsaSecondi * 1000, static_cast<long>(resto.count()));
        std::string rinvio;
        EsitoHttps r = unSalto(url.get(), opzioni, risorsaMs, rinvio);
        // A 3xx answer without a target, such as 304, is returned to the caller as it is.
        const bool rinviata = r.errore == Errore::nessuno && r.stato >= 300 && r.stato < 400 && !rinvio.empty();
        if (!rinviata) return r;
        // With massimoRinvii at 3, up to four requests are made and a redirect from the fourth
        // fails; at 0 the first redirect already does.
        if (salto >= opzioni.massimoRinvii) return fallita(Errore::troppiRinvii);
        url = permesso(rinvio, opzioni);
        if (!url) return fallita(Errore::indirizzoNonPermesso);
    }
}

}  // namespace
}  // namespace velto

extern "C" __attribute__((visibility("default"))) const velto::FunzioniRete* velto_funzioni_rete() {
    static const velto::FunzioniRete funzioni{velto::richiesta, velto::partiDellIndirizzo};
    return &funzioni;
}
