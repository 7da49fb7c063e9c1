/*
 * Converts quarantine entries to and from their JSON cards and reads the cards back from disk. A
 * card passes several gates on the way in: the folder name, a capped read, the parse, then the
 * match with its folder and valido, which checks the parts that paths are built from. tutti does
 * this for each folder, so a broken card drops its own entry and not the list. testoScheda and
 * schedaDaTesto must agree on the keys, because an optional one left out is read back as unset or
 * false.
 */
#include "motore/Antivirus/ElementoQuarantena.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

#include "motore/Analisi/StrumentiFile.h"
#include "motore/Formato/DataIso.h"
#include "piattaforma/LetturaFile.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/PercorsoJson.h"

namespace velto {

namespace {

// 1 MiB, the limit handed to the read of a card.
constexpr std::size_t massimoByteScheda = 1 << 20;

// "yyyyMMdd-HHmmss-" followed by a usable name.
bool idDellaForma(const std::string& id) {
    // Eight digits, a dash, six digits and a dash make 16 characters, with the dashes at 8 and 15.
    // The length must exceed 16 so that a name follows. Whether the digits form a real date is not
    // checked.
    constexpr std::size_t prefisso = 16;
    if (id.size() <= prefisso || id[8] != '-' || id[15] != '-') return false;
    for (std::size_t i = 0; i < 15; ++i)
        if (i != 8 && !std::isdigit(static_cast<unsigned char>(id[i]))) return false;
    return nomeSicuro(id);
}

std::string ultimoNome(const std::string& percorso) {
    const auto barra = percorso.find_last_of('/');
    return barra == std::string::npos ? percorso : percorso.substr(barra + 1);
}

}  // namespace

// Such a name, appended to a folder, stays directly inside it: "..", or a name with a slash, could
// lead elsewhere.
bool nomeSicuro(std::string_view nome) {
    return !nome.empty() && nome != "." && nome != ".." && nome.find('/') == std::string_view::npos;
}

std::filesystem::path ElementoQuarantena::cartella() { return luoghi().quarantenaUtente(); }

std::string ElementoQuarantena::percorsoInQuarantena() const {
    const std::string nome = ultimoNome(originale);
    if (aiutante) return (luoghi().quarantenaAiutante() / *aiutante / nome).string();
    return (cartellaElemento() / nome).string();
}

bool ElementoQuarantena::valido() const {
    if (!idDellaForma(id) || originale.empty() || originale[0] != '/') return false;
    if (!nomeSicuro(ultimoNome(originale))) return false;
    // Looks at each piece between slashes: "/a/../b" gives "", "a" and then "..", which is
    // refused, while "/a/..b" passes because only a piece of exactly two dots counts.
    for (std::size_t i = 0; i <= originale.size();) {
        const std::size_t fine = std::min(originale.find('/', i), originale.size());
        if (originale.compare(i, fine - i, "..") == 0 && fine - i == 2) return false;
        i = fine + 1;
    }
    return !aiutante || nomeSicuro(*aiutante);
}

std::string testoScheda(const ElementoQuarantena& e) {
    nlohmann::json j{{"data", dataIso(e.data)},
                     {"regole", e.regole},
                     {"sha256", e.sha256},
                     {"byte", e.byte},
                     {"permessi", e.permessi},
                     {"conPassword", e.conPassword}};
    // The id carries the file's name: both keep their bytes.
    scriviPercorsoJson(j, "id", e.id);
    scriviPercorsoJson(j, "originale", e.originale);
    if (e.proprietario) j["proprietario"] = *e.proprietario;
    if (e.gruppo) j["gruppo"] = *e.gruppo;
    if (e.aiutante) j["aiutante"] = *e.aiutante;
    if (e.inCorso) j["inCorso"] = true;
    if (e.rimettendo) j["rimettendo"] = true;
    if (e.allaRadice) j["allaRadice"] = true;
    // With the replace handler, bytes that are not valid UTF-8 are substituted; the default
    // handler would throw on them.
    return j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<ElementoQuarantena> schedaDaTesto(std::string_view testo) {
    // With exceptions turned off, broken text gives a discarded value, which is not an object and
    // so ends at the next test.
    const auto j = nlohmann::json::parse(testo, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    try {
        ElementoQuarantena e;
        const auto id = leggiPercorsoJson(j, "id");
        if (!id) return std::nullopt;
        e.id = *id;
        const auto originale = leggiPercorsoJson(j, "originale");
        if (!originale) return std::nullopt;
        e.originale = *originale;
        // From here on at() throws for a missing key and get() for a wrong type; the catch below
        // turns either into no card.
        const auto data = dataDaIso(j.at("data").get<std::string>());
        if (!data) return std::nullopt;
        e.data = *data;
        e.regole = j.at("regole").get<std::vector<std::string>>();
        e.sha256 = j.at("sha256").get<std::string>();
        e.byte = j.at("byte").get<std::int64_t>();
        e.permessi = j.at("permessi").get<std::uint16_t>();
        e.conPassword = j.at("conPassword").get<bool>();
        // j is const, and operator[] on a const object must not be given a missing key, so
        // contains has to come first.
        if (j.contains("proprietario")) e.proprietario = j["proprietario"].get<std::uint32_t>();
        if (j.contains("gruppo")) e.gruppo = j["gruppo"].get<std::uint32_t>();
        if (j.contains("aiutante")) e.aiutante = j["aiutante"].get<std::string>();
        if (j.contains("inCorso")) e.inCorso = j["inCorso"].get<bool>();
        if (j.contains("rimettendo")) e.rimettendo = j["rimettendo"].get<bool>();
        if (j.contains("allaRadice")) e.allaRadice = j["allaRadice"].get<bool>();
        return e;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

std::optional<ElementoQuarantena> ElementoQuarantena::leggi(const std::string& nome) {
    // Tested before the name becomes part of a path to read.
    if (!nomeSicuro(nome)) return std::nullopt;
    const auto testo = leggiFileRegolare((cartella() / nome / nomeSchedaQuarantena).string(), massimoByteScheda);
    if (!testo) return std::nullopt;
    auto e = schedaDaTesto(*testo);
    // cartellaElemento is built from the id, so a card with another id would point operations at a
    // different entry's folder.
    if (!e || e->id != nome || !e->valido()) return std::nullopt;
    return e;
}

std::vector<ElementoQuarantena> ElementoQuarantena::tutti() {
    std::vector<ElementoQuarantena> elenco;
    for (const auto& nome : elencaCartella(cartella().string()))
        if (auto e = leggi(nome); e && !e->inCorso) elenco.push_back(std::move(*e));
    std::stable_sort(elenco.begin(), elenco.end(),
                     [](const ElementoQuarantena& a, const ElementoQuarantena& b) { return a.data > b.data; });
    return elenco;
}

}  // namespace velto
