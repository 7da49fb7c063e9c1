/*
 * Fetches text and git trees over HTTPS for the rules updater, and turns whatever goes wrong into
 * an Errore whose words can be shown as they are. Callers ask for alberoGit, which builds the
 * address, passes it to scarica and has jsonDaRisposta parse the body; scarica can also be used
 * alone for raw files. Hosts, waits and certificates come from one shared Rete, read through
 * rete() at the start of each download and replaced as a whole by impostaRete.
 */
#include "motore/Antivirus/ScaricaGitHub.h"

#include "motore/Antivirus/LimitiAntivirus.h"
#include "motore/Antivirus/TestiRegole.h"
#include "piattaforma/ClienteHttps.h"
#include "piattaforma/Sostituibile.h"
#include "piattaforma/JsonLimitato.h"

namespace velto::RegoleAggiornate {
using Json = nlohmann::json;
using namespace limitiAntivirus;

// The qualified names are needed: inside an initializer the bare name would find the member
// itself, which would then be initialized from its own indeterminate value.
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

// There is no default branch, so a compiler that warns about switches can point out a new Errore
// value without words here. The empty string is left for nessuno, which scarica rules out before
// calling.
std::string testoDiErrore(const EsitoHttps& e) {
    using E = EsitoHttps::Errore;
    switch (e.errore) {
        case E::nessuno: break;
        case E::indirizzoNonPermesso: return erroreIndirizzoNonPermesso;
        case E::troppiRinvii: return erroreTroppiRinvii;
        case E::nessunaRisposta: return erroreNessunaRisposta;
        case E::hostNonTrovato: return erroreServerNonTrovato;
        case E::nonRaggiungibile: return erroreNonRaggiungibile;
        case E::connessioneSicura: return erroreConnessioneSicura;
        case E::troppoGrande: return erroreRispostaTroppoGrande;
        case E::avvio: return erroreCurlNonParte;
        case E::altro: return erroreDiRete(e.descrizione);
    }
    return {};
}

}  // namespace

const Rete& rete() { return reti().attuale(); }
void impostaRete(std::shared_ptr<const Rete> nuova) { reti().imposta(std::move(nuova)); }

// Every hop, the first address included, must be https and name one of the
// two hosts exactly.
std::string scarica(const std::string& indirizzo, std::size_t limiteByte) {
    const Rete& r = rete();
    OpzioniHttps opzioni;
    // The set is captured by copy, so the check owns its hosts and does not lean on the Rete it
    // came from.
    opzioni.permesso = [hosts = r.hostPermessi](const PartiIndirizzo& p) { return hosts.contains(p.host); };
    opzioni.massimoRinvii = massimoRinvii;
    opzioni.intestazioni = {"User-Agent: Velto", "Accept: application/vnd.github+json"};
    opzioni.massimoByte = limiteByte;
    opzioni.attesaRichiestaSecondi = r.attesaRichiestaSecondi;
    opzioni.attesaRisorsaSecondi = r.attesaRisorsaSecondi;
    opzioni.attesaTotaleSecondi = r.attesaScaricamentoSecondi;
    opzioni.certificatiCA = r.certificatiCA;
    opzioni.collegaA = r.collegaA;
    EsitoHttps esito = getHttps(indirizzo, opzioni);
    if (esito.errore != EsitoHttps::Errore::nessuno) throw Errore(testoDiErrore(esito));
    // Only a plain 200 counts: a 404, or even a 204, becomes an Errore naming the status, so an
    // error page is never returned as content.
    if (esito.stato != 200) throw Errore(erroreStatoHttp(esito.stato));
    return std::move(esito.corpo);
}

Json jsonDaRisposta(const std::string& corpo) {
    Json j = jsonLimitato(corpo);
    if (j.is_discarded()) throw Errore(erroreRispostaNonJson);
    return j;
}

std::vector<Json> alberoGit(const std::string& idAlbero, const std::string& baseApi) {
    const Json j = jsonDaRisposta(scarica(baseApi + "/git/trees/" + idAlbero, massimoByteRisposteApi));
    const auto albero = j.is_object() ? j.find("tree") : j.end();
    // The tree is taken whole or not at all: a missing "tree", one that is no array, or a single
    // entry that is no object throws, so callers never work on a partial list.
    if (albero == j.end() || !albero->is_array()) throw Errore(erroreAlberoStrano);
    std::vector<Json> voci;
    for (const Json& v : *albero) {
        if (!v.is_object()) throw Errore(erroreAlberoStrano);
        voci.push_back(v);
    }
    return voci;
}

}  // namespace velto::RegoleAggiornate
