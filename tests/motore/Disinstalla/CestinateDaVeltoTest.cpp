#include "motore/Disinstalla/CestinateDaVelto.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "motore/Disinstalla/Esecuzione.h"
#include "motore/Disinstalla/Identita.h"
#include "motore/Disinstalla/PannelloDisinstalla.h"
#include "piattaforma/InfoCestino.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Orologio.h"
#include "supporto/Fixture.h"

namespace velto::prova {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A home with an AppImage and the data it keeps under its name, removed by
// the uninstaller with its data kept, and the Trash's watch started afresh
// afterwards (a new panel, as at Velto's next start) to tell what it finds there.
class CestinateDaVelto : public ::testing::Test {
protected:
    LuoghiDiProva l;
    const fs::path applicazioni = l.casa() / "Applicazioni";
    const fs::path cestino = l.luoghi().cestino();
    const fs::path record = l.luoghi().supportoApp() / "cestinate-da-velto.json";

    void SetUp() override {
        fileAllocato(l.casa() / ".config/obsidian/vault.db", 3 << 20);
        fileAllocato(l.casa() / ".config/zettel/note.db", 3 << 20);
    }

    // The uninstaller's run for the AppImage alone: its data, not chosen, stays.
    fs::path disinstalla(const std::string& file) {
        const fs::path programma = applicazioni / file;
        scriviFile(programma, "ELF");
        AppDaTogliere a;
        a.nome = file;
        a.percorso = programma.string();
        OrigineDesktop o;
        o.tipo = TipoApp::appImage;
        a.desktop = o;
        Disinstalla::ContestoDisinstalla c;
        c.spazioLibero = [] { return std::int64_t{1000}; };
        c.daInstallazione = [] { return false; };
        c.assicuraAiutante = [](bool&) { return false; };
        c.comando = [](const std::string&, const std::vector<std::string>&) { return EsitoComando{0, ""}; };
        c.togliDalDock = [](const std::vector<std::string>&) { return 0; };
        c.fermaUnitaUtente = [](const std::string&) {};
        const auto esito = Disinstalla::esegui({}, {a}, c);
        EXPECT_TRUE(esito.saltate.empty());
        EXPECT_FALSE(fs::exists(programma));
        return cestino / "files" / file;
    }

    // Thrown in the Trash by hand, as the file manager does: the record, then the file.
    fs::path cestinaAMano(const std::string& file) {
        const fs::path nelCestino = cestino / "files" / file;
        scriviFile(cestino / "info" / (file + ".trashinfo"), contenutoInfoCestino((applicazioni / file).string(), orologio().adesso()));
        scriviFile(nelCestino, "ELF di un'altra");
        return nelCestino;
    }

    // The titles of the alerts a watch started now raises for the items seen in the Trash.
    static std::vector<std::string> avvisiDopoIlRiavvio(const std::vector<fs::path>& visti) {
        std::vector<std::function<void()>> timer;
        std::vector<std::string> titoli;
        ServiziPannelloDisinstalla s;
        s.dopo = [&](std::chrono::milliseconds, std::function<void()> f) { timer.push_back(std::move(f)); };
        s.leggiAppCestinata = [](const std::string& p) { return Disinstalla::leggiAppCestinata(p); };
        s.annuncia = [&](const std::string& t, const std::string&, const std::string&) { titoli.push_back(t); };
        PannelloDisinstalla p(std::move(s));
        for (const auto& v : visti) p.aggiungiDalCestino(v.string());
        for (std::size_t i = 0; i < timer.size(); ++i) timer[i]();
        return titoli;
    }
};

TEST_F(CestinateDaVelto, LAppCheToglieTaceAncheDopoIlRiavvioQuellaCestinataAManoNo) {
    const fs::path tolta = disinstalla("Obsidian-1.5.3.AppImage");
    ASSERT_TRUE(fs::exists(tolta));
    EXPECT_TRUE(Disinstalla::cestinataDaVelto(tolta.string()));
    EXPECT_TRUE(avvisiDopoIlRiavvio({tolta}).empty()) << "its data is what the person kept";

    const fs::path aMano = cestinaAMano("Zettel-2.0.AppImage");
    EXPECT_FALSE(Disinstalla::cestinataDaVelto(aMano.string()));
    EXPECT_EQ(avvisiDopoIlRiavvio({tolta, aMano}), std::vector<std::string>{"Zettel è nel Cestino"});
    EXPECT_TRUE(fs::exists(l.casa() / ".config/obsidian/vault.db"));
}

// The person takes the removed app back out of the Trash and later throws a
// copy of the same name in by hand: another item under the same name, announced.
// Records of items that left the Trash are dropped at the next write.
TEST_F(CestinateDaVelto, UnAltroElementoColloStessoNomeSiAnnuncia) {
    const fs::path tolta = disinstalla("Obsidian-1.5.3.AppImage");
    // The original stays on the disk (so its inode is not reused), away from
    // where the new copy lay, which would read as an update.
    fs::create_directories(l.casa() / "Scaricati");
    fs::rename(tolta, l.casa() / "Scaricati/Obsidian-1.5.3.AppImage");
    fs::remove(cestino / "info/Obsidian-1.5.3.AppImage.trashinfo");
    const fs::path aMano = cestinaAMano("Obsidian-1.5.3.AppImage");
    ASSERT_EQ(aMano, tolta);
    EXPECT_FALSE(Disinstalla::cestinataDaVelto(aMano.string()));
    EXPECT_EQ(avvisiDopoIlRiavvio({aMano}), std::vector<std::string>{"Obsidian è nel Cestino"});

    // The same item with another record (put back and thrown in again later) is another throw.
    fs::remove_all(cestino);
    const fs::path ancora = disinstalla("Zettel-2.0.AppImage");
    ASSERT_TRUE(Disinstalla::cestinataDaVelto(ancora.string()));
    scriviFile(cestino / "info/Zettel-2.0.AppImage.trashinfo",
               contenutoInfoCestino((applicazioni / "Zettel-2.0.AppImage").string(), orologio().adesso() + 3600s));
    EXPECT_FALSE(Disinstalla::cestinataDaVelto(ancora.string()));
    const std::string scritto = leggiFile(record);
    EXPECT_EQ(scritto.find("Obsidian"), std::string::npos) << "the item that left the Trash is forgotten: " << scritto;
}

// A record that is broken, forged in shape or not Velto's own hides nothing:
// the app is announced, it stays in the Trash, its data stays, and the next
// removal writes a sound record again.
TEST_F(CestinateDaVelto, UnRegistroRottoFaSoloApparireLAvviso) {
    const fs::path tolta = disinstalla("Obsidian-1.5.3.AppImage");
    const std::string buono = leggiFile(record);
    const fs::path altrove = l.casa() / "registro-altrui.json";
    scriviFile(altrove, buono);
    const std::vector<std::pair<const char*, std::function<void()>>> casi = {
        {"cut short", [&] { scriviFile(record, buono.substr(0, buono.size() / 2)); }},
        {"not JSON", [&] { scriviFile(record, "\x01\xFFnon è un registro"); }},
        {"another shape", [&] { scriviFile(record, R"({"cestinate":{"nome":"Obsidian-1.5.3.AppImage"}})"); }},
        {"wrong types", [&] {
             scriviFile(record, R"({"cestinate":[{"nome":"Obsidian-1.5.3.AppImage","record":"x","dispositivo":"1","inode":-1}]})");
         }},
        {"a link to a record", [&] {
             fs::remove(record);
             fs::create_symlink(altrove, record);
         }},
        {"a folder", [&] {
             fs::remove(record);
             fs::create_directories(record / "x");
         }},
    };
    for (const auto& [caso, rompi] : casi) {
        SCOPED_TRACE(caso);
        fs::remove_all(record);
        rompi();
        EXPECT_FALSE(Disinstalla::cestinataDaVelto(tolta.string()));
        EXPECT_EQ(avvisiDopoIlRiavvio({tolta}), std::vector<std::string>{"Obsidian è nel Cestino"});
        EXPECT_TRUE(fs::exists(tolta));
        EXPECT_TRUE(fs::exists(l.casa() / ".config/obsidian/vault.db"));
    }
    fs::remove_all(record);
    scriviFile(record, "rotto");
    const fs::path dopo = disinstalla("Zettel-2.0.AppImage");
    EXPECT_TRUE(Disinstalla::cestinataDaVelto(dopo.string()));
    EXPECT_TRUE(avvisiDopoIlRiavvio({dopo}).empty());
}

}  // namespace
}  // namespace velto::prova
