/*
 * Turns an analysed tool, the set of ticked ids and a cleaning trial into the orders, texts and
 * totals a page shows. Ticks are a set of item ids passed by value: the choosing functions change
 * their own copy and return it, so the caller has to store the result. The tool's tick toggles on
 * the state computed from that same set, and both leave excluded items out. Sizes of items are
 * added by sommaByteVoci over one list, so items that share data have to be handed over together.
 * Nothing is kept between calls.
 */
#include "motore/SpazzaturaAI/PaginaAI.h"

#include <algorithm>
#include <cctype>
#include <numeric>

#include "motore/Formato/FormatoByte.h"
#include "motore/SpazzaturaAI/TestiSpazzaturaAI.h"

namespace velto {
namespace {

std::vector<VoceSpazio> vociDi(const std::vector<PassoPulizia>& passi) {
    std::vector<VoceSpazio> voci;
    voci.reserve(passi.size());
    for (const auto& p : passi) voci.push_back(p.voce);
    return voci;
}

// The separator goes in only once some text is there, so {"a", "b"} gives "a · b" and an empty
// list gives an empty string.
std::string unisci(const std::vector<std::string>& parti, const std::string& separatore) {
    std::string t;
    for (const auto& p : parti) t += (t.empty() ? "" : separatore) + p;
    return t;
}

}  // namespace

VociDelloStrumento vociDelloStrumento(const StrumentoAI& strumento) {
    VociDelloStrumento v;
    std::set<std::string> gruppi;
    for (const auto& voce : strumento.voci) {
        gruppi.insert(voce.gruppo);
        (voce.esclusa ? v.inUso : v.disponibili).push_back(voce);
    }
    // The comparison has to stay strict: with >= two equal sizes would each come before the other,
    // which the sort does not allow.
    const auto piuGrandi = [](const VoceSpazio& a, const VoceSpazio& b) { return a.byte > b.byte; };
    std::stable_sort(v.disponibili.begin(), v.disponibili.end(), piuGrandi);
    std::stable_sort(v.inUso.begin(), v.inUso.end(), piuGrandi);
    // Groups are gathered from excluded items too, so one available "Cache" item and one "Resti"
    // item in use already make this true.
    v.mostraTipi = gruppi.size() > 1;
    return v;
}

SceltaStrumento statoDelloStrumento(const StrumentoAI& strumento, const std::set<std::string>& scelte) {
    std::size_t disponibili = 0, scelti = 0;
    for (const auto& v : strumento.voci) {
        if (v.esclusa) continue;
        ++disponibili;
        if (scelte.contains(v.id)) ++scelti;
    }
    // Zero is tested first because a tool with nothing available has 0 chosen of 0 and would
    // otherwise count as full.
    if (scelti == 0) return SceltaStrumento::vuoto;
    return scelti == disponibili ? SceltaStrumento::pieno : SceltaStrumento::mezzo;
}

std::set<std::string> scegliStrumento(const StrumentoAI& strumento, std::set<std::string> scelte) {
    // Read once before the loop, which changes `scelte` as it goes. With 1 of 3 items ticked the
    // state is partial, so the other two are added; a second call finds 3 of 3 and removes them
    // all. Ids of other tools in the set are left as they are.
    const bool pieno = statoDelloStrumento(strumento, scelte) == SceltaStrumento::pieno;
    for (const auto& v : strumento.voci) {
        if (v.esclusa) continue;
        if (pieno) scelte.erase(v.id);
        else scelte.insert(v.id);
    }
    return scelte;
}

std::set<std::string> scegliVoce(const VoceSpazio& voce, std::set<std::string> scelte) {
    if (voce.esclusa) return scelte;
    // erase returns how many ids it removed: 0 means the item was not ticked, so it is added
    // instead.
    if (!scelte.erase(voce.id)) scelte.insert(voce.id);
    return scelte;
}

std::int64_t byteScelti(const StrumentoAI& strumento, const std::set<std::string>& scelte) {
    std::vector<VoceSpazio> scelti;
    for (const auto& v : strumento.voci)
        if (!v.esclusa && scelte.contains(v.id)) scelti.push_back(v);
    return sommaByteVoci(scelti);
}

std::string riassuntoStrumento(const StrumentoAI& strumento) {
    std::vector<std::string> parti;
    if (!strumento.installato) parti.push_back(nonCePiuRestanoIFile);
    const auto n = static_cast<std::size_t>(
        std::count_if(strumento.voci.begin(), strumento.voci.end(), [](const VoceSpazio& v) { return !v.esclusa; }));
    // With nothing available the size is left out; otherwise count and size form one part, joined
    // by a comma.
    if (n == 0) parti.push_back(nienteDaTogliereAdesso);
    else
        parti.push_back((n == 1 ? std::string(unaCosaDaTogliere) : std::to_string(n) + coseDaTogliere) + ", " +
                        testoByte(strumento.byte()));
    // With no untouchable entries no part is added, so the line ends with the items.
    const std::size_t k = strumento.intoccabili.size();
    if (k == 1) parti.push_back(unaNonSiTocca);
    else if (k > 1) parti.push_back(std::to_string(k) + nonSiToccano);
    return unisci(parti, " · ");
}

std::string titoloInUso(std::size_t quante) {
    if (quante == 1) return unaCosaInUso;
    return std::to_string(quante) + coseInUso;
}

std::string titoloIntoccabili(const std::vector<Intoccabile>& intoccabili) {
    if (intoccabili.size() == 1) return nonSiToccaDuePunti + intoccabili.front().nome;
    return nonSiToccanoDuePunti + std::to_string(intoccabili.size()) + " cose";
}

std::int64_t byteIntoccabili(const std::vector<Intoccabile>& intoccabili) {
    // The starting value fixes the type of the running sum: a plain 0 would make it an int, too
    // small for totals of a few gigabytes.
    return std::accumulate(intoccabili.begin(), intoccabili.end(), std::int64_t{0},
                           [](std::int64_t a, const Intoccabile& i) { return a + i.byte; });
}

std::optional<std::string> riassuntoClaude(const std::optional<StatoClaude>& claude) {
    if (!claude || claude->byteStorico + claude->byteDaImpacchettare <= 0) return std::nullopt;
    std::vector<std::string> parti;
    // Each part has its own test, so with 0 bytes of history and some idle chats only the chats
    // are named.
    if (claude->byteStorico >= 1) parti.push_back(storicoOltre7Giorni + testoByte(claude->byteStorico));
    if (claude->byteDaImpacchettare >= 1)
        parti.push_back(chatFermeDa14Giorni + testoByte(claude->byteDaImpacchettare) + daImpacchettare);
    std::string t = unisci(parti, " · ");
    // Either part may come first, so the capital is set after joining. The cast to unsigned char
    // is needed because toupper is undefined for negative char values.
    if (!t.empty()) t[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])));
    return t;
}

std::string percorsoMostrato(const std::string& percorso, const std::string& casa) {
    if (!casa.empty() && percorso.starts_with(casa)) return "~" + percorso.substr(casa.size());
    return percorso;
}

std::string titoloTogli(std::int64_t byte) { return byte < 1 ? "Scegli cosa togliere" : "Togli " + testoByte(byte); }

ConfermaAI confermaAI(const std::optional<ProvaPulizia>& prova) {
    ConfermaAI c;
    if (!prova) return c;
    for (const auto& p : scartaPassiSaltati(prova->passi))
        (p.voce.azione.caso == VoceSpazio::Azione::Caso::cestino ? c.nelCestino : c.perSempre).push_back(p);
    c.saltati = soloPassiSaltati(prova->passi);
    // Both lists are joined before the sum, since two separate totals would count twice a clone
    // present in each. Skipped steps stay out of it.
    std::vector<VoceSpazio> voci = vociDi(c.perSempre);
    for (auto& v : vociDi(c.nelCestino)) voci.push_back(std::move(v));
    c.totale = sommaByteVoci(voci);
    return c;
}

bool qualcosaDaTogliere(const std::optional<ProvaPulizia>& prova) {
    return prova && !scartaPassiSaltati(prova->passi).empty();
}

std::int64_t byteLiberati(const std::optional<EsitoSpazio>& esito) {
    if (!esito) return 0;
    // The dereference selects the overload for a plain EsitoSpazio; passing `esito` itself would
    // call this function again without end.
    return byteLiberati(*esito);
}

}  // namespace velto
