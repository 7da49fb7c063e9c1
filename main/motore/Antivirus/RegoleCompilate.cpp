#include "motore/Antivirus/RegoleCompilate.h"

#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <system_error>

#include "motore/Analisi/StrumentiFile.h"
#include "motore/Antivirus/Impronte.h"
#include "piattaforma/FileAtomico.h"
#include "piattaforma/JsonLimitato.h"
#include "piattaforma/Luoghi.h"

namespace velto::RegoleCompilate {
namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

constexpr const char* prefisso = "regole-";

fs::path fileRegole(const std::string& chiave) { return luoghi().cacheApp() / (prefisso + chiave + ".yarc"); }
fs::path fileResoconto(const std::string& chiave) { return luoghi().cacheApp() / (prefisso + chiave + ".json"); }

std::string identita(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return file.string() + " -\n";
    std::ostringstream o;
    o << file.string() << ' ' << st.st_dev << ' ' << st.st_ino << ' ' << st.st_size << ' ' << st.st_mtim.tv_sec << '.'
      << st.st_mtim.tv_nsec << ' ' << st.st_ctim.tv_sec << '.' << st.st_ctim.tv_nsec << '\n';
    return o.str();
}

}  // namespace

std::string chiave(const std::vector<Fonte>& fonti) {
    std::string descrizione;
    for (const Fonte& f : fonti) {
        descrizione += f.spazio + ":\n";
        for (const fs::path& file : f.file) descrizione += identita(file);
    }
    return sha256Esadecimale(descrizione).substr(0, 32);
}

std::optional<Resoconto> leggiResoconto(const std::string& chiave) {
    std::ifstream f(fileResoconto(chiave), std::ios::binary);
    if (!f) return std::nullopt;
    std::ostringstream testo;
    testo << f.rdbuf();
    const Json j = jsonLimitato(testo.str());
    if (!j.is_object()) return std::nullopt;
    const auto regole = j.find("regole"), elastic = j.find("elastic"), rotte = j.find("rotte");
    if (regole == j.end() || !regole->is_number_integer() || elastic == j.end() || !elastic->is_number_integer() ||
        rotte == j.end() || !rotte->is_array())
        return std::nullopt;
    Resoconto r{regole->get<std::int64_t>(), elastic->get<std::int64_t>(), {}};
    for (const Json& rotta : *rotte) {
        if (!rotta.is_string()) return std::nullopt;
        r.rotte.push_back(rotta.get<std::string>());
    }
    return r;
}

std::unique_ptr<RegoleYara> carica(const std::string& chiave) { return caricaRegoleYara(fileRegole(chiave).string()); }

void salva(const std::string& chiave, const RegoleYara& regole, const Resoconto& resoconto) {
    std::error_code ec;
    fs::create_directories(luoghi().cacheApp(), ec);
    // The set goes in under a name of this process first: two processes saving
    // the same key at once each rename a whole file.
    const fs::path finale = fileRegole(chiave);
    const fs::path provvisorio = finale.string() + "." + std::to_string(::getpid());
    if (!regole.salva(provvisorio.string())) {
        fs::remove(provvisorio, ec);
        return;
    }
    fs::rename(provvisorio, finale, ec);
    if (ec) {
        fs::remove(provvisorio, ec);
        return;
    }
    Json j = Json::object();
    j["regole"] = resoconto.regole;
    j["elastic"] = resoconto.elastic;
    j["rotte"] = resoconto.rotte;
    scriviFileAtomico(fileResoconto(chiave), j.dump(2, ' ', false, Json::error_handler_t::replace) + "\n");
}

void cancellaAltre(const std::string& chiave) {
    const fs::path cache = luoghi().cacheApp();
    const std::string tenuta = prefisso + chiave + ".";
    for (const std::string& nome : elencaCartella(cache.string())) {
        if (!nome.starts_with(prefisso) || nome.starts_with(tenuta)) continue;
        std::error_code ec;
        fs::remove_all(cache / nome, ec);
    }
}

}  // namespace velto::RegoleCompilate
