/*
 * Turns the media that WhatsApp and Telegram keep into items. WhatsApp has one fixed folder with a
 * subfolder for each chat; Telegram may have several containers, and each is handled by itself.
 * WhatsApp items go to the Trash, Telegram folders are emptied. Along the way `visti` gathers the
 * bytes counted for WhatsApp and the names of the apps handled here, for use outside these
 * functions.
 */
#include "motore/Analisi/Sorgenti/MediaChat.h"

#include <algorithm>
#include <string>
#include <vector>

#include "motore/Analisi/AnalisiProfonda.h"
#include "motore/Analisi/Sorgenti/LimitiSorgenti.h"
#include "motore/Analisi/PesoPercorso.h"
#include "motore/Analisi/StrumentiFile.h"
#include "motore/Analisi/TestiAnalisi.h"
#include "motore/Analisi/TestiSorgentiFile.h"
#include "motore/Analisi/UtilitaSorgenti.h"
#include "piattaforma/Minuscolo.h"

namespace velto {
namespace {

// WhatsApp writes a group chat's identifier with this ending.
constexpr std::string_view suffissoGruppo = "@g.us";

// A chat of middling weight, held back until all chats have been seen because these share a single
// item.
struct ChatLeggera {
    std::string percorso;
    std::int64_t byte = 0;
    std::optional<Momento> data;
};

// Shared by the heavy chats and the gathered light ones, so both carry the same grade, go to the
// Trash and are marked as needing WhatsApp closed.
Ritrovamento ritrovamentoChat(std::string titolo, std::vector<std::string> percorsi, std::int64_t byte,
                              std::string spiegazione, std::string cosaPerdi, std::optional<Momento> data) {
    Ritrovamento r;
    r.grado = 3;
    r.gruppo = gruppoMediaWhatsApp;
    r.titolo = std::move(titolo);
    r.percorsi = std::move(percorsi);
    r.byte = byte;
    r.spiegazione = std::move(spiegazione);
    r.cosaPerdi = std::move(cosaPerdi);
    r.azione = VoceSpazio::Azione::cestino();
    r.data = data;
    r.app = "WhatsApp";
    r.appChiusa = true;
    return r;
}

void aggiungiChatPesante(VociDellaCorsa& voci, const std::map<std::string, std::string>& nomi,
                         const std::string& id, const std::string& percorso, std::int64_t byte,
                         std::optional<Momento> data) {
    const auto it = nomi.find(id);
    const bool trovata = it != nomi.end() && !it->second.empty();
    std::string titolo;
    if (trovata) titolo = it->second;
    else if (id.ends_with(suffissoGruppo)) titolo = titoloGruppoPerso;
    else titolo = titoloChatPersa;
    const std::string spiegazione =
        trovata ? notaChatTrovata : notaChatPersa;
    voci.aggiungi(ritrovamentoChat(std::move(titolo), {percorso}, byte, spiegazione, perdiChatPesante, data));
}

// Sorts the chats by allocated size into three bands: below the minimum they only add to the
// total, up to the heavy limit they are gathered into one item, and from that limit each has its
// own.
void guardaWhatsApp(const ContestoCorsa& corsa, MediaDelleChat& visti, VociDellaCorsa& voci) {
    const std::string contenitore = corsa.casa + "/Library/Group Containers/group.net.whatsapp.WhatsApp.shared";
    const std::string media = contenitore + "/Message/Media";
    if (!haTipoFile(media, TipoFile::cartella)) return;
    // Read from private copies: the live database is never opened.
    const auto nomi = nomiChatWhatsApp(contenitore + "/ChatStorage.sqlite");
    std::vector<ChatLeggera> leggere;
    for (const auto& id : elencaCartella(media)) {
        const std::string chat = media + "/" + id;
        if (id.starts_with(".") || !haTipoFile(chat, TipoFile::cartella)) continue;
        const auto peso = pesaPercorso(chat);
        if (!peso) continue;
        // Added before the size test, so the total also covers chats too small to be offered.
        visti.byteWhatsApp += peso->contato;
        // Three measures of one folder serve three ends: the allocated size picks the band, the
        // counted size feeds the total, and the freeable size is what an item shows.
        if (peso->allocato < limiti::sogliaChatMinimaByte) continue;
        // Read only after the small chats are gone, which spares a look inside each of them.
        const auto data = ultimaModifica(chat, 1);
        if (peso->allocato < limiti::sogliaChatPesanteByte) leggere.push_back({chat, peso->liberabile, data});
        else aggiungiChatPesante(voci, nomi, id, chat, peso->liberabile, data);
    }
    if (!leggere.empty()) {
        std::vector<std::string> percorsi;
        std::vector<Momento> date;
        std::int64_t byte = 0;
        for (const auto& c : leggere) {
            percorsi.push_back(c.percorso);
            byte += c.byte;
            // A chat without a date leaves the item's date to the others.
            if (c.data) date.push_back(*c.data);
        }
        voci.aggiungi(ritrovamentoChat(
            titoloChatLeggere(leggere.size()), std::move(percorsi), byte, spiegaChatLeggere, perdiChatLeggere,
            dataPiuRecente(date)));
    }
    // Reached whenever the media folder exists, even if no chat was large enough for an item.
    visti.appConVoci.insert("whatsapp");
}

// Looks at depth 0 for each path and passes over those that give no date.
std::optional<Momento> dataPiuRecenteDi(const std::vector<std::string>& percorsi) {
    std::vector<Momento> date;
    for (const auto& p : percorsi)
        if (const auto d = ultimaModifica(p, 0)) date.push_back(*d);
    return dataPiuRecente(date);
}

// Leaves cosaPerdi unset: each caller fills it in before handing the item over. The action empties
// the folders.
Ritrovamento ritrovamentoTelegram(std::int64_t grado, std::string gruppo, std::string titolo,
                                  const std::vector<std::string>& percorsi, std::int64_t byte, std::string spiegazione,
                                  bool consigliato) {
    Ritrovamento r;
    r.grado = grado;
    r.gruppo = std::move(gruppo);
    r.titolo = std::move(titolo);
    r.percorsi = percorsi;
    r.byte = byte;
    r.spiegazione = std::move(spiegazione);
    r.azione = VoceSpazio::Azione::svuota();
    r.consigliato = consigliato;
    r.data = dataPiuRecenteDi(percorsi);
    r.app = "Telegram";
    r.appChiusa = true;
    return r;
}

// Expects two layouts under each entry of the container: "account-…/postbox/media" for media and
// "temp" for temporary files. The media of all accounts go into one item, and so do the temporary
// folders.
void guardaContenitoreTelegram(MediaDelleChat& visti, VociDellaCorsa& voci, const std::string& contenitore) {
    std::vector<std::string> media;
    std::vector<std::string> temporanee;
    for (const auto& voce : elencaCartella(contenitore)) {
        const std::string d = contenitore + "/" + voce;
        for (const auto& nome : elencaCartella(d)) {
            if (!nome.starts_with("account-")) continue;
            const std::string m = d + "/" + nome + "/postbox/media";
            if (haTipoFile(m, TipoFile::cartella)) media.push_back(m);
        }
        if (haTipoFile(d + "/temp", TipoFile::cartella)) temporanee.push_back(d + "/temp");
    }
    // Media are offered at grade 2 and not recommended, and only when a folder was found. The
    // temporary files below are grade 1 and recommended, and are handed over without that test.
    if (!media.empty()) {
        Ritrovamento r = ritrovamentoTelegram(2, gruppoMediaTelegram, titoloMediaTelegram, media, pesaPercorsi(media),
                                              spiegaMediaTelegram, false);
        r.cosaPerdi = perdiMediaTelegram;
        voci.aggiungi(std::move(r));
    }
    Ritrovamento t = ritrovamentoTelegram(1, gruppoFileTemporanei, titoloTemporaneiTelegram, temporanee,
                                          pesaPercorsi(temporanee), spiegaTemporaneiTelegram, true);
    t.cosaPerdi = perdiNiente;
    voci.aggiungi(std::move(t));
    visti.appConVoci.insert("telegram");
}

}  // namespace

// Telegram's container is known by the end of its name, compared in lower case, so any prefix
// before "ru.keepcoder.Telegram" is accepted. Several matching containers give separate items.
void guardaChat(const ContestoCorsa& corsa, MediaDelleChat& visti, VociDellaCorsa& voci) {
    guardaWhatsApp(corsa, visti, voci);
    const std::string gruppi = corsa.casa + "/Library/Group Containers";
    for (const auto& nome : elencaCartella(gruppi))
        if (minuscolo(nome).ends_with("ru.keepcoder.telegram")) guardaContenitoreTelegram(visti, voci, gruppi + "/" + nome);
}

}  // namespace velto
