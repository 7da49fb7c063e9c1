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
#include "piattaforma/Luoghi.h"
#include "piattaforma/Testo.h"

namespace velto {

namespace {

// `base` is the folder's path ending in "/".
void pesaUnoPerUno(const std::string& base, const std::vector<std::string>& nomi, std::vector<std::int64_t>& byte,
                   std::vector<char>& cartelle) {
    std::mutex lucchetto;
    perOgniInParallelo(nomi.size(), [&](std::size_t i) {
        const std::string percorso = base + nomi[i];
        struct stat st {};
        const bool eCartella = ::lstat(percorso.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        const auto peso = pesaPercorso(percorso);
        std::lock_guard b(lucchetto);
        byte[i] = peso ? peso->liberabile : 0;
        cartelle[i] = eCartella;
    });
}

void pesaInsieme(const std::string& base, const std::vector<std::string>& nomi, std::vector<std::int64_t>& byte,
                 std::vector<char>& cartelle) {
    std::vector<std::string> percorsi;
    percorsi.reserve(nomi.size());
    for (const auto& n : nomi) percorsi.push_back(base + n);
    const auto pesi = pesaAlberiInParallelo(percorsi);
    for (std::size_t i = 0; i < nomi.size(); ++i) {
        byte[i] = pesi[i].byte.value_or(0);
        cartelle[i] = pesi[i].cartella;
    }
}

// The entries the level shows. A folder mounted from another file system is
// no part of this disk's used space. The home shows what its map row, "File
// personali", counts: its loose files and the folders the tour walks; the
// hidden folders, the Library and the Applications are rows of their own.
std::vector<std::string> nomiDelLivello(const std::string& cartella, const std::string& base) {
    std::vector<std::string> nomi = elencaCartella(cartella);
    std::erase(nomi, ".DS_Store");
    struct stat sopra {};
    if (::stat(cartella.c_str(), &sopra) != 0) return nomi;
    const bool casa = cartella == luoghi().casa.string();
    const std::vector<std::string> radici = casa ? radiciDelGiro(cartella) : std::vector<std::string>{};
    std::erase_if(nomi, [&](const std::string& n) {
        struct stat st {};
        if (::lstat((base + n).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
        if (st.st_dev != sopra.st_dev) return true;
        return casa && std::find(radici.begin(), radici.end(), base + n) == radici.end();
    });
    return nomi;
}

}  // namespace

std::vector<NodoMappa> misuraNodiMappa(const std::string& cartella) {
    const std::string base = cartella.ends_with('/') ? cartella : cartella + "/";
    const std::vector<std::string> nomi = nomiDelLivello(cartella, base);
    std::vector<std::int64_t> byte(nomi.size(), 0);
    std::vector<char> cartelle(nomi.size(), 0);
    // Clone accounting and the reserved folders need every path spelt out:
    // with either in force, each entry is weighed by the full measure.
    if (bastaLaPesaturaCondivisa()) pesaInsieme(base, nomi, byte, cartelle);
    else pesaUnoPerUno(base, nomi, byte, cartelle);
    std::vector<NodoMappa> nodi;
    std::int64_t sciolti = 0;
    for (std::size_t i = 0; i < nomi.size(); ++i) {
        if (!cartelle[i] && byte[i] < limiti::sogliaNodoMappaByte) {
            sciolti += byte[i];
            continue;
        }
        nodi.push_back({nomi[i], base + nomi[i], byte[i], cartelle[i] != 0});
    }
    if (sciolti > 0) nodi.push_back({nomeFileSciolti, base, sciolti, false});
    std::stable_sort(nodi.begin(), nodi.end(), [](const NodoMappa& a, const NodoMappa& b) { return a.byte > b.byte; });
    return nodi;
}

std::string codificaNodiMappa(const std::vector<NodoMappa>& nodi) {
    try {
        nlohmann::ordered_json lista = nlohmann::ordered_json::array();
        for (const auto& n : nodi) {
            if (!eUtf8Valido(n.nome) || !eUtf8Valido(n.percorso)) continue;
            nlohmann::ordered_json j;
            j["nome"] = n.nome;
            j["percorso"] = n.percorso;
            j["byte"] = n.byte;
            j["cartella"] = n.cartella;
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
            n.nome = j.at("nome").get<std::string>();
            n.percorso = j.at("percorso").get<std::string>();
            if (!j.at("byte").is_number_integer()) return std::nullopt;
            n.byte = j.at("byte").get<std::int64_t>();
            n.cartella = j.at("cartella").get<bool>();
            nodi.push_back(std::move(n));
        }
        return nodi;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

GradoControllo gradoDaArgomenti(const std::vector<std::string>& argomenti) {
    const auto it = std::find(argomenti.begin(), argomenti.end(), "--grado");
    if (it == argomenti.end() || it + 1 == argomenti.end()) return GradoControllo::intermedio;
    if (it[1] == "leggero") return GradoControllo::leggero;
    if (it[1] == "profondo") return GradoControllo::profondo;
    return GradoControllo::intermedio;
}

std::optional<std::string> cartellaMappaDaArgomenti(const std::vector<std::string>& argomenti) {
    const auto it = std::find(argomenti.begin(), argomenti.end(), "--mappa-figlio");
    if (it == argomenti.end() || it + 1 == argomenti.end()) return std::nullopt;
    return it[1];
}

}  // namespace velto
