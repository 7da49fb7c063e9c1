/*
 * Collects the panics and app crashes of the last 30 days and turns the repeated ones into a row.
 * leggiRapportiCrash walks the folders, filters entries by kind, age and name, and hands the
 * `.ips` files to leggiRapporto, which reads their header by text search, without a JSON parser.
 * Both fill one Conteggio, whose order is settled by the sorts at the end. A folder that cannot be
 * opened or a report that cannot be read adds nothing, so an empty result does not prove that
 * nothing crashed.
 */
#include "motore/Controlli/RapportiCrash.h"

#include <algorithm>
#include <limits>

#include "motore/Controlli/TestiControllo.h"
#include "piattaforma/LetturaFile.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Minuscolo.h"

namespace fs = std::filesystem;

namespace velto {
namespace {

constexpr auto finestraRapporti = std::chrono::seconds(2'592'000);   // 30 days
// A field that lies beyond this many bytes is not found, and the report is then treated as if it
// lacked it.
constexpr std::size_t intestazioneMassimaByte = 600;
constexpr std::size_t appNominateMassime = 3;

// Stops at the largest int, because going past it would be undefined behaviour.
int piuUno(int n) { return n == std::numeric_limits<int>::max() ? n : n + 1; }

// The text value of `"campo":"…"` in a header, searched as plain text; nothing
// when the field is missing or its quote never closes.
std::optional<std::string> valoreTesto(const std::string& intestazione, const std::string& campo) {
    // The colon and the opening quote belong to the key, so a number or a value after a space does
    // not match: `"app_name":"Foo"` gives Foo, `"app_name": "Foo"` gives nothing.
    const std::string chiave = "\"" + campo + "\":\"";
    const auto inizio = intestazione.find(chiave);
    if (inizio == std::string::npos) return std::nullopt;
    const auto da = inizio + chiave.size();
    const auto a = intestazione.find('"', da);
    if (a == std::string::npos) return std::nullopt;
    return intestazione.substr(da, a - da);
}

// The bare number of `"campo":…` in a header (its digits); empty when there is none.
std::string valoreNumero(const std::string& intestazione, const std::string& campo) {
    const std::string chiave = "\"" + campo + "\":";
    const auto inizio = intestazione.find(chiave);
    if (inizio == std::string::npos) return {};
    const auto da = inizio + chiave.size();
    // Stops at the first character that is not a digit: `"is_first_party":1,` gives "1", while a
    // quoted value gives an empty text.
    auto a = da;
    while (a < intestazione.size() && intestazione[a] >= '0' && intestazione[a] <= '9') ++a;
    return intestazione.substr(da, a - da);
}

// The first non-empty line of a report's first bytes: its JSON header.
std::string intestazione(const std::string& byte) {
    std::size_t da = 0;
    while (da <= byte.size()) {
        // Without a newline the line runs to the end of the bytes, so a header cut short is still
        // returned. An empty line has `a` equal to `da` and is skipped; at the end `da` becomes
        // size + 1, which ends the loop.
        const auto a = std::min(byte.find('\n', da), byte.size());
        if (a > da) return byte.substr(da, a - da);
        da = a + 1;
    }
    return {};
}

// Names sit in a vector instead of a map because the order first met decides ties in the final
// stable sort.
struct Conteggio {
    RapportiCrash r;
    std::vector<std::pair<std::string, int>> perNome;   // in the order first met

    void crashDi(const std::string& nome) {
        auto it = std::find_if(perNome.begin(), perNome.end(), [&](const auto& p) { return p.first == nome; });
        if (it == perNome.end()) perNome.emplace_back(nome, 1);
        else it->second = piuUno(it->second);
    }
};

void leggiRapporto(const fs::path& file, Orologio::Istante quando, Conteggio& c) {
    // Reports are other programs' files: never a link or a FIFO, never more than the header.
    const auto byte = leggiInizioFileRegolare(file.string(), intestazioneMassimaByte);
    if (!byte || byte->empty()) return;
    const std::string testa = intestazione(*byte);
    const auto tipo = valoreTesto(testa, "bug_type");
    // A missing type equals neither value, so such a report is dropped at the next test.
    if (tipo == "210") return c.r.panic.push_back(quando);
    if (tipo != "309") return;
    const std::string bundle = valoreTesto(testa, "bundleID").value_or("");
    // These go into a single total without a name, and so cannot appear in the row of apps that
    // close by themselves.
    if (valoreNumero(testa, "is_first_party") == "1" || bundle.starts_with("com.apple."))
        return void(c.r.crashApple = piuUno(c.r.crashApple));
    // Without an app name in the header, the file name up to its first hyphen is used: "Foo-1.ips"
    // gives "Foo". With no hyphen the whole file name is kept.
    const std::string nomeFile = file.filename().string();
    c.crashDi(valoreTesto(testa, "app_name").value_or(nomeFile.substr(0, nomeFile.find('-'))));
}

}  // namespace

std::vector<fs::path> cartelleRapporti(const fs::path& casa, const fs::path& radice) {
    return {casa / "Library/Logs/DiagnosticReports", radice / "Library/Logs/DiagnosticReports", radice / "var/crash"};
}

RapportiCrash leggiRapportiCrash(const std::vector<fs::path>& cartelle, Orologio::Istante adesso) {
    const auto limite = adesso - finestraRapporti;
    Conteggio c;
    for (const auto& cartella : cartelle) {
        std::vector<fs::path> voci;
        std::error_code ec;
        for (const auto& voce : fs::directory_iterator(cartella, ec)) voci.push_back(voce.path());
        std::sort(voci.begin(), voci.end());   // the same order at every run
        for (const auto& voce : voci) {
            // symlink_status does not follow links, so a link to a regular file is skipped too.
            if (!fs::is_regular_file(fs::symlink_status(voce, ec))) continue;
            const auto scritto = fs::last_write_time(voce, ec);
            if (ec) continue;
            // File times use a clock of their own; they are converted to the system clock before
            // being compared with `limite`.
            const auto quando = std::chrono::time_point_cast<Orologio::Istante::duration>(
                std::chrono::file_clock::to_sys(scritto));
            if (quando <= limite) continue;
            const std::string nome = minuscolo(voce.filename().string());
            // Tested before the extension, so a panic report ending in `.ips` is counted once, by
            // its name alone and without being opened.
            if (nome.find("panic") != std::string::npos) c.r.panic.push_back(quando);
            else if (nome.ends_with(".ips")) leggiRapporto(voce, quando, c);
        }
    }
    // Needed because the entries arrive folder by folder and in path order, not by time.
    std::sort(c.r.panic.begin(), c.r.panic.end(), std::greater<>());
    std::stable_sort(c.perNome.begin(), c.perNome.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    c.r.crash = std::move(c.perNome);
    return c.r;
}

RapportiCrash leggiRapportiCrash() {
    return leggiRapportiCrash(cartelleRapporti(luoghi().casa, luoghi().radice), orologio().adesso());
}

std::vector<RigaRisultato> righeChiusureDaSole(const RapportiCrash& rapporti) {
    // Counts distinct apps, not crashes: one app that crashed ten times gives no row.
    if (rapporti.crash.size() < 2) return {};
    std::string valore;
    // The list is already sorted, so its first three are the worst; the value reads like "Foo 5,
    // Bar 2, Baz 1".
    for (std::size_t i = 0; i < std::min(rapporti.crash.size(), appNominateMassime); ++i) {
        if (i) valore += ", ";
        valore += rapporti.crash[i].first + " " + std::to_string(rapporti.crash[i].second);
    }
    return {RigaRisultato::nuova(rigaSiChiudonoDaSole, std::move(valore), RigaRisultato::Livello::info)};
}

}  // namespace velto
