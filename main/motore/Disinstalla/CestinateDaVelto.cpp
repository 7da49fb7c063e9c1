#include "motore/Disinstalla/CestinateDaVelto.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <vector>

#include "motore/Disinstalla/LimitiDisinstalla.h"
#include "piattaforma/FileAtomico.h"
#include "piattaforma/JsonLimitato.h"
#include "piattaforma/LetturaFile.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/PercorsoJson.h"
#include "piattaforma/QuestoProcesso.h"

namespace velto::Disinstalla {
namespace {

namespace fs = std::filesystem;

// One item of the Trash as it stands: a later one of the same name differs
// in its inode or in its record's deletion date.
struct Voce {
    std::string nome;
    std::uint64_t dispositivo = 0;
    std::uint64_t inode = 0;
    std::string record;
    bool operator==(const Voce&) const = default;
};

fs::path fileCestinate() { return luoghi().supportoApp() / "cestinate-da-velto.json"; }

// The writes read the record, add to it and put it back whole: two at once would lose one.
std::mutex& lucchetto() {
    static std::mutex m;
    return m;
}

// The item at `nelCestino` when it lies directly in the user's Trash with its record.
std::optional<Voce> voceNelCestino(const std::string& nelCestino) {
    const fs::path p(nelCestino);
    const std::string nome = p.filename().string();
    if (nome.empty() || nome == "." || nome == ".." || p.parent_path() != luoghi().cestino() / "files") return std::nullopt;
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) return std::nullopt;
    const auto record = leggiFileRegolare((luoghi().cestino() / "info" / (nome + ".trashinfo")).string(),
                                          limitiDisinstalla::massimoVoceDesktopByte);
    if (!record) return std::nullopt;
    return Voce{nome, static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino), *record};
}

std::optional<Voce> voceDelFile(const nlohmann::json& e) {
    if (!e.is_object()) return std::nullopt;
    const auto nome = leggiPercorsoJson(e, "nome");
    const auto record = leggiPercorsoJson(e, "record");
    const auto dispositivo = e.find("dispositivo");
    const auto inode = e.find("inode");
    if (!nome || !record || dispositivo == e.end() || inode == e.end() || !dispositivo->is_number_unsigned() ||
        !inode->is_number_unsigned())
        return std::nullopt;
    return Voce{*nome, dispositivo->get<std::uint64_t>(), inode->get<std::uint64_t>(), *record};
}

// What the file holds; an entry that does not read whole is left out, and a
// file that is not a plain one of this user's reads as empty.
std::vector<Voce> leggiVoci() {
    if (luoghi().datiRifiutati) return {};
    const fs::path file = fileCestinate();
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != utenteEffettivoDiQuestoProcesso())
        return {};
    const auto testo = leggiFileRegolare(file.string(), limitiDisinstalla::massimoCestinateByte);
    if (!testo) return {};
    const auto j = jsonLimitato(*testo);
    const auto elenco = j.is_object() ? j.find("cestinate") : j.end();
    if (elenco == j.end() || !elenco->is_array()) return {};
    std::vector<Voce> voci;
    for (const auto& e : *elenco)
        if (auto v = voceDelFile(e)) voci.push_back(std::move(*v));
    return voci;
}

bool ancoraNelCestino(const Voce& v) {
    const auto ora = voceNelCestino((luoghi().cestino() / "files" / v.nome).string());
    return ora && *ora == v;
}

}  // namespace

bool ricordaCestinataDaVelto(const std::string& nelCestino) {
    const auto nuova = voceNelCestino(nelCestino);
    if (!nuova || luoghi().datiRifiutati) return false;
    std::lock_guard g(lucchetto());
    auto voci = leggiVoci();
    std::erase_if(voci, [&](const Voce& v) { return v == *nuova || !ancoraNelCestino(v); });
    voci.push_back(*nuova);
    if (voci.size() > limitiDisinstalla::massimoCestinate)
        voci.erase(voci.begin(), voci.end() - static_cast<std::ptrdiff_t>(limitiDisinstalla::massimoCestinate));
    nlohmann::json elenco = nlohmann::json::array();
    for (const auto& v : voci) {
        nlohmann::json e;
        scriviPercorsoJson(e, "nome", v.nome);
        scriviPercorsoJson(e, "record", v.record);
        e["dispositivo"] = v.dispositivo;
        e["inode"] = v.inode;
        elenco.push_back(std::move(e));
    }
    // Velto's data folder is the user's: never written through a link put in its place.
    return scriviFileAtomicoSenzaCollegamenti(fileCestinate(), nlohmann::json{{"cestinate", elenco}}.dump() + "\n");
}

bool cestinataDaVelto(const std::string& nelCestino) {
    const auto voce = voceNelCestino(nelCestino);
    if (!voce) return false;
    std::lock_guard g(lucchetto());
    const auto voci = leggiVoci();
    return std::find(voci.begin(), voci.end(), *voce) != voci.end();
}

}  // namespace velto::Disinstalla
