/*
 * Measures one level of a folder for the map: it picks the entries to show, weighs each with all
 * it contains, gathers the small files into one node and sorts by size. The nodes can be turned
 * into JSON text and read back. The last functions deal with command arguments:
 * `argomentiFiglioRifiutati` reports a bad value, while the two readers beside it quietly fall
 * back, so the check has to run first for an error to be noticed.
 */
#include "motore/Analisi/NodoMappa.h"

#include <sys/stat.h>

#include <algorithm>
#include <mutex>

#include <nlohmann/json.hpp>

#include "motore/Analisi/LimitiAnalisi.h"
#include "motore/Analisi/Parallelo.h"
#include "motore/Analisi/PesaturaParallela.h"
#include "motore/Analisi/PesoPercorso.h"
#include "motore/Analisi/Sorgenti/GiroFileUtente.h"
#include "motore/Analisi/StrumentiFile.h"
#include "motore/Analisi/TestiAnalisi.h"
#include "motore/Formato/FormatoByte.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/PercorsoJson.h"
#include "piattaforma/Testo.h"

namespace velto {

namespace {

// The own blocks of a folder that cannot be opened: what `du` counts of it.
std::int64_t blocchiPropri(const std::string& percorso) {
    // `st_blocks` counts units of 512 bytes, so 8 blocks give 4096. `lstat` measures a link itself
    // rather than its target, and a path it can't examine gives 0.
    struct stat st {};
    return ::lstat(percorso.c_str(), &st) == 0 ? static_cast<std::int64_t>(st.st_blocks) * 512 : 0;
}

// One per name, at the same index as the name. Both ways of weighing fill it, so `misuraNodiMappa`
// treats their results alike.
struct PesoNodo {
    std::int64_t byte = 0;
    bool cartella = false;
    bool nonLetta = false;
};

// `base` is the folder's path ending in "/".
void pesaUnoPerUno(const std::string& base, const std::vector<std::string>& nomi, std::vector<PesoNodo>& pesi) {
    // Held only while a result is stored; the weighing itself runs outside it, or the tasks would
    // wait for one another.
    std::mutex lucchetto;
    perOgniInParallelo(nomi.size(), [&](std::size_t i) {
        const std::string percorso = base + nomi[i];
        struct stat st {};
        // With `lstat` a symbolic link to a folder is not a folder here.
        const bool eCartella = ::lstat(percorso.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        const auto peso = pesaPercorso(percorso);
        std::lock_guard b(lucchetto);
        pesi[i].cartella = eCartella;
        pesi[i].nonLetta = eCartella && !peso;
        pesi[i].byte = peso ? peso->liberabile : eCartella ? blocchiPropri(percorso) : 0;
    });
}

// Hands over all the paths in one call and matches the results by position. A folder can have a
// total and still be marked unread, when only some of its contents could be counted.
void pesaInsieme(const std::string& base, const std::vector<std::string>& nomi, std::vector<PesoNodo>& pesi) {
    std::vector<std::string> percorsi;
    percorsi.reserve(nomi.size());
    for (const auto& n : nomi) percorsi.push_back(base + n);
    const auto alberi = pesaAlberiInParallelo(percorsi);
    for (std::size_t i = 0; i < nomi.size(); ++i) {
        const PesoAlbero& a = alberi[i];
        pesi[i].cartella = a.cartella;
        pesi[i].nonLetta = a.cartella && (!a.byte || a.nonLetto);
        pesi[i].byte = a.byte ? *a.byte : a.cartella ? blocchiPropri(percorsi[i]) : 0;
    }
}

// The entries the level shows. A folder mounted from another file system is
// no part of this disk's used space. The home shows what its map row, "File
// personali", counts: its loose files and the folders the tour walks; the
// hidden folders, the Library and the Applications are rows of their own.
std::vector<std::string> nomiDelLivello(const std::string& cartella, const std::string& base) {
    std::vector<std::string> nomi = elencaCartella(cartella);
    // Removed before the weighing, so its bytes don't reach the loose files' sum either.
    std::erase(nomi, ".DS_Store");
    // `stat` follows a link, so a level opened through one is compared with the file system of its
    // target. If it fails, the list goes back unfiltered.
    struct stat sopra {};
    if (::stat(cartella.c_str(), &sopra) != 0) return nomi;
    const bool casa = cartella == luoghi().casa.string();
    const std::vector<std::string> radici = casa ? radiciDelGiro(cartella) : std::vector<std::string>{};
    std::erase_if(nomi, [&](const std::string& n) {
        struct stat st {};
        // Only folders are filtered: files, links and entries that can't be examined stay in the
        // list.
        if (::lstat((base + n).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
        if (st.st_dev != sopra.st_dev) return true;
        return casa && std::find(radici.begin(), radici.end(), base + n) == radici.end();
    });
    return nomi;
}

}  // namespace

std::vector<NodoMappa> misuraNodiMappa(const std::string& cartella) {
    // Exactly one slash joins folder and name: "/Users" becomes "/Users/", while "/" stays as it
    // is and doesn't give "//Users".
    const std::string base = cartella.ends_with('/') ? cartella : cartella + "/";
    const std::vector<std::string> nomi = nomiDelLivello(cartella, base);
    std::vector<PesoNodo> pesi(nomi.size());
    // Clone accounting and the reserved folders need every path spelt out:
    // with either in force, each entry is weighed by the full measure.
    if (bastaLaPesaturaCondivisa()) pesaInsieme(base, nomi, pesi);
    else pesaUnoPerUno(base, nomi, pesi);
    std::vector<NodoMappa> nodi;
    std::int64_t sciolti = 0;
    for (std::size_t i = 0; i < nomi.size(); ++i) {
        const PesoNodo& p = pesi[i];
        // Only files are gathered: a folder under the threshold keeps its own node, so it can
        // still be told apart.
        if (!p.cartella && p.byte < limiti::sogliaNodoMappaByte) {
            sciolti += p.byte;
            continue;
        }
        nodi.push_back({nomi[i], base + nomi[i], p.byte, p.cartella, p.nonLetta});
    }
    // This node stands for many files, so its path is the level's own, with the closing slash.
    if (sciolti > 0) nodi.push_back({nomeFileSciolti, base, sciolti, false});
    // Entries of equal size keep the order they were listed in.
    std::stable_sort(nodi.begin(), nodi.end(), [](const NodoMappa& a, const NodoMappa& b) { return a.byte > b.byte; });
    return nodi;
}

namespace {

// As scriviPercorsoJson, in an object that keeps its keys in order.
void scriviNome(nlohmann::ordered_json& j, const std::string& chiave, const std::string& nome) {
    // `dump` throws on text that is not valid UTF-8. Such a name is written twice: repaired under
    // its key, and as exact bytes in hexadecimal under the key plus "Byte", such as "nomeByte".
    if (eUtf8Valido(nome)) {
        j[chiave] = nome;
        return;
    }
    j[chiave] = riparaUtf8(nome);
    j[chiave + "Byte"] = inEsadecimale(nome);
}

}  // namespace

std::string codificaNodiMappa(const std::vector<NodoMappa>& nodi) {
    try {
        nlohmann::ordered_json lista = nlohmann::ordered_json::array();
        for (const auto& n : nodi) {
            nlohmann::ordered_json j;
            scriviNome(j, "nome", n.nome);
            scriviNome(j, "percorso", n.percorso);
            j["byte"] = n.byte;
            j["cartella"] = n.cartella;
            // Written only when true; the decoder takes a missing key as false.
            if (n.nonLetta) j["nonLetta"] = true;
            lista.push_back(std::move(j));
        }
        return lista.dump();
    } catch (const std::exception&) {
        return "[]";
    }
}

std::optional<std::vector<NodoMappa>> decodificaNodiMappa(std::string_view json) {
    try {
        const auto lista = nlohmann::json::parse(json);
        if (!lista.is_array()) return std::nullopt;
        std::vector<NodoMappa> nodi;
        for (const auto& j : lista) {
            NodoMappa n;
            auto nome = leggiPercorsoJson(j, "nome");
            auto percorso = leggiPercorsoJson(j, "percorso");
            // One bad node rejects the whole list. The integer test is needed because `get` would
            // turn 12.5 into 12 without complaint; a missing key makes `at` throw, which ends in
            // the same empty answer.
            if (!nome || !percorso || !j.at("byte").is_number_integer()) return std::nullopt;
            n.nome = std::move(*nome);
            n.percorso = std::move(*percorso);
            n.byte = j.at("byte").get<std::int64_t>();
            n.cartella = j.at("cartella").get<bool>();
            n.nonLetta = j.value("nonLetta", false);
            nodi.push_back(std::move(n));
        }
        return nodi;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string testoPesoNodo(const NodoMappa& nodo) {
    // The bytes of a folder not fully read are only what could be counted, so the text says so.
    return testoByte(nodo.byte) + (nodo.nonLetta ? nodoNonLettoPerIntero : "");
}

GradoControllo gradoDaArgomenti(const std::vector<std::string>& argomenti) {
    const auto it = std::find(argomenti.begin(), argomenti.end(), "--grado");
    // The second test keeps `it[1]` inside the list when "--grado" is the last argument.
    if (it == argomenti.end() || it + 1 == argomenti.end()) return GradoControllo::intermedio;
    if (it[1] == "leggero") return GradoControllo::leggero;
    if (it[1] == "profondo") return GradoControllo::profondo;
    return GradoControllo::intermedio;
}

// No value means the arguments are accepted; otherwise the text is the reason for refusal. The map
// is examined first, so when it is asked for, "--grado" is not checked at all.
std::optional<std::string> argomentiFiglioRifiutati(const std::vector<std::string>& argomenti) {
    const auto fine = argomenti.end();
    const auto analisi = std::find(argomenti.begin(), fine, "--analisi-figlio");
    const auto mappa = std::find(argomenti.begin(), fine, "--mappa-figlio");
    if (mappa != fine) {
        if (mappa + 1 == fine) return std::string(mappaSenzaCartella);
        const std::string& c = mappa[1];
        // Without the cast, where `char` is signed, the bytes of accented letters would be
        // negative, fall below 0x20 and get the folder refused.
        const bool unaRiga = std::none_of(c.begin(), c.end(), [](char x) { return static_cast<unsigned char>(x) < 0x20 || x == 0x7f; });
        if (c.empty() || c.front() != '/' || !unaRiga || !eUtf8Valido(c)) return std::string(mappaCartellaNonAssoluta);
        return std::nullopt;
    }
    if (analisi == fine) return std::nullopt;
    const auto grado = std::find(argomenti.begin(), fine, "--grado");
    // Leaving "--grado" out is accepted, since `gradoDaArgomenti` then chooses the middle level.
    if (grado == fine) return std::nullopt;
    if (grado + 1 == fine || (grado[1] != "leggero" && grado[1] != "intermedio" && grado[1] != "profondo"))
        return std::string(gradoSconosciuto);
    return std::nullopt;
}

// Returns the argument as given; that it is an absolute path is checked only in
// `argomentiFiglioRifiutati`.
std::optional<std::string> cartellaMappaDaArgomenti(const std::vector<std::string>& argomenti) {
    const auto it = std::find(argomenti.begin(), argomenti.end(), "--mappa-figlio");
    if (it == argomenti.end() || it + 1 == argomenti.end()) return std::nullopt;
    return it[1];
}

}  // namespace velto
