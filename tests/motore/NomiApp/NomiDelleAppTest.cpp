// An app is named one way on every view: by its desktop entry's name when it
// has one, never by the name its file happens to carry, and two apps of one
// name are told apart by the same text wherever they appear.
#include "motore/NomiApp/NomiDelleApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "motore/Aggiornamenti/PacchettiAggiornabili.h"
#include "motore/Analisi/Sorgenti/ProprietariCacheXdg.h"
#include "motore/Antivirus/FirmeApp.h"
#include "motore/Disinstalla/AppDelDesktop.h"
#include "motore/Disinstalla/Identita.h"
#include "motore/Monitor/Processi.h"
#include "motore/Servizi/ElementiLogin.h"
#include "piattaforma/InfoCestino.h"
#include "piattaforma/Orologio.h"
#include "supporto/CasaConApp.h"
#include "supporto/Fixture.h"
#include "supporto/ProcDiProva.h"

namespace velto::prova {
namespace {

namespace fs = std::filesystem;

AppDesktop voce(std::string id, std::string nome, std::optional<std::string> eseguibile = std::nullopt,
                std::optional<std::string> flatpak = std::nullopt, bool nascosta = false) {
    AppDesktop a;
    a.id = std::move(id);
    a.nome = std::move(nome);
    a.eseguibile = std::move(eseguibile);
    a.flatpak = std::move(flatpak);
    a.file = "/usr/share/applications/" + a.id + ".desktop";
    a.nascosta = nascosta;
    return a;
}

TEST(NomiDelleApp, INomonimiSiDistinguonoPerTipoEPoiPerId) {
    const std::vector<AppDesktop> voci{
        voce("org.note.Note", "Note", std::nullopt, "org.note.Note"),
        voce("note", "Note", "/usr/bin/note"),
        voce("appimagekit-note", "note", "/opt/Note-1.0-x86_64.AppImage"),
        voce("appimagekit_0a1b-Note", "Note"),   // its file in the Trash: still the AppImage's entry
        voce("editor-a", "Editor", "/usr/bin/editor-a"),
        voce("editor-b", "Editor", "/usr/bin/editor-b"),
        voce("solo", "Solo", "/usr/bin/solo"),
        // Kept out of menus: never beside its namesake, so neither takes a tell-apart.
        voce("solo-url-handler", "Solo", "/usr/bin/solo", std::nullopt, true),
    };
    const NomiDelleApp nomi(voci);
    const std::map<std::string, std::string> attesi{
        {"org.note.Note", "Note (Flatpak)"}, {"note", "Note (note)"},
        {"appimagekit-note", "note (appimagekit-note)"}, {"appimagekit_0a1b-Note", "Note (appimagekit_0a1b-Note)"},
        {"editor-a", "Editor (editor-a)"},  {"editor-b", "Editor (editor-b)"}, {"solo", "Solo"},
        {"solo-url-handler", "Solo"}};
    for (const auto& v : voci) EXPECT_EQ(nomi.di(v), attesi.at(v.id)) << v.id;

    EXPECT_EQ(nomi.dellId("ORG.NOTE.NOTE"), "Note (Flatpak)");
    EXPECT_EQ(nomi.dellId("sconosciuta"), std::nullopt);
    EXPECT_EQ(nomi.delProgramma("/usr/bin/solo"), "Solo") << "the entry the menus show names a shared program";
    EXPECT_TRUE(nomi.eNomeDi(voci[0], "note (flatpak)"));
    EXPECT_FALSE(nomi.eNomeDi(voci[0], "Note")) << "a bare namesake's name is not this app's";
    EXPECT_EQ(nomi.di(voce("altrove", "Altrove")), "Altrove") << "an entry read after the list keeps its name";

    const std::vector<AppDesktop> mappe{voce("org.mappe.Mappa", "Mappa", std::nullopt, "org.mappe.Mappa"),
                                        voce("appimagekit-mappa", "Mappa")};
    EXPECT_EQ(NomiDelleApp(mappe).di(mappe[1]), "Mappa (AppImage)") << "its file gone, an integration's entry is still an AppImage's";
}

TEST(NomiDelleApp, SenzaVoceIlNomeDelFile) {
    const NomiDelleApp nomi({voce("appimagekit-gestore-fatture", "Gestore Fatture", "/opt/Gestore-Fatture-2.1-x86_64.AppImage")});
    const std::vector<std::pair<std::string, std::string>> casi{
        {"/opt/Gestore-Fatture-2.1-x86_64.AppImage", "Gestore Fatture"},
        {"/home/u/Scaricati/Gestore-Fatture-2.2-x86_64.AppImage", "Gestore-Fatture"},
        {"/home/u/Joplin-2.13.11.appimage", "Joplin"},
        {"/Applications/Foto Mie.app", "Foto Mie"},
        {"/Applications/Foto Mie.app/", "Foto Mie"},
        {"/usr/bin/ritocco", "ritocco"},
    };
    for (const auto& [percorso, atteso] : casi) EXPECT_EQ(nomi.delFile(percorso), atteso) << percorso;
}

void scriviVoce(const fs::path& p, const std::string& chiavi) {
    scriviFile(p, "[Desktop Entry]\nType=Application\n" + chiavi + "\n");
}

// Each engine that names apps to the person is read on the fixture's home:
// no view may call an app by its file's name or a namesake without its
// tell-apart, nor two views the same app by two names.
class NomiInOgniVista : public ::testing::Test {
protected:
    LuoghiDiProva l;
    fs::path h = l.casa();
    fs::path r = l.radice();
    const std::string appImage = appImageDiProva;
    const std::map<std::string, std::string>& attesi = nomiAttesiDelleApp();
    const std::set<std::string>& vietati = nomiVietatiDelleApp();

    void SetUp() override { scriviCasaConApp(h, r); }

    // The names one view gave, checked against what each app must be called.
    void controlla(const std::string& vista, const std::vector<std::string>& nomi, std::size_t quanti) const {
        std::set<std::string> visti;
        for (const auto& n : nomi) {
            EXPECT_FALSE(vietati.contains(n)) << vista << " shows «" << n << "»";
            for (const auto& [chiave, atteso] : attesi)
                if (n == atteso) visti.insert(chiave);
        }
        EXPECT_EQ(visti.size(), quanti) << vista << " names too few apps as every view does";
    }
};

TEST_F(NomiInOgniVista, OgniVistaChiamaLAppComeLaSuaVoce) {
    // The uninstaller's list, and with it its confirmation, end and log lines.
    std::vector<std::string> nomi;
    const auto daTogliere = Disinstalla::leggiAppDelDesktop();
    for (const auto& a : daTogliere) nomi.push_back(a.nome);
    controlla("the uninstaller", nomi, attesi.size());

    nomi.clear();
    for (const auto& a : Aggiornamenti::aggiornamentiDelDesktop(daTogliere, {})) nomi.push_back(a.nome);
    controlla("the updates", nomi, attesi.size());

    nomi.clear();
    for (const auto& a : appDaFirmare()) nomi.push_back(a.nome);
    controlla("Sicurezza's apps", nomi, 3);   // the Flatpaks have no program here to judge

    nomi.clear();
    AppDellaCorsa corsa;
    aggiungiAppDesktop(corsa, leggiAppDesktop(), {});
    for (const auto& [id, v] : corsa.diVoce) nomi.push_back(v.nome);
    controlla("Spazio's caches", nomi, attesi.size());

    nomi.clear();
    const auto accesso = ElementiLogin::leggi();
    ASSERT_TRUE(std::holds_alternative<std::vector<ElementoLogin>>(accesso));
    for (const auto& e : std::get<std::vector<ElementoLogin>>(accesso)) nomi.push_back(e.nome);
    controlla("All'accesso", nomi, 2);

    nomi.clear();
    const fs::path proc = r / "proc";
    fs::create_directories(proc);
    scriviProcesso(proc, {.pid = 40, .nome = "Gestore-Fattur", .eseguibile = (r / appImage.substr(1)).string()});
    scriviProcesso(proc, {.pid = 41, .nome = "note", .eseguibile = (r / "usr/bin/note").string()});
    scriviProcesso(proc, {.pid = 42, .nome = "note",
                          .cgroup = "0::/user.slice/app.slice/app-flatpak-org.note.Note-77.scope\n"});
    Processi processi(FontiProcessi{TabellaProcessi(proc), [] { return std::uint64_t{1}; }, {}, 1});
    for (const int pid : {40, 41, 42}) nomi.push_back(processi.gruppoDelPid(pid).nome);
    controlla("the panel's processes", nomi, 3);
}

// Thrown in the Trash, the AppImage is still announced by its entry's name.
TEST_F(NomiInOgniVista, NelCestinoConIlNomeDellaVoce) {
    const fs::path t = h / ".local/share/Trash";
    const fs::path prima = h / "Applicazioni/Gestore-Fatture-2.1-x86_64.AppImage";
    scriviFile(t / "files/Gestore-Fatture-2.1-x86_64.AppImage", "ELF");
    scriviFile(t / "info/Gestore-Fatture-2.1-x86_64.AppImage.trashinfo",
               contenutoInfoCestino(prima.string(), orologio().adesso()));
    fileAllocato(h / ".config/Gestore-Fatture/archivio.db", 3 << 20);
    scriviVoce(h / ".local/share/applications/appimagekit-gestore-fatture.desktop",
               "Name=Invoice Manager\nName[it]=Gestore Fatture\nExec=" + prima.string());
    const auto proposta = Disinstalla::leggiAppCestinata((t / "files/Gestore-Fatture-2.1-x86_64.AppImage").string());
    ASSERT_TRUE(proposta);
    controlla("the Trash's alert", {proposta->app.nome}, 1);
}

}  // namespace
}  // namespace velto::prova
