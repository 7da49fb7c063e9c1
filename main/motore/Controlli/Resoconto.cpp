/*
 * Writes the report that closes the check: a figure, a unit and sentences for space, performance
 * and security, plus titles and notes. Space items pass through raggruppaPerGruppo and pesaGruppi
 * into gruppiPerPeso, whose heaviest groups sommarioSpazio names. The title without a full scan
 * and the note on threats both rely on scansioneIncompiuta, so they judge an unfinished scan
 * alike. The functions here keep no state and work on their arguments; the firewall wording also
 * asks the helper service what applies to this user.
 */
#include "motore/Controlli/Resoconto.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "motore/AiutanteVelto/ServizioAiutante.h"
#include "motore/Controlli/TestiControllo.h"
#include "motore/Controlli/TestiGenerale.h"
#include "motore/Controlli/VistaSpazio.h"
#include "motore/Formato/ElencaConE.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/Puntini/TestiKit.h"
#include "motore/Sistema/Utilita.h"
#include "piattaforma/Testo.h"

namespace velto {

namespace {

// The first character in lower case, the rest as it is ("Cache delle app" → "cache delle app").
std::string primaMinuscola(const std::string& testo) {
    // Must come first: U8_NEXT reads at least one byte.
    if (testo.empty()) return testo;
    std::int32_t fine = 0;
    UChar32 c = 0;
    U8_NEXT(reinterpret_cast<const std::uint8_t*>(testo.data()), fine, static_cast<std::int32_t>(testo.size()), c);
    if (c < 0) return testo;   // not UTF-8: left as it came
    const UChar32 minuscola = u_tolower(c);
    // The lower-case form may take a different number of bytes, so it is encoded apart and joined
    // to the text after `fine`, the end of the first character. "È" is thus replaced as a whole,
    // not byte by byte.
    char buf[U8_MAX_LENGTH];
    std::int32_t n = 0;
    UBool errore = false;
    U8_APPEND(reinterpret_cast<std::uint8_t*>(buf), n, U8_MAX_LENGTH, minuscola, errore);
    if (errore) return testo;
    return std::string(buf, static_cast<std::size_t>(n)) + testo.substr(static_cast<std::size_t>(fine));
}

std::string unisci(const std::vector<std::string>& parti, const std::string& tra) {
    std::string r;
    for (const auto& p : parti) r += (r.empty() ? "" : tra) + p;
    return r;
}

}  // namespace

GruppiVoci raggruppaPerGruppo(const std::vector<VoceSpazio>& voci) {
    GruppiVoci gruppi;
    // Maps a group's name to its index in `gruppi`. An index stays good when the vector grows and
    // moves its elements, where a pointer would not; groups come out in the order first met.
    std::map<std::string, std::size_t> posto;
    for (const VoceSpazio& v : voci) {
        auto [it, nuovo] = posto.try_emplace(v.gruppo, gruppi.size());
        if (nuovo) gruppi.emplace_back(v.gruppo, std::vector<VoceSpazio>{});
        gruppi[it->second].second.push_back(v);
    }
    return gruppi;
}

std::vector<GruppoPesato> pesaGruppi(const GruppiVoci& gruppi) {
    std::vector<GruppoPesato> r;
    r.reserve(gruppi.size());
    for (const auto& [nome, voci] : gruppi) r.push_back({nome, voci, sommaByteVoci(voci)});
    return r;
}

// `sommaSemplice` changes the order and nothing else: the groups are then ranked by the plain sum
// of their items, while `byte` keeps the figure from sommaByteVoci. A caller showing `byte` may
// therefore see figures that do not descend.
std::vector<GruppoPesato> gruppiPerPeso(const std::vector<VoceSpazio>& voci, bool sommaSemplice) {
    std::vector<GruppoPesato> g = pesaGruppi(raggruppaPerGruppo(voci));
    std::vector<std::pair<std::int64_t, std::size_t>> pesi;
    for (std::size_t i = 0; i < g.size(); ++i) {
        std::int64_t peso = g[i].byte;
        if (sommaSemplice) {
            peso = 0;
            for (const VoceSpazio& v : g[i].voci) peso = sommaSatura(peso, v.byte);
        }
        pesi.emplace_back(peso, i);
    }
    // Light pairs of weight and index are sorted instead of the groups with their items; groups of
    // equal weight stay in the order first met.
    std::stable_sort(pesi.begin(), pesi.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<GruppoPesato> r;
    // Each index occurs once in `pesi`, so no group is read again after it was moved out.
    for (const auto& [peso, i] : pesi) r.push_back(std::move(g[i]));
    return r;
}

std::string fraseDoveVannoLeRighe(const std::vector<GruppoPesato>& gruppi) {
    std::vector<std::string> perSempre, cestino, misti;
    for (const GruppoPesato& g : gruppi) {
        // A group is placed by where its items go: both destinations make it mixed, and one with
        // neither is left out of the sentence.
        bool via = false, nelCestino = false;
        for (const VoceSpazio& v : g.voci) {
            const DestinoPasso d = destinoDi(v);
            via = via || d == DestinoPasso::perSempre;
            nelCestino = nelCestino || d == DestinoPasso::cestino;
        }
        const std::string nome = "«" + g.nome + "»";
        if (via && nelCestino) misti.push_back(nome);
        else if (via) perSempre.push_back(nome);
        else if (nelCestino) cestino.push_back(nome);
    }
    std::vector<std::string> parti;
    const auto parte = [&](const std::vector<std::string>& nomi, const char* uno, const char* piu) {
        if (!nomi.empty()) parti.push_back(elencaConE(nomi) + (nomi.size() == 1 ? uno : piu));
    };
    parte(perSempre, righeSiCancellaPerSempre, righeSiCancellanoPerSempre);
    parte(cestino, righeVaNelCestino, righeVannoNelCestino);
    parte(misti, righeInParteNelCestino, righeInParteNelCestinoPiu);
    // No named group gives an empty text, not a lone full stop. Otherwise the parts follow a fixed
    // order: deleted for good, to the trash, mixed.
    return parti.empty() ? std::string() : unisci(parti, "; ") + ".";
}

SommarioRiga sommarioSpazio(const std::vector<VoceSpazio>& scelte) {
    // Covers both an empty choice and chosen items that weigh nothing: either way the sum is not
    // above zero and the summary says there is nothing to remove.
    const std::int64_t b = sommaByteVoci(scelte);
    SommarioRiga r;
    // Zero as every size is written, «Zero KB», the figure and its unit apart.
    if (b <= 0) {
        std::tie(r.numero, r.unita) = separaNumeroEUnita(testoByte(0));
        r.frasi = {nienteDaTogliereSenzaChiederti};
        return r;
    }
    std::tie(r.numero, r.unita) = separaNumeroEUnita(testoByte(b));
    std::vector<std::string> nomi;
    // Ranked by the same kind of sum as the figure above, so the groups named are the ones that
    // weigh most in it. At most three are named.
    for (const GruppoPesato& g : gruppiPerPeso(scelte, false)) {
        if (nomi.size() == 3) break;
        nomi.push_back(primaMinuscola(g.nome));
    }
    r.frasi.push_back(diSpazzaturaSicura + unisci(nomi, ", ") + ".");
    const SommeAzioni somme = sommePerAzione(scelte);
    const bool conCestino = std::any_of(scelte.begin(), scelte.end(), svuotaIlCestino);
    r.frasi.push_back(fraseDoveVanno(somme.perSempre, somme.cestino, conCestino));
    r.evidenzia = true;
    return r;
}

SommarioRiga sommarioPrestazioni(const std::vector<Proposta>& scelte, const std::vector<VoceApp>& app) {
    if (scelte.empty()) return {"nessuna", "app", {nienteDaAlleggerire}, false};   // zero said in words
    std::vector<Proposta> riposo, chiudi;
    // Whatever is not of type `riposo` is treated as an app to close.
    for (const Proposta& p : scelte) (p.tipo == Proposta::Tipo::riposo ? riposo : chiudi).push_back(p);
    SommarioRiga r{std::to_string(scelte.size()), "app", {}, true};
    if (!riposo.empty()) {
        // The proposal holds its processor share as text, so the number is taken again from the
        // app rows by path. Rows that share a path are added together, and the set keeps a path
        // proposed twice from counting double.
        std::set<std::string> percorsi;
        for (const Proposta& p : riposo)
            if (p.percorso) percorsi.insert(*p.percorso);
        double cpu = 0;
        for (const VoceApp& a : app)
            if (a.percorso && percorsi.contains(*a.percorso) && std::isfinite(a.cpu)) cpu += a.cpu;
        // Under half a percent the figure is left out of the sentence altogether, parentheses
        // included.
        const std::string processore = cpu >= 0.5 ? " (" + testoPercentuale(cpu) + diProcessoreTraParentesi : "";
        if (riposo.size() > 1) {
            std::vector<std::string> nomi;
            for (const Proposta& p : riposo) nomi.push_back(p.nome);
            r.frasi.push_back(elencaNomi(nomi) + lavoranoInSottofondo + processore + leMettoARiposo);
        } else {
            r.frasi.push_back(nomeSenzaEquivoci(riposo[0].nome) + lavoraInSottofondo + processore + laMettoARiposo);
        }
    }
    if (!chiudi.empty()) {
        std::uint64_t memoria = 0;
        for (const Proposta& p : chiudi) memoria = sommaSatura(memoria, p.memoria);
        const std::string m = testoByteSenzaSegno(memoria, StileByte::memoria);
        if (chiudi.size() > 1)
            r.frasi.push_back(std::to_string(chiudi.size()) + appAperteSenzaFinestre + m + leChiudo);
        else
            r.frasi.push_back(nomeSenzaEquivoci(chiudi[0].nome) + apertaSenzaFinestre + m + laChiudo);
    }
    return r;
}

SommarioRiga sommarioSicurezza(const std::optional<PropostaAntivirus>& proposta,
                               const std::optional<EsitoScansioneControllo>& esito,
                               const std::vector<RigaRisultato>& righe) {
    // The order sets the priority: a proposal to act on comes first, then threats found, and the
    // state of the protections is told when there is neither.
    if (proposta) return {proposta->numero, proposta->unita, {proposta->testo}, true};
    if (esito && esito->trovati >= 1) {
        const bool uno = esito->trovati == 1;
        return {std::to_string(esito->trovati), uno ? "minaccia" : "minacce",
                {uno ? minacciaDaGuardare : minacceDaGuardare},
                true};
    }
    std::vector<LivelloRiga> livelli;
    for (const RigaRisultato& r : righe) livelli.push_back(r.livello);
    // The first case that fits wins: a scan that was stopped and also lacked some rules is told as
    // stopped. Without a result the sentence speaks of the protections alone.
    std::string frase = !esito ? protezioniControllate
                        : esito->fermata ? scansioneFermataAMeta
                        : esito->senzaTutteLeRegole ? scansioneSenzaTutteLeRegole
                        : esito->nonLetti > 0 ? scansioneNonTuttiLetti
                                         : nessunFilePericoloso;
    // Compared with `bene`, so a firewall row at level `info` counts here just like one at
    // `attenzione`.
    const bool firewallSpento = std::any_of(righe.begin(), righe.end(), [](const RigaRisultato& r) {
        return r.tipo == RigaRisultato::Tipo::firewall && r.livello != LivelloRiga::bene;
    });
    // Switching the firewall on is an administrator's: anyone else is told who can.
    if (firewallSpento)
        frase += servizioAiutante().perQuestoUtente() ? fraseFirewallSpento : fraseFirewallSpentoSenzaAmministratore;
    return {testoProtezioni(contaProtezioni(livelli)), "protezioni", {frase}, false};
}

// Looks at the row's type, not its level: a protection at `attenzione` does not count unless its
// type is `daGuardare`.
bool restaDaGuardare(const std::optional<EsitoScansioneControllo>& esito, const std::vector<RigaRisultato>& righe) {
    if (esito && esito->trovati >= 1) return true;
    return std::any_of(righe.begin(), righe.end(),
                       [](const RigaRisultato& r) { return r.tipo == RigaRisultato::Tipo::daGuardare; });
}

// Something chosen takes precedence over something to look at. An empty name is treated like an
// absent one, so the title does not end in a stray comma.
std::string titoloResoconto(bool qualcosaScelto, bool daGuardare, const std::optional<std::string>& nome) {
    std::string t = qualcosaScelto ? eccoCosaPossoFare : daGuardare ? qualcosaDaGuardare : giaVelto;
    if (nome && !nome->empty()) t += ", " + *nome;
    return t + ".";
}

// Absent whenever this title does not apply: something was chosen, threats were found, or the scan
// was complete or not part of the check.
std::optional<std::string> titoloResocontoSenzaScansione(bool qualcosaScelto, bool conAntivirus,
                                                         const std::optional<EsitoScansioneControllo>& esito,
                                                         const std::optional<std::string>& nome) {
    if (qualcosaScelto || (esito && esito->trovati > 0)) return std::nullopt;
    auto t = scansioneIncompiuta(conAntivirus, esito);
    if (!t) return std::nullopt;
    if (nome && !nome->empty()) *t += ", " + *nome;
    return *t + ".";
}

// With the antivirus part of the check, a missing result means that it did not start. The text
// comes back without a full stop, because the callers add the name or the stop themselves.
std::optional<std::string> scansioneIncompiuta(bool conAntivirus, const std::optional<EsitoScansioneControllo>& esito) {
    if (!conAntivirus || (esito && esito->piena() && !esito->fermata)) return std::nullopt;
    std::string t = !esito                      ? titoloAntivirusNonPartito
                    : esito->fermata             ? titoloAntivirusFermato
                    : esito->senzaTutteLeRegole ? titoloAntivirusSenzaTutteLeRegole
                                                 : titoloAntivirusNonTuttiLetti;
    return t;
}

std::string notaSenzaMinacce(bool conAntivirus, const std::optional<EsitoScansioneControllo>& esito) {
    const auto incompiuta = scansioneIncompiuta(conAntivirus, esito);
    return incompiuta ? *incompiuta + "." : std::string(nessunoDaMettereDaParte);
}

std::string etichettaResoconto(GradoControllo grado) {
    return "Controllo generale · " + std::string(schedaGrado(grado).titolo) + " · fatto";
}

const char* testoNotaFirewallPerQuestoUtente() {
    return servizioAiutante().perQuestoUtente() ? testoNotaFirewall : testoNotaFirewallSenzaAmministratore;
}

// No rows means nothing was read, so no claim is made that the protections are in order. A
// firewall row not at `bene` returns at once and wins even over an `attenzione` row met earlier;
// other rows at `info` do not prevent protezioniAPosto.
NotaSicurezza notaSicurezza(const std::vector<RigaRisultato>& righe) {
    if (righe.empty()) return NotaSicurezza::nessuna;
    bool attenzione = false;
    for (const RigaRisultato& r : righe) {
        if (r.tipo == RigaRisultato::Tipo::firewall && r.livello != LivelloRiga::bene) return NotaSicurezza::firewall;
        attenzione = attenzione || r.livello == LivelloRiga::attenzione;
    }
    return attenzione ? NotaSicurezza::nessuna : NotaSicurezza::protezioniAPosto;
}

std::string titoloProposta(const Proposta& p) {
    return (p.tipo == Proposta::Tipo::chiudi ? "Chiudi " : "A riposo: ") + nomeSenzaEquivoci(p.nome);
}

// Counts what is left to the user's own choice: items neither recommended nor excluded. Without an
// analysis the count is zero.
int vociDaScegliere(const std::optional<AnalisiSpazio>& analisi) {
    if (!analisi) return 0;
    return static_cast<int>(std::count_if(analisi->voci.begin(), analisi->voci.end(),
                                          [](const VoceSpazio& v) { return !v.consigliato && !v.esclusa; }));
}

std::string testoVediTutto(int voci) { return vediTuttoAltre + std::to_string(voci) + coseDaScegliere; }

std::int64_t byteNonVisti(const AnalisiSpazio& analisi) {
    // With 100 used and 30 seen the answer is 70; with 120 seen it is 0, not -20. A negative
    // `visto` is first raised to 0, which also keeps the negation from overflowing.
    return std::max<std::int64_t>(sommaSatura(analisi.usato, -std::max<std::int64_t>(analisi.visto, 0)), 0);
}

}  // namespace velto
