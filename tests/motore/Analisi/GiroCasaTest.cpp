#include "motore/Analisi/GiroCasa.h"

#include <gtest/gtest.h>

#include <mutex>
#include <set>

#include "CatenaProfonda.h"
#include "motore/Sistema/Comandi.h"
#include "supporto/Fixture.h"

namespace velto {
namespace {

namespace fs = std::filesystem;
using prova::Catena;
using prova::CartellaTemporanea;
using prova::scriviFile;

std::int64_t du(const fs::path& p) { return std::stoll(eseguiComando("/usr/bin/du", {"-sxPB1", "--", p.string()})); }

// One walk over a home with both kinds of reader: every weighed tree (a root,
// a place named inside it, each entry of a folder with weighed children, a
// build output met by the tour) equals `du`, hard links once per tree and
// links never followed; the tour gets each of its files once, never those of
// a folder it skips or weighs; chains deeper than a path may be long are read
// to the bottom in both kinds.
TEST(GiroCasa, OgniLettoreHaLaSuaParteInUnSoloGiro) {
    CartellaTemporanea t;
    const fs::path casa = t / "casa";
    scriviFile(casa / ".nascosta/dentro/a.bin", std::string(300000, 'a'));
    scriviFile(casa / ".nascosta/fuori.bin", std::string(70000, 'b'));
    fs::create_hard_link(casa / ".nascosta/dentro/a.bin", casa / ".nascosta/stesso.bin");
    scriviFile(casa / ".cache/strumento/x/y.bin", std::string(90000, 'c'));
    scriviFile(casa / ".cache/file-sciolto", std::string(5000, 'd'));
    fs::create_directory_symlink(casa / ".nascosta", casa / ".cache/collegamento");
    const Catena nascostaProfonda(casa / ".profonda", 3000);
    scriviFile(casa / "Progetti/p/package.json", "{}");
    scriviFile(casa / "Progetti/p/node_modules/m/index.js", std::string(40000, 'e'));
    scriviFile(casa / "Progetti/p/src/main.js", std::string(8000, 'f'));
    scriviFile(casa / "Progetti/Foto.photoslibrary/x.jpg", std::string(8000, 'g'));
    fs::create_directory_symlink(casa / ".nascosta", casa / "Progetti/verso-nascosta");
    const Catena giroProfondo(casa / "Documenti", 3000);

    RegoleGiroCasa r;
    r.radiciGiro = {(casa / "Documenti").string(), (casa / "Progetti").string()};
    r.radiciPesate = {(casa / ".nascosta").string(), (casa / ".cache").string(), (casa / ".profonda").string(),
                      (casa / ".assente").string()};
    r.dichiarati = {(casa / ".nascosta/dentro").string(), (casa / ".nascosta/non-c-e").string()};
    r.conFigliPesati = {(casa / ".cache").string()};
    r.cartellaDelGiro = [](const std::string&, const std::string& nome) {
        if (nome == "node_modules") return RegoleGiroCasa::Cartella::pesa;
        if (nome.ends_with(".photoslibrary")) return RegoleGiroCasa::Cartella::salta;
        return RegoleGiroCasa::Cartella::entra;
    };
    std::mutex lucchetto;
    std::multiset<std::string> visti;
    r.fileDelGiro = [&](const std::string& cartella, std::vector<FileDelGiro>& file) {
        std::lock_guard b(lucchetto);
        for (const auto& f : file) visti.insert(cartella.substr(cartella.rfind('/') + 1) + "/" + f.nome);
    };
    std::vector<std::size_t> radici;
    r.radiceIniziata = [&](std::size_t i) { radici.push_back(i); };

    const auto pesi = percorriCasa(r).pesi;
    for (const char* p : {".nascosta", ".nascosta/dentro", ".cache", ".cache/strumento", ".cache/file-sciolto",
                          ".cache/collegamento", ".profonda", "Progetti/p/node_modules"}) {
        ASSERT_TRUE(pesi.contains((casa / p).string())) << p;
        EXPECT_EQ(pesi.at((casa / p).string()), du(casa / p)) << p;
    }
    EXPECT_FALSE(pesi.contains((casa / ".assente").string()));
    EXPECT_FALSE(pesi.contains((casa / ".nascosta/non-c-e").string()));
    EXPECT_EQ(pesi.size(), 8u);
    EXPECT_EQ(visti, (std::multiset<std::string>{"d/fondo.bin", "p/package.json", "src/main.js"}));
    EXPECT_EQ(radici, (std::vector<std::size_t>{0, 1}));
}

// A folder of very many files reaches the tour in pieces, each file once:
// what the walk holds at a time does not grow with the folder.
TEST(GiroCasa, UnaCartellaEnormeArrivaAPezzi) {
    CartellaTemporanea t;
    const fs::path molti = t / "Documenti/molti";
    fs::create_directories(molti);
    const int quanti = 9000;
    for (int i = 0; i < quanti; ++i) scriviFile(molti / ("f" + std::to_string(i)), "");
    RegoleGiroCasa r;
    r.radiciGiro = {(t / "Documenti").string()};
    std::mutex lucchetto;
    std::set<std::string> visti;
    std::size_t piuGrande = 0;
    r.fileDelGiro = [&](const std::string&, std::vector<FileDelGiro>& file) {
        std::lock_guard b(lucchetto);
        piuGrande = std::max(piuGrande, file.size());
        for (const auto& f : file) EXPECT_TRUE(visti.insert(f.nome).second) << f.nome;
    };
    percorriCasa(r);
    EXPECT_EQ(visti.size(), static_cast<std::size_t>(quanti));
    EXPECT_LT(piuGrande, static_cast<std::size_t>(quanti) / 2);
}

}  // namespace
}  // namespace velto
