/*
 * Takes one request to the helper, runs the method that answers it and returns that method's
 * reply. The work has two separate entry points: rifiutoPrima judges a request by its texts and
 * indices without looking at the disk, and rispondi carries it out. Since rispondi does not call
 * rifiutoPrima, a caller that wants the early refusal must ask for it first. Both switch over the
 * same MetodoAiutante values, so a new method needs a case in each. The methods share the context
 * held in c_, whose log sinks are reached through the three annota functions.
 */
#include "aiutante/Aiutante.h"

#include <pwd.h>
#include <unistd.h>

#include "aiutante/NomiAiutante.h"
#include "aiutante/TestiAiutante.h"
#include "piattaforma/GestoreServizi.h"
#include "piattaforma/ListeAiutante.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Testo.h"

namespace velto {

// An unknown user is no error to getpwuid_r: it returns 0 and leaves the result pointer null, so
// both are tested. An entry too big for the 16384 bytes comes back as an error, and so as nothing.
std::optional<UtenteChiamante> utenteDiSistema(uid_t utente) {
    passwd voce{};
    passwd* trovata = nullptr;
    std::vector<char> buffer(16384);
    if (getpwuid_r(utente, &voce, buffer.data(), buffer.size(), &trovata) != 0 || !trovata) return std::nullopt;
    if (!trovata->pw_dir || !*trovata->pw_dir) return std::nullopt;
    // The strings of the entry lie in buffer, which dies on return; casa is a std::string and
    // takes its own copy.
    return UtenteChiamante{trovata->pw_dir, trovata->pw_gid};
}

Aiutante::Aiutante(ContestoAiutante contesto) : c_(std::move(contesto)) {}

void Aiutante::annota(const std::string& messaggio) const {
    if (c_.registro) c_.registro(messaggio);
}

// The root is the one c_.file works under, so tools and files are looked for below the same place.
std::string Aiutante::strumento(std::string_view percorsoMac) const {
    Luoghi sottoLaRadice;
    sottoLaRadice.radice = c_.file.radice();
    return sottoLaRadice.diSistema(percorsoMac).string();
}

RispostaAiutante Aiutante::rispondi(const RichiestaAiutante& r) {
    using M = MetodoAiutante;
    try {
        switch (r.metodo) {
            case M::svuotaCacheDiSistema: return svuotaCacheDiSistema(r.indice);
            case M::cancellaRapporti: return cancellaRapporti(r.indice, r.nomi);
            case M::cancellaResiduiInstallazione: return cancellaResiduiInstallazione(r.indice);
            case M::spegniServizio: return spegniServizio(r.testo);
            case M::accendiServizio: return accendiServizio(r.testo);
            case M::mettiInQuarantena: return mettiInQuarantena(r.testo, r.atteso);
            case M::rimettiDallaQuarantena: return rimettiDallaQuarantena(r.testo, r.atteso);
            case M::leggiSistema: return leggiSistema();
            case M::versione: return versione();
            case M::svuotaCacheDNS: return svuotaCacheDNS();
            case M::rifaiIndiceSpotlight: return rifaiIndiceSpotlight();
            case M::pesaSistema: return pesaSistema();
            case M::togliResto: return togliResto(r.testo);
            case M::dimenticaPacchetto: return dimenticaPacchetto(r.testo);
            case M::fermaServizio: return fermaServizio(r.testo);
            case M::cestinaResto: return cestinaResto(r.testo);
        }
    } catch (const std::exception& e) {
        // Out of memory and the like: still one reply, and it says so.
        RispostaAiutante guasto;
        guasto.errore = std::string("errore interno dell'aiutante: ") + e.what();
        return guasto;
    }
    // Reached only when r.metodo holds a number that matches no case, since each case returns. The
    // switch has no default, which lets the compiler warn about an enumerator left out.
    RispostaAiutante ignoto;
    ignoto.errore = "metodo sconosciuto";
    return ignoto;
}

void Aiutante::annotaFatto(const std::string& messaggio) const {
    annota(messaggio);
    if (c_.azioni) c_.azioni(messaggio);
}

// The line goes to one history, not both: azioni gets it only when servizi is not set.
void Aiutante::annotaServizio(const std::string& unita, const std::string& messaggio) const {
    annota(messaggio);
    if (c_.servizi) c_.servizi(unita, messaggio);
    else if (c_.azioni) c_.azioni(messaggio);
}

namespace {

template <typename Lista>
bool nellaLista(const Lista& lista, std::int64_t indice) {
    // The sign is tested before the cast, so the unsigned comparison sees the index unchanged. In
    // a list of three, 0 to 2 pass, while -1 and 3 do not.
    return indice >= 0 && static_cast<std::uint64_t>(indice) < lista.size();
}

// What Velto sends as the digest of what the person chose: nothing, 64 hex
// digits, or a tree's digest ("albero:" and hex digits).
bool improntaDiForma(const std::string& impronta) {
    std::string_view cifre = impronta;
    // Only a wholly empty text counts as no digest: "albero:" with nothing after it skips the
    // empty case and fails on length. From 64 to 128 digits pass, with or without the prefix;
    // upper-case ones do not.
    if (cifre.starts_with("albero:")) cifre.remove_prefix(7);
    else if (cifre.empty()) return true;
    return cifre.size() >= 64 && cifre.size() <= 128 &&
           cifre.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// Nothing a request names by text is longer than a path the kernel takes.
bool lunghezzaAmmessa(const std::string& testo) { return testo.size() <= NomiAiutante::massimoByteOriginale; }

// Keeps the meaning of an empty optional, nothing to refuse, while turning a reason into a full
// reply.
std::optional<RispostaAiutante> senza(std::optional<std::string> motivo) {
    if (!motivo) return std::nullopt;
    return RispostaAiutante::conErrore(std::move(motivo));
}

}  // namespace

std::optional<RispostaAiutante> Aiutante::rifiutoPrima(const RichiestaAiutante& r) const {
    using M = MetodoAiutante;
    // Lengths come first, so no later check parses an oversized text or quotes it in its answer.
    if (!lunghezzaAmmessa(r.testo) || !lunghezzaAmmessa(r.atteso)) return RispostaAiutante::conErrore(std::string(richiestaTroppoLunga));
    switch (r.metodo) {
        case M::mettiInQuarantena:
            if (!improntaDiForma(r.atteso)) return RispostaAiutante::conErrore(std::string(improntaNonValida));
            return senza(formaQuarantena(r.testo));
        case M::rimettiDallaQuarantena:
            // The place the person was shown is a path like any other: a "."
            // or ".." is refused by its text, as the quarantine refuses it.
            if (!senzaPuntini(r.atteso))
                return RispostaAiutante::conErrore(
                    ErroreAiutante(ErroreAiutante::Tipo::percorsoNonValido, r.atteso).descrizione());
            // An empty identifier is let through because rimettiDallaQuarantena can then find the
            // entry by its place, r.atteso. The place must be inside the quarantine's folders
            // either way.
            if ((!r.testo.empty() && !identificativoQuarantenaValido(r.testo)) || !dentroLeRadiciDellaQuarantena(r.atteso))
                return RispostaAiutante::conErrore("scheda non valida: " +
                                                   nomeSenzaEquivoci(r.testo.empty() ? r.atteso : r.testo));
            return std::nullopt;
        case M::togliResto:
        case M::cestinaResto: return senza(formaResto(r.testo));
        case M::spegniServizio:
        case M::accendiServizio:
        case M::fermaServizio: {
            // Only fermaServizio may leave the suffix out: "foo" is judged as "foo.service", while
            // the other two methods are judged on the name as sent.
            const std::string unita =
                r.metodo != M::fermaServizio || r.testo.ends_with(".service") ? r.testo : r.testo + ".service";
            if (unitaDiForma(unita)) return std::nullopt;
            return RispostaAiutante::conErrore("servizio non permesso: " + nomeSenzaEquivoci(unita));
        }
        case M::svuotaCacheDiSistema:
            if (!nellaLista(ListeAiutante::cacheDiSistema, r.indice)) return RispostaAiutante::conErrore("cache sconosciuta");
            return std::nullopt;
        case M::cancellaRapporti:
            if (!nellaLista(ListeAiutante::cartelleRapporti, r.indice))
                return RispostaAiutante::conErrore("cartella sconosciuta");
            // One name that is too long refuses the whole request. The shape of each name is left
            // to cancellaRapporti, which skips a bad one and goes on with the rest.
            for (const auto& nome : r.nomi)
                if (!lunghezzaAmmessa(nome)) return RispostaAiutante::conErrore(std::string(richiestaTroppoLunga));
            return std::nullopt;
        // What has no meaning on this system is refused by its name alone, with
        // nobody asked and nothing looked at.
        case M::cancellaResiduiInstallazione: return RispostaAiutante::conErrore(std::string(senzaResiduiInstallazione));
        case M::rifaiIndiceSpotlight: return RispostaAiutante::conErrore(std::string(senzaIndiceDeiFile));
        case M::dimenticaPacchetto: return RispostaAiutante::conErrore(std::string(senzaRicevute));
        // These four use no argument of the request, so beyond the length check there is nothing
        // to judge.
        case M::svuotaCacheDNS:
        case M::leggiSistema:
        case M::versione:
        case M::pesaSistema: break;
    }
    return std::nullopt;
}

RispostaAiutante Aiutante::versione() {
    RispostaAiutante r;
    r.testo = std::string(NomiAiutante::versione);
    return r;
}

}  // namespace velto
