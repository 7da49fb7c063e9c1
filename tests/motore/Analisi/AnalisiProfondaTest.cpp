#include "motore/Analisi/AnalisiProfonda.h"
#include "motore/Analisi/AnalisiProfondaInterna.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "motore/Analisi/NodoMappa.h"
#include "motore/Analisi/PesoPercorso.h"
#include "motore/Analisi/Sorgenti/ProprietariCache.h"
#include "motore/Analisi/ValoriAnalisi.h"
#include "piattaforma/Luoghi.h"
#include "supporto/Fixture.h"
#include "supporto/ProcessiDiProva.h"
#include "supporto/MachODiProva.h"

namespace velto::prova {
namespace {

namespace fs = std::filesystem;
constexpr std::int64_t MiB = 1048576;

// A table whose every entry notes its own name, in the order called.
struct Registratore {
    std::vector<std::string> chiamate;
    SorgentiAnalisi tabella;
    Registratore() {
        auto nota = [this](const char* nome) { return [this, nome](TabelleCorsa&) { chiamate.push_back(nome); }; };
        tabella.guardaCacheUtente = nota("cacheUtente");
        tabella.guardaSupportoApp = nota("supportoApp");
        tabella.guardaContenitori = nota("contenitori");
        tabella.guardaCacheServizi = nota("cacheServizi");
        tabella.guardaLog = nota("log");
        tabella.guardaCestiniEBackup = nota("cestini");
        tabella.guardaAppInutilizzate = nota("appInutilizzate");
        tabella.guardaCacheCompilatori = nota("compilatori");
        tabella.guardaAppClaude = nota("claude");
        tabella.guardaCacheStrumenti = nota("strumenti");
        tabella.guardaFileGrandi = [this](TabelleCorsa&, const RisultatoFileUtente&) { chiamate.push_back("fileGrandi"); };
        tabella.giraFileUtente = [this](TabelleCorsa&, const Avanzamento& a) {
            chiamate.push_back("fileUtente");
            a("Guardo i tuoi file", 0.5);
            return RisultatoFileUtente{42, {{"/x", 7, std::nullopt}}, {}, {}};
        };
    }
};

class AnalisiProfondaTest : public ::testing::Test {
protected:
    LuoghiDiProva luoghi;
    std::string casa() const { return luoghi.casa().string(); }
    std::string radice() const { return luoghi.radice().string(); }
    void TearDown() override { impostaPrimaPuliziaProfonda(std::nullopt); }
};

TEST_F(AnalisiProfondaTest, sorgentiInOrdinePerGrado) {
    const std::vector<std::string> tutte{"cacheUtente", "supportoApp", "contenitori", "compilatori", "cacheServizi",
                                         "claude", "log", "cestini", "strumenti", "fileUtente", "appInutilizzate"};
    Registratore intermedio;
    std::vector<double> frazioni;
    const auto r = AnalisiProfonda(GradoControllo::intermedio, intermedio.tabella)
                       .analizza([&](const std::string&, double q) { frazioni.push_back(q); });
    EXPECT_EQ(intermedio.chiamate, tutte);
    EXPECT_TRUE(std::is_sorted(frazioni.begin(), frazioni.end()));
    EXPECT_EQ(r.grandi.size(), 1u);
    const auto personali = std::find_if(r.misure.begin(), r.misure.end(), [](const Misura& m) { return m.nome == "File personali"; });
    ASSERT_NE(personali, r.misure.end());
    EXPECT_EQ(personali->byte, 42);

    Registratore profondo;
    AnalisiProfonda(GradoControllo::profondo, profondo.tabella).analizza([](const std::string&, double) {});
    auto conGrandi = tutte;
    conGrandi.push_back("fileGrandi");
    EXPECT_EQ(profondo.chiamate, conGrandi);

    Registratore leggero;
    const auto l = AnalisiProfonda(GradoControllo::leggero, leggero.tabella).analizza([](const std::string&, double) {});
    EXPECT_EQ(leggero.chiamate,
              (std::vector<std::string>{"cacheUtente", "contenitori", "compilatori", "cacheServizi",
                                        "claude", "log", "cestini"}));
    EXPECT_TRUE(l.misure.empty());
    EXPECT_TRUE(l.grandi.empty());
    EXPECT_EQ(l.grado, "leggero");
}

TEST_F(AnalisiProfondaTest, appEServiziDelSistema) {
    scriviPacchettoApp(radice() + "/Applications/Editor Pro.app", {{"CFBundleIdentifier", "Com.Esempio.Editor"}}, "");
    scriviPacchettoApp(radice() + "/Applications/Strumenti/Mappa.app", {{"CFBundleIdentifier", "org.mappe.app"}}, "");
    scriviPacchettoApp(radice() + "/Applications/Strumenti/Più/Profonda.app", {{"CFBundleIdentifier", "x.y.z"}}, "");
    scriviPacchettoApp(casa() + "/Applications/Senza.app", {{"CFBundleName", "senza"}}, "");
    scriviFile(casa() + "/Library/LaunchAgents/com.vendor.tool.agent.plist", "");
    scriviFile(radice() + "/Library/LaunchDaemons/solonome.plist", "");
    scriviFile(radice() + "/Library/LaunchDaemons/leggimi.txt", "");
    SorgentiAnalisi tabella;
    std::map<std::string, std::string> ids;
    std::set<std::string> nomi, fornitori;
    tabella.guardaCacheUtente = [&](TabelleCorsa& a) {
        ids = a.app.ids;
        nomi = a.app.nomi;
        fornitori = a.app.fornitori;
    };
    AnalisiProfonda(GradoControllo::leggero, tabella).analizza([](const std::string&, double) {});
    EXPECT_EQ(ids.at("com.esempio.editor"), radice() + "/Applications/Editor Pro.app");
    EXPECT_EQ(ids.at("org.mappe.app"), radice() + "/Applications/Strumenti/Mappa.app");
    EXPECT_FALSE(ids.contains("x.y.z"));
    EXPECT_EQ(ids.at("com.vendor.tool.agent"), casa() + "/Library/LaunchAgents/com.vendor.tool.agent.plist");
    EXPECT_TRUE(ids.contains("solonome"));
    EXPECT_EQ(ids.size(), 4u);
    for (const char* n : {"editor pro", "editorpro", "mappa", "senza", "agent", "solonome"}) EXPECT_TRUE(nomi.contains(n)) << n;
    EXPECT_EQ(fornitori, (std::set<std::string>{"com.esempio", "org.mappe", "com.vendor"}));
}

TEST_F(AnalisiProfondaTest, vocediHomebrewEOrdineFinale) {
    impostaPrimaPuliziaProfonda(false);
    for (const auto& [uscita, attese] : std::vector<std::pair<std::string, std::size_t>>{
             {"free approximately 1023.9990234375KB", 0}, {"Would free approximately 1MB of disk space", 1}}) {
        scriviStrumentoFinto(luoghi.radice() / "opt/homebrew/bin/brew", "echo '" + uscita + "'\n");
        const auto r = AnalisiProfonda(GradoControllo::intermedio, SorgentiAnalisi{})
                           .analizza([](const std::string&, double) {});
        ASSERT_EQ(r.voci.size(), attese) << uscita;
        if (attese == 0) continue;
        EXPECT_EQ(r.voci[0].byte, MiB);
        EXPECT_EQ(r.voci[0].percorsi, std::vector<std::string>{"brew cleanup"});
        EXPECT_EQ(r.voci[0].azione, VoceSpazio::Azione::comandoDi("brew cleanup -s --prune=all"));
        EXPECT_TRUE(r.voci[0].consigliato);
        EXPECT_EQ(r.voci[0].id, "1|Vecchie versioni di programmi|Vecchie versioni e download di Homebrew|brew cleanup");
    }

    scriviFile(casa() + "/x", "");
    SorgentiAnalisi tabella;
    tabella.guardaLog = [&](TabelleCorsa& a) {
        auto voce = [&](std::int64_t grado, const char* gruppo, std::int64_t byte) {
            Ritrovamento r;
            r.grado = grado;
            r.gruppo = gruppo;
            r.titolo = gruppo + std::to_string(byte);
            r.percorsi = {casa() + "/x"};
            r.byte = byte;
            a.voci.aggiungi(r);
        };
        voce(2, "Cache di sistema", 9 * MiB);
        voce(2, "Cache delle app", 2 * MiB);
        voce(1, "Zeta", 3 * MiB);
        voce(2, "Cache delle app", 5 * MiB);
    };
    const auto r = AnalisiProfonda(GradoControllo::leggero, tabella).analizza([](const std::string&, double) {});
    std::vector<std::string> titoli;
    for (const auto& v : r.voci) titoli.push_back(v.titolo);
    EXPECT_EQ(titoli, (std::vector<std::string>{"Zeta3145728", "Cache delle app5242880", "Cache delle app2097152",
                                                "Cache di sistema9437184"}));
}

TEST_F(AnalisiProfondaTest, gruppiDiMisuraEAltriUtenti) {
    scriviFile(radice() + "/Users/Shared/condiviso", std::string(64 * 1024, 's'));
    fs::create_directories(radice() + "/Users/altro");
    scriviFile(radice() + "/home/altra/nota", std::string(16 * 1024, 'a'));   // Linux keeps other homes here
    scriviFile(radice() + "/usr/lib/libreria.so", std::string(32 * 1024, 'u'));
    scriviFile(casa() + "/Pictures/Foto.photoslibrary/originals/a", std::string(8192, 'f'));
    scriviFile(casa() + "/.config/x", std::string(4096, 'c'));
    scriviFile(casa() + "/.local/share/Trash/files/vecchio", std::string(128 * 1024, 't'));
    fs::create_symlink(casa() + "/.config", casa() + "/.collegata");
    const auto r = AnalisiProfonda(GradoControllo::intermedio, SorgentiAnalisi{}).analizza([](const std::string&, double) {});
    std::vector<std::string> nomi;
    std::map<std::string, std::int64_t> byte;
    for (const auto& m : r.misure) {
        nomi.push_back(m.nome);
        byte[m.nome] = m.byte;
    }
    EXPECT_EQ(nomi, (std::vector<std::string>{"Library", "Applicazioni", "Homebrew",
                                              "Cartelle nascoste nella home", "File di sistema", "Altri utenti",
                                              "Foto e Musica", "File personali", "Cestino"}));
    EXPECT_GE(byte["File di sistema"], 32 * 1024);
    EXPECT_LT(byte["File di sistema"], 64 * 1024) << "only the folder its row opens";
    EXPECT_GE(byte["Altri utenti"], (64 + 16) * 1024);
    EXPECT_GE(byte["Foto e Musica"], 8192);
    EXPECT_GE(byte["Cestino"], 128 * 1024) << "the user's own Trash, in ~/.local/share";
    EXPECT_GE(byte["Cartelle nascoste nella home"], 4096);
    // .config, its file, .local and .local/share: neither the link nor the Trash.
    EXPECT_LT(byte["Cartelle nascoste nella home"], 5 * 4096 + 4096);
    std::int64_t somma = 0;
    for (const auto& m : r.misure) somma += m.byte;
    EXPECT_EQ(r.visto, somma);
    EXPECT_TRUE(r.accessoCompleto);
    EXPECT_TRUE(r.nonVisibili.empty());
    EXPECT_TRUE(cartelleRiservate()->empty());

}

// A byte is in one row only, and "File personali" opens to what it counts:
// the home's loose files (hidden ones too) and the folders the tour walks,
// their own blocks with their files'; the hidden folders and the Library stay
// in their own rows.
TEST_F(AnalisiProfondaTest, filePersonaliApreCiòCheConta) {
    fileAllocato(casa() + "/Documenti/a.bin", 1 * MiB);
    for (int i = 0; i < 300; ++i) fs::create_directories(casa() + "/Documenti/vuote/" + std::to_string(i));
    fileAllocato(casa() + "/Video/b.bin", 2 * MiB);
    fileAllocato(casa() + "/nota.bin", 512 * 1024);
    fileAllocato(casa() + "/.bash_history", 64 * 1024);
    fileAllocato(casa() + "/.config/grande.bin", 4 * MiB);
    fileAllocato(casa() + "/Library/x.bin", 3 * MiB);
    SorgentiAnalisi giro;   // the walk of the home alone
    giro.percorriCasa = sorgentiAnalisi().percorriCasa;
    giro.giraFileUtente = sorgentiAnalisi().giraFileUtente;
    const auto r = AnalisiProfonda(GradoControllo::intermedio, giro).analizza([](const std::string&, double) {});
    std::map<std::string, std::int64_t> byte;
    for (const auto& m : r.misure) byte[m.nome] = m.byte;
    EXPECT_GE(byte["File personali"], 3 * MiB + 576 * 1024);
    EXPECT_LT(byte["File personali"], 4 * MiB + 300 * 4096) << "the hidden folder is not counted twice";
    EXPECT_GE(byte["Cartelle nascoste nella home"], 4 * MiB);

    const auto livello = misuraNodiMappa(casa());
    std::int64_t somma = 0;
    std::vector<std::string> nomi;
    for (const auto& n : livello) {
        somma += n.byte;
        nomi.push_back(n.nome);
    }
    std::sort(nomi.begin(), nomi.end());
    EXPECT_EQ(nomi, (std::vector<std::string>{"Documenti", "File sciolti", "Video"}));
    EXPECT_EQ(somma, byte["File personali"]);
}

}  // namespace
}  // namespace velto::prova

namespace velto::prova {
namespace {

TEST(IdAperti, pacchettiCheGiranoEAppDiVoceAperte) {
    LuoghiDiProva luoghi;
    AppDellaCorsa app;
    app.ids = {{"com.esempio.editor", "/Applications/Editor.app"},
               {"com.esempio.altro", "/Applications/Editor Pro.app"},
               {"com.esempio.agente", "/Library/LaunchAgents/com.esempio.agente.plist"},
               {"org.esempio.note", "/usr/share/applications/org.esempio.note.desktop"},
               {"org.esempio.chiusa", "/usr/share/applications/org.esempio.chiusa.desktop"}};
    app.diVoceAperte = {"org.esempio.note"};
    app.processi = "/usr/bin/bash\n/applications/editor.app/contents/macos/editor\n";
    EXPECT_EQ(idApertiDi(app), (std::set<std::string>{"com.esempio.editor", "org.esempio.note"}));
    app.processi.clear();
    app.diVoceAperte.clear();
    EXPECT_TRUE(idApertiDi(app).empty());
}

TEST_F(AnalisiProfondaTest, leSorgentiVedonoLeAppDiVoceAperte) {
    // A desktop entry whose program is this very test, so it runs while the driver gathers the apps.
    const fs::path programma = luoghi.radice() / "usr/bin/questa-prova";
    fs::create_directories(programma.parent_path());
    fs::create_symlink(fs::read_symlink("/proc/self/exe"), programma);
    scriviFile(luoghi.luoghi().cartellaDati() / "applications/org.esempio.prova.desktop",
               "[Desktop Entry]\nType=Application\nName=Prova\nExec=/usr/bin/questa-prova %U\n");
    scriviStrumentoFinto(luoghi.radice() / "usr/bin/ferma", "exit 0");
    scriviFile(luoghi.luoghi().cartellaDati() / "applications/org.esempio.ferma.desktop",
               "[Desktop Entry]\nType=Application\nName=Ferma\nExec=/usr/bin/ferma\n");
    SorgentiAnalisi tabella;
    std::set<std::string> aperti;
    tabella.guardaCacheUtente = [&](TabelleCorsa& t) { aperti = t.app.idAperti; };
    AnalisiProfonda(GradoControllo::leggero, tabella).analizza([](const std::string&, double) {});
    EXPECT_TRUE(aperti.contains("org.esempio.prova"));
    EXPECT_FALSE(aperti.contains("org.esempio.ferma"));
}

}  // namespace
}  // namespace velto::prova

namespace velto::prova {
namespace {

// A Library folder of the other system's that refuses to open keeps nothing
// else from the run: no folder is held back, no place is named as unseen.
TEST(AccessoCompleto, UnaLibreriaChiusaNonTogliePostiAllAnalisi) {
    if (::geteuid() != 0) GTEST_SKIP() << "serve root per cambiare utente";
    LuoghiDiProva luoghi;
    const std::string casa = luoghi.casa().string();
    scriviFile(casa + "/Library/Mail/V10/posta", std::string(4096, 'm'));
    std::filesystem::permissions(casa + "/Library/Mail", std::filesystem::perms::owner_all);
    // Only the fixture's own folders are opened to the other user.
    const auto base = luoghi.casa().parent_path();
    for (const auto& p : {base, luoghi.casa(), luoghi.casa() / "Library"})
        std::filesystem::permissions(p, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                            std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                            std::filesystem::perms::others_exec);
    EXPECT_TRUE(comeNessuno([] {
        SorgentiAnalisi tabella;
        bool riservate = true;
        tabella.guardaLog = [&](TabelleCorsa&) { riservate = !cartelleRiservate()->empty(); };
        const auto r = AnalisiProfonda(GradoControllo::leggero, tabella).analizza([](const std::string&, double) {});
        return !riservate && r.accessoCompleto && r.nonVisibili.empty();
    }));
}

}  // namespace
}  // namespace velto::prova

namespace velto::prova {
namespace {

// The other system's backup tool is never asked for its snapshots, even where
// a program of its name lies under the root: no such snapshot is kept here;
// and its folder of old document versions, were one there, is no note.
TEST(AvvisiDelDriver, NeVersioniDeiDocumentiNeIstantanee) {
    LuoghiDiProva luoghi;
    std::filesystem::create_directories(luoghi.radice() / ".DocumentRevisions-V100");
    scriviStrumentoFinto(luoghi.radice() / "usr/bin/tmutil",
                         "echo 'Snapshots for disk /:'\necho com.apple.TimeMachine.2026-01-01-101010.local\n");
    for (const GradoControllo grado : {GradoControllo::intermedio, GradoControllo::profondo}) {
        const AnalisiSpazio a = AnalisiProfonda(grado, SorgentiAnalisi{}).analizza([](const std::string&, double) {});
        EXPECT_EQ(a.istantanee, 0);
        EXPECT_EQ(a.avvisi, std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace velto::prova
