/*
 * Looks in the app's support folder for three kinds of reclaimable data: an idle virtual machine
 * bundle, old chat folders and web engine caches. `guardaAppClaude` stops if the folder is
 * missing, then runs one search for each kind, and each puts its findings in `voci`. The first two
 * go by the age of the last change, the caches by presence alone. `guardaCartellaChat` judges a
 * single folder and also tells the walk whether to go deeper.
 */
#include "motore/Analisi/Sorgenti/AppClaude.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "motore/Analisi/AlberoFts.h"
#include "motore/Analisi/AnalisiProfonda.h"
#include "motore/Analisi/PesoPercorso.h"
#include "motore/Analisi/Sorgenti/LimitiStrumenti.h"
#include "motore/Analisi/StrumentiFile.h"
#include "motore/Analisi/TestiSorgentiSviluppo.h"

namespace velto {
namespace {

constexpr std::string_view cartellaApp = "/Library/Application Support/Claude";
constexpr std::string_view prefissoChat = "scratch-";
constexpr std::array<std::string_view, 7> cacheMotoreWeb{"Cache",           "Code Cache",        "GPUCache",
                                                         "GraphiteDawnCache", "DawnGraphiteCache", "DawnWebGPUCache",
                                                         "Shared Dictionary"};

// Fills what the machine and cache findings share, including deletion as the action and
// `appChiusa` set. The caller still adds the explanation and what is lost.
Ritrovamento diClaude(std::int64_t grado, std::string titolo, std::vector<std::string> percorsi, std::int64_t byte) {
    Ritrovamento r;
    r.grado = grado;
    r.gruppo = "Claude";
    r.titolo = std::move(titolo);
    r.percorsi = std::move(percorsi);
    r.byte = byte;
    r.azione = VoceSpazio::Azione::elimina();
    r.app = "Claude";
    r.appChiusa = true;
    return r;
}

// Age is checked before weight, so a bundle in recent use is never walked for its size. No date,
// or no measure, means no finding.
void macchinaVirtuale(const std::string& app, VociDellaCorsa& voci) {
    const std::string pacchetto = app + "/vm_bundles";
    const auto data = ultimaModifica(pacchetto, limiti::profonditaDataMacchina);
    const auto giorni = giorniDa(data);
    if (!giorni || *giorni < limiti::macchinaClaudeFermaGiorni) return;
    const auto peso = pesaPercorso(pacchetto);
    if (!peso) return;
    auto r = diClaude(2, titoloMacchinaClaude(*giorni), {pacchetto}, peso->liberabile);
    r.spiegazione = spiegaMacchinaClaude;
    r.cosaPerdi = perdiMacchinaClaude;
    r.data = data;
    voci.aggiungi(std::move(r));
}

// Only FTS_D visits count, so a folder is judged once, on the way in, and level 0 is the starting
// folder itself. A false answer prunes the subtree, so nothing inside a chat folder is taken for
// another chat.
void vecchieChat(const std::string& scratch, VociDellaCorsa& voci) {
    if (!haTipoFile(scratch, TipoFile::cartella)) return;
    AlberoFts albero(scratch);
    while (FTSENT* e = albero.prossimo()) {
        if (e->fts_info != FTS_D || e->fts_level == 0) continue;
        if (!guardaCartellaChat(e->fts_path, voci)) albero.salta(e);
    }
}

void cacheDellApp(const std::string& app, VociDellaCorsa& voci) {
    std::vector<std::string> cartelle;
    for (const auto nome : cacheMotoreWeb) {
        const std::string percorso = app + "/" + std::string(nome);
        if (haTipoFile(percorso, TipoFile::cartella)) cartelle.push_back(percorso);
    }
    // Weighed in a statement of its own because the next one moves `cartelle` away.
    const std::int64_t byte = pesaPercorsi(cartelle);
    auto r = diClaude(2, titoloCacheAppClaude, std::move(cartelle), byte);
    r.spiegazione = spiegaCacheAppClaude;
    r.cosaPerdi = perdiCacheAppClaude;
    voci.aggiungi(std::move(r));
}

// Lists the first visible names in sorted order, as in "a, b", so the text does not depend on the
// order the folder is read in. Hidden names are left out, and a dash stands for a folder with
// nothing else.
std::string contenutoChat(const std::string& cartella) {
    std::vector<std::string> nomi;
    for (auto& nome : elencaCartella(cartella))
        if (!nome.starts_with(".")) nomi.push_back(std::move(nome));
    std::sort(nomi.begin(), nomi.end());
    if (nomi.empty()) return "—";
    std::string elenco;
    for (std::size_t i = 0; i < std::min(nomi.size(), limiti::contenutoChatNomi); ++i)
        elenco += (i ? ", " : "") + nomi[i];
    return elenco;
}

}  // namespace

// True means the folder is not a chat and the walk should look inside; false means it has been
// dealt with, whether or not a finding was added.
bool guardaCartellaChat(const std::string& percorso, VociDellaCorsa& voci) {
    const std::string nome = percorso.substr(percorso.rfind('/') + 1);
    if (!nome.starts_with(prefissoChat)) return true;
    const auto data = ultimaModifica(percorso, limiti::profonditaDataChat);
    const auto giorni = giorniDa(data);
    // A chat that is too recent, or has no date, is passed over and still not entered.
    if (!giorni || *giorni < limiti::chatFermaGiorni) return false;
    const auto peso = pesaPercorso(percorso);
    Ritrovamento r;
    r.grado = 3;
    r.gruppo = "Claude";
    // Drops the prefix and cuts the rest to the length limit: "scratch-ab12" leaves "ab12" if the
    // limit allows four characters.
    r.titolo = titoloChatClaude(nome.substr(prefissoChat.size(), limiti::nomeBreveChatCaratteri));
    r.percorsi = {percorso};
    // A chat that cannot be measured is still listed, with 0 bytes, whereas the machine bundle is
    // then left out.
    r.byte = peso ? peso->liberabile : 0;
    r.spiegazione = spiegaChatClaude(*giorni, contenutoChat(percorso));
    r.cosaPerdi = perdiChatClaude;
    r.azione = VoceSpazio::Azione::cestino();
    // Two ages apply: the first, above, decides whether the chat is listed, this one whether it is
    // also recommended.
    r.consigliato = *giorni >= limiti::chatConsigliataGiorni;
    r.data = data;
    voci.aggiungi(std::move(r));
    return false;
}

void guardaAppClaude(const ContestoCorsa& corsa, VociDellaCorsa& voci) {
    const std::string app = corsa.casa + std::string(cartellaApp);
    if (!haTipoFile(app, TipoFile::cartella)) return;
    macchinaVirtuale(app, voci);
    vecchieChat(app + "/scratch-workspaces", voci);
    cacheDellApp(app, voci);
}

}  // namespace velto
