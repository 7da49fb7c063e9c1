/*
 * Recognises numbered frame images, tallies them by folder and turns the folders that hold enough
 * into Trash items. contaFotogramma fills the tallies file by file during the walk;
 * valutaCartelleFotogrammi needs them finished and marks which folders can go whole;
 * guardaFotogrammi then groups the folders and adds the items. No state is kept here between
 * calls: it all lives in the caller's tallies and lists, so threads may count at once as long as
 * each has its own tally.
 */
#include "motore/Analisi/Sorgenti/Fotogrammi.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "motore/Analisi/AnalisiProfondaInterna.h"
#include "motore/Analisi/PercorsoIntoccabile.h"
#include "motore/Analisi/Sorgenti/GiroFileUtente.h"
#include "motore/Analisi/Sorgenti/LimitiFileUtente.h"
#include "motore/Analisi/StrumentiFile.h"
#include "motore/Analisi/TestiSorgentiFile.h"
#include "motore/Analisi/UtilitaSorgenti.h"

namespace velto {
namespace {

constexpr std::array<std::string_view, 5> suffissiFotogrammi{".png", ".exr", ".tif", ".tiff", ".dpx"};

std::string minuscolo(std::string t) {
    for (char& c : t)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return t;
}

bool suffissoFotogramma(const std::string& basso) {
    return std::any_of(suffissiFotogrammi.begin(), suffissiFotogrammi.end(),
                       [&](std::string_view s) { return basso.ends_with(s); });
}

// Any numeric character of any script counts while tallying ("٣" as well as "3").
bool haCarattereNumerico(const std::string& nome) {
    const auto* s = reinterpret_cast<const uint8_t*>(nome.data());
    const auto lunghezza = static_cast<int32_t>(nome.size());
    for (int32_t i = 0; i < lunghezza;) {
        UChar32 c = 0;
        // U8_NEXT moves `i` past the character and gives a negative value for malformed bytes,
        // which the next test passes over.
        U8_NEXT(s, i, lunghezza, c);
        if (c >= 0 && u_getNumericValue(c) != U_NO_NUMERIC_VALUE) return true;
    }
    return false;
}

bool haCifra(const std::string& nome) {
    return std::any_of(nome.begin(), nome.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The tally is asked first, so a folder with other bytes is turned down without being listed. A
// subfolder rules it out too, since moving the folder would take the subfolder along.
bool pura(const std::string& cartella, const ConteggioFotogrammi& conto) {
    if (conto.altriByte != 0) return false;
    const auto nomi = elencaCartella(cartella);
    return std::none_of(nomi.begin(), nomi.end(),
                        [&](const std::string& n) { return haTipoFile(cartella + "/" + n, TipoFile::cartella); });
}

// The path down to the folder right below the last "prove", else the parent.
std::string chiaveGruppo(const std::string& percorso) {
    std::vector<std::string> parti;
    std::size_t i = 0;
    for (;;) {
        const std::size_t barra = percorso.find('/', i);
        parti.push_back(percorso.substr(i, barra == std::string::npos ? std::string::npos : barra - i));
        if (barra == std::string::npos) break;
        i = barra + 1;
    }
    // The search goes from the end, so the deepest "prove" decides, in any ASCII case.
    // "/home/a/Prove/giro1/frame" gives "/home/a/Prove/giro1", which gathers all the frame folders
    // of that run.
    for (std::size_t k = parti.size(); k-- > 0;) {
        if (minuscolo(parti[k]) != "prove") continue;
        // A path that ends at "prove" has no run below it and falls back to its parent folder.
        if (k + 1 >= parti.size()) break;
        // An absolute path splits into an empty first part, so joining with "/" restores the
        // leading slash.
        std::string chiave = parti[0];
        for (std::size_t j = 1; j <= k + 1; ++j) chiave += "/" + parti[j];
        return chiave;
    }
    return percorso.substr(0, percorso.rfind('/'));
}

std::vector<std::string> immaginiNumerate(const std::string& cartella) {
    std::vector<std::string> percorsi;
    if (eRiservata(cartella)) return percorsi;
    std::vector<std::string> nomi = elencaCartella(cartella);
    // Sorted so that the item's paths do not depend on the order of the listing.
    std::sort(nomi.begin(), nomi.end());
    for (const auto& n : nomi)
        if (suffissoFotogramma(minuscolo(n)) && haCifra(n)) percorsi.push_back(cartella + "/" + n);
    return percorsi;
}

}  // namespace

bool eFotogrammaNumerato(const std::string& nome) {
    return suffissoFotogramma(minuscolo(nome)) && haCarattereNumerico(nome);
}

void contaFotogramma(ConteggioFotogrammi& conto, const std::string& nome, std::int64_t byte, double tempo) {
    if (eFotogrammaNumerato(nome)) {
        conto.byteImmagini += byte;
        conto.immagini += 1;
        if (tempo > conto.recente) conto.recente = tempo;
    } else if (minuscolo(nome) != ".ds_store") {
        // These bytes later keep the folder from being `pura`, so its images are offered one by
        // one and this file stays.
        conto.altriByte += byte;
    }
}

std::vector<CartellaFotogrammi> valutaCartelleFotogrammi(const std::map<std::string, ConteggioFotogrammi>& conti) {
    std::vector<CartellaFotogrammi> tenute;
    for (const auto& [cartella, c] : conti) {
        // Both minimums must be met, and they are checked before `pura`, which may have to list
        // the folder.
        if (c.immagini < limiti::immaginiMinimeFotogrammi || c.byteImmagini < limiti::sogliaFotogrammiByte) continue;
        tenute.push_back({cartella, c.byteImmagini, c.recente, pura(cartella, c), c.immagini});
    }
    return tenute;
}

void guardaFotogrammi(const CorsaDelGiro& corsa, const std::vector<CartellaFotogrammi>& cartelle) {
    std::map<std::string, std::vector<const CartellaFotogrammi*>> gruppi;
    // Untouchable folders drop out before grouping, so they add nothing to a group's bytes or
    // count. The pointers refer to elements of `cartelle`, which outlives the map.
    for (const auto& c : cartelle)
        if (!percorsoIntoccabile(c.percorso)) gruppi[chiaveGruppo(c.percorso)].push_back(&c);
    for (const auto& [chiave, membri] : gruppi) {
        std::int64_t byte = 0;
        std::int64_t immagini = 0;
        double recente = 0;
        std::vector<std::string> percorsi;
        for (const CartellaFotogrammi* c : membri) {
            byte += c->byteImmagini;
            immagini += c->immagini;
            recente = std::max(recente, c->recente);
            if (c->pura) {
                percorsi.push_back(c->percorso);
            } else {
                auto dentro = immaginiNumerate(c->percorso);
                percorsi.insert(percorsi.end(), dentro.begin(), dentro.end());
            }
        }
        // The tally's times are seconds since 1970, so they are shifted to Momento's own origin.
        // The group takes the date of its newest image.
        const Momento data{recente - Momento::differenza1970};
        Ritrovamento r;
        r.grado = 3;
        r.gruppo = gruppoGenerazioni;
        r.titolo = titoloFotogrammi(relativoACasa(chiave, corsa.casa));
        r.percorsi = std::move(percorsi);
        r.byte = byte;
        r.spiegazione = spiegaFotogrammi(immagini, membri.size(), giorniDa(data).value_or(0));
        r.cosaPerdi = perdiFotogrammi;
        r.azione = VoceSpazio::Azione::cestino();
        r.data = data;
        corsa.voci->aggiungi(std::move(r));
    }
}

}  // namespace velto
