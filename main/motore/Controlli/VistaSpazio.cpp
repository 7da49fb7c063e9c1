/*
 * Works out what the space page and its cleaning confirmation show, from lists of items and steps
 * and from a set of chosen ids. Items are filtered by grade, gathered by group and sorted by size;
 * the choice lives outside, as ids, and is matched against whichever list is asked about. Steps
 * are split by what happens to their items, and also decide the subtitle and the password notice.
 * The last functions build the texts about apps to close.
 */
#include "motore/Controlli/VistaSpazio.h"

#include <algorithm>
#include <map>

#include "motore/Analisi/TestiAnalisi.h"
#include "motore/Controlli/TestiControllo.h"
#include "motore/Formato/FormatoByte.h"
#include "piattaforma/Testo.h"

namespace velto {

namespace {
constexpr std::int64_t sogliaNotaGemelleByte = 104857600;   // 100 MiB
constexpr double secondiGiorno = 86400;
}  // namespace

const std::vector<SezioneSpazio>& sezioniSpazio() {
    static const std::vector<SezioneSpazio> s{
        {1, gruppoSpazzaturaVera, sezioneSpazzaturaVera},
        {2, gruppoCacheUtili, notaCacheUtili},
        {3, gruppoScegliTu, notaScegliTu},
    };
    return s;
}

std::string chiaveGruppo(int grado, const std::string& gruppo) { return std::to_string(grado) + "|" + gruppo; }

std::vector<GruppoSpazio> gruppiDelGrado(const std::vector<VoceSpazio>& voci, int grado) {
    // The map hands the groups over in name order, and the stable sort by total further down
    // relies on that to settle equal totals.
    std::map<std::string, std::vector<VoceSpazio>> perNome;
    for (const VoceSpazio& v : voci)
        if (v.grado == grado && !v.esclusa) perNome[v.gruppo].push_back(v);
    std::vector<GruppoSpazio> gruppi;
    for (auto& [nome, elenco] : perNome) {
        // The map's key is const, so the name is copied while the items are moved out. From here
        // on elenco must not be read, which is why the total is taken from g.voci.
        GruppoSpazio g{nome, chiaveGruppo(grado, nome), std::move(elenco), 0};
        g.totale = sommaByteVoci(g.voci);
        std::stable_sort(g.voci.begin(), g.voci.end(), [](const auto& a, const auto& b) { return a.byte > b.byte; });
        gruppi.push_back(std::move(g));
    }
    std::stable_sort(gruppi.begin(), gruppi.end(), [](const auto& a, const auto& b) { return a.totale > b.totale; });
    return gruppi;
}

StatoScelta statoScelta(const std::vector<VoceSpazio>& voci, const std::set<std::string>& scelte) {
    const auto n = std::count_if(voci.begin(), voci.end(), [&](const auto& v) { return scelte.contains(v.id); });
    // This test comes first so that an empty list is vuoto; the comparison below would find 0
    // equal to 0 and call it pieno. Ids in scelte that are not in voci do not count.
    if (n == 0) return StatoScelta::vuoto;
    return static_cast<std::size_t>(n) == voci.size() ? StatoScelta::pieno : StatoScelta::mezzo;
}

std::vector<VoceSpazio> vociScelte(const std::vector<VoceSpazio>& voci, const std::set<std::string>& scelte) {
    std::vector<VoceSpazio> fuori;
    std::copy_if(voci.begin(), voci.end(), std::back_inserter(fuori), [&](const auto& v) { return scelte.contains(v.id); });
    return fuori;
}

std::vector<std::string> idDi(const std::vector<VoceSpazio>& voci) {
    std::vector<std::string> id;
    for (const auto& v : voci) id.push_back(v.id);
    return id;
}

std::string testoEta(Momento data, Momento adesso) {
    const double secondi = adesso.secondiDal2001 - data.secondiDal2001;
    // Days are spans of 24 hours, not calendar dates: 30 hours are 108000 / 86400 = 1.25, cut to
    // 1, so "ieri". A date in the future gives a negative difference and counts as 0, "oggi".
    const long long d = secondi < secondiGiorno ? 0 : static_cast<long long>(secondi / secondiGiorno);
    if (d < 1) return "oggi";
    if (d == 1) return "ieri";
    if (d <= 30) return std::to_string(d) + " giorni fa";
    if (d <= 60) return unMeseFa;
    // The bounds around the two divisions keep the numbers plural: months go from 61 / 30 = 2 to
    // 364 / 30 = 12, and years start at 730 / 365 = 2.
    if (d <= 364) return std::to_string(d / 30) + " mesi fa";
    if (d <= 729) return unAnnoFa;
    return std::to_string(d / 365) + " anni fa";
}

std::string testoVoci(std::size_t n) { return n == 1 ? "1 voce" : std::to_string(n) + " voci"; }

std::optional<std::string> notaGemelle(const VoceSpazio& v) {
    // With 300 MiB in contato and 180 MiB in byte the difference is 120 MiB and the note appears;
    // with 250 MiB in contato it is 70 MiB and there is none.
    const std::int64_t gemelle = v.contato - v.byte;
    if (gemelle < sogliaNotaGemelleByte) return std::nullopt;
    return contatiUnoPerUno + testoByte(v.contato) + ", ma " + testoByte(gemelle) +
           copieGemelle +
           testoByte(v.byte) + (v.gemelle.empty() ? "." : diPiuConLeAltreCopie);
}

std::string percorsoBreve(const std::string& percorso, const std::string& casa) {
    // An empty casa would match as a prefix of every path, so it is ruled out first. casa must
    // come without a final slash: "/home/anna" turns "/home/anna/Foto" into "~/Foto", while
    // "/home/anna/" would make the next test meet "F" instead of "/" and leave the path whole.
    if (casa.empty() || percorso.compare(0, casa.size(), casa) != 0) return percorso;
    if (percorso.size() > casa.size() && percorso[casa.size()] != '/') return percorso;   // "/home/anna2" is not under "/home/anna"
    return "~" + percorso.substr(casa.size());
}

std::vector<VoceSpazio> vociEscluse(const std::vector<VoceSpazio>& voci) {
    std::vector<VoceSpazio> fuori;
    std::copy_if(voci.begin(), voci.end(), std::back_inserter(fuori), [](const auto& v) { return v.esclusa; });
    std::stable_sort(fuori.begin(), fuori.end(), [](const auto& a, const auto& b) { return a.byte > b.byte; });
    return fuori;
}

DestinoPasso destinoDi(const VoceSpazio& v) {
    switch (v.azione.caso) {
        case VoceSpazio::Azione::Caso::alleggerisci: return DestinoPasso::nessuno;
        case VoceSpazio::Azione::Caso::cestino: return DestinoPasso::cestino;
        // An action not named above counts as for ever, so a new kind lands in the gravest group
        // until it gets its own case.
        default: return DestinoPasso::perSempre;
    }
}

std::vector<PassoPulizia> passiDelDestino(const std::vector<PassoPulizia>& passi, DestinoPasso d) {
    std::vector<PassoPulizia> fuori;
    // Skipped steps go out before the grouping, and destinoDi gives one answer per item, so each
    // remaining step falls in exactly one group.
    for (const auto& p : scartaPassiSaltati(passi))
        if (destinoDi(p.voce) == d) fuori.push_back(p);
    return fuori;
}

bool svuotaIlCestino(const VoceSpazio& v) {
    // The group alone does not decide: an item whose action is cestino belongs to that
    // destination, not to the for-ever one.
    return v.gruppo == gruppoCestino && v.azione.caso != VoceSpazio::Azione::Caso::cestino;
}

const char* sottotitoloPerSempre(const std::vector<PassoPulizia>& passi) {
    const bool cestino = std::any_of(passi.begin(), passi.end(), [](const PassoPulizia& p) { return svuotaIlCestino(p.voce); });
    return cestino ? perSempreConCestino : perSempreSiRicrea;
}

std::optional<std::string> avvisoPassword(const std::vector<PassoPulizia>& passi) {
    if (!servePassword(passi)) return std::nullopt;
    std::string t = avvisoPasswordDiSistema;
    // The sentence on the caches looks only at steps still to be done, so a skipped step with
    // daPesare set does not add it.
    const auto daFare = scartaPassiSaltati(passi);
    if (std::any_of(daFare.begin(), daFare.end(), [](const auto& p) { return p.voce.daPesare; }))
        t += cacheChiuseLePesoDopo;
    return t;
}

std::string titoloChiudi(const std::vector<std::string>& nomi) {
    if (nomi.size() == 1) return "Chiudo " + nomeSenzaEquivoci(nomi[0]) + "?";
    return chiudoQueste + std::to_string(nomi.size()) + " app?";
}

std::string tastoChiudi(bool rendiVelto, std::size_t nomi) {
    if (rendiVelto) return nomi == 1 ? tastoChiudilaEPulisci : tastoChiudiTutteEPulisci;
    return nomi == 1 ? tastoChiudilaEContinua : tastoChiudiTutteEContinua;
}

std::string spiegazioneChiudi(bool rendiVelto, std::size_t nomi) {
    const bool una = nomi == 1;
    std::string t = una ? spiegaChiudiUna
                        : spiegaChiudiPiu;
    if (rendiVelto) return t + (una ? appenaChiusaParto : appenaChiuseParto);
    return t + poiIlRiepilogo;
}

std::string notaAttesaChiudi(std::size_t nomi) {
    if (nomi == 1)
        return notaAttesaChiudiUna;
    return notaAttesaChiudiPiu;
}

std::string notaNonChiuse(const std::vector<std::string>& nonChiuse, const std::string& tasto) {
    std::string nomi;
    for (std::size_t i = 0; i < nonChiuse.size(); ++i) {
        // The last name is joined with " e " and the earlier ones with a comma: three names give
        // "A, B e C", two give "A e B".
        if (i > 0) nomi += i + 1 == nonChiuse.size() ? " e " : ", ";
        nomi += nomeSenzaEquivoci(nonChiuse[i]);
    }
    const bool una = nonChiuse.size() == 1;
    // The closing quote mark is added after tasto, so the caller passes the button's label without
    // it.
    return nomi + " non " + (una ? "si è" : "si sono") + " ancora " + (una ? "chiusa" : "chiuse") +
           chiudilaTu + tasto + "».";
}

}  // namespace velto
