/*
 * Runs the uninstaller's removal step on a fixture tree, with the helper, the root program, the
 * package tools and the dock replaced by callbacks that record what they are asked. A test builds
 * leftovers or apps, hands them to esegui through the one shared context, then compares what is
 * left on disk, the done and skipped lines and, in some tests, the cleaning log. Callbacks can be
 * swapped between SetUp and the run, which is how a test makes a tool fail or a password be
 * refused. The last test covers the name checks and the reading of apt's simulation.
 */
#include "motore/Disinstalla/Esecuzione.h"
#include "motore/Disinstalla/TestiSchermi.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "supporto/RadiceInProcesso.h"

#include <sys/stat.h>
#include <unistd.h>

#include "motore/Formato/FormatoByte.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Processo.h"
#include "piattaforma/Testo.h"
#include "supporto/Fixture.h"

namespace velto::prova {
namespace {

namespace fs = std::filesystem;
using Disinstalla::ElementoProva;

// The blocks one entry holds, as du counts them.
std::int64_t blocchi(const fs::path& p) {
    // lstat weighs a link itself, not its target. st_blocks counts units of 512 bytes whatever the
    // file system's block size. A missing entry gives -1, so the weight has to be taken before the
    // entry is moved.
    struct stat st{};
    return ::lstat(p.c_str(), &st) == 0 ? static_cast<std::int64_t>(st.st_blocks) * 512 : -1;
}

// Carries out the request as the root program would on the fixture root, and
// records its arguments.
struct AmministratoreFinto {
    std::vector<std::vector<std::string>> chiamate;
    bool annulla = false;
    EsitoAmministratore operator()(const std::string& verbo, const std::vector<std::string>& argomenti, std::string* uscita) {
        // Recorded before the refusal below, so an empty list proves that nobody was asked, not
        // merely that nobody agreed.
        chiamate.push_back(argomenti);
        if (annulla) return EsitoAmministratore::passwordNonData;
        return prova::radiceInProcesso(verbo, argomenti, uscita);
    }
};

class EsecuzioneDisinstalla : public ::testing::Test {
protected:
    LuoghiDiProva l;
    AmministratoreFinto amministratore;
    std::vector<std::pair<std::string, std::vector<std::string>>> comandi;
    std::vector<std::string> aiutante;   // "togli <path>", "cestina <path>", "ferma <label>"
    std::vector<std::string> dock;
    bool installata = false;
    bool aiutanteApprovato = true;
    bool nessunoChiedeLaPassword = false;   // why the helper is off, when it is
    bool chiestoAllAiutante = false;
    // By default a tool succeeds and prints nothing; tests that need apt's simulation or a failure
    // assign their own reply.
    std::function<EsitoComando(const std::string&, const std::vector<std::string>&)> rispondi =
        [](const std::string&, const std::vector<std::string>&) { return EsitoComando{0, ""}; };
    Disinstalla::ContestoDisinstalla contesto;
    // Built from l, so l must stay declared above it: members are initialised in the order of
    // their declaration.
    fs::path sistema = l.radice() / "Library/Application Support";

    void SetUp() override {
        // The counter lives inside the callback and grows by 500 at each reading, the first
        // included: 1500 before the run, 2000 after it.
        contesto.spazioLibero = [n = std::int64_t{1000}]() mutable { return n += 500; };
        contesto.daInstallazione = [this] { return installata; };
        contesto.assicuraAiutante = [this](bool& nessunoChiede) {
            chiestoAllAiutante = true;
            // The out parameter explains a refusal, so it stays false when the helper is approved,
            // whatever nessunoChiedeLaPassword says.
            nessunoChiede = !aiutanteApprovato && nessunoChiedeLaPassword;
            return aiutanteApprovato;
        };
        contesto.togliResto = [this](const std::string& p) {
            aiutante.push_back("togli " + p);
            return ByteEMessaggio{700, std::nullopt};
        };
        contesto.cestinaResto = [this](const std::string& p) {
            aiutante.push_back("cestina " + p);
            return ByteEMessaggio{0, std::nullopt};
        };
        contesto.fermaServizio = [this](const std::string& l) {
            aiutante.push_back("ferma " + l);
            // An empty optional means there is no reason to report, so the service counts as
            // stopped.
            return std::optional<std::string>{};
        };
        // Recorded under a word of its own, so a test can tell a unit of the user from a system
        // service stopped by the helper.
        contesto.fermaUnitaUtente = [this](const std::string& u) { aiutante.push_back("utente " + u); };
        contesto.dimenticaPacchetto = [](const std::string&) { return std::optional<std::string>{}; };
        contesto.amministratore = [this](const std::string& c, const std::vector<std::string>& a, std::string* u) {
            // Calls the fixture's own object, so a test can set annulla after SetUp and find the
            // requests in chiamate after the run.
            return amministratore(c, a, u);
        };
        contesto.comando = [this](const std::string& p, const std::vector<std::string>& a) {
            // Only the tool's file name is kept, so the expectations do not depend on the folder
            // it is started from.
            comandi.emplace_back(fs::path(p).filename().string(), a);
            // rispondi is looked up at each call, so a test may replace it at any point before the
            // run.
            return rispondi(p, a);
        };
        contesto.togliDalDock = [this](const std::vector<std::string>& id) {
            dock.insert(dock.end(), id.begin(), id.end());
            // Answers as if each app had one icon in the dock; the count in the line about the
            // favourite apps comes from here.
            return static_cast<int>(id.size());
        };
        fs::create_directories(sistema);
    }

    fs::path trash() const { return l.luoghi().cestino() / "files"; }

    // Makes one planned leftover. byte is the plan's estimate, which the run may replace with what
    // it weighs itself. label and sistema are not set here: tests about services fill them in on
    // the returned element.
    static ElementoProva resto(const std::string& app, const fs::path& p, bool personale, bool root,
                               std::int64_t byte = 100, std::string categoria = "Dati dell'app") {
        Resto r;
        r.percorso = p.string();
        r.categoria = std::move(categoria);
        r.byte = byte;
        r.personale = personale;
        r.root = root;
        return {app, r};
    }

    Disinstalla::Esito esegui(const std::vector<ElementoProva>& e, const std::vector<AppDaTogliere>& a = {}) {
        return Disinstalla::esegui(e, a, contesto);
    }
};

TEST_F(EsecuzioneDisinstalla, RestiDellUtenteSenzaAiutanteNePasswordEConSezioneNelRegistro) {
    // One leftover of each fate: the settings are personal and go to the Trash, the cache is not
    // and is deleted for good.
    const fs::path dati = l.casa() / ".config/Foto", cache = l.casa() / ".cache/foto";
    scriviFile(dati / "impostazioni.ini", "x");
    fileAllocato(cache / "a", 1'000'000);
    fs::create_directories(trash());
    // Takes the name Foto in the Trash beforehand, so the folder moved there has to settle for
    // Foto.2 and this file is not overwritten.
    scriviFile(trash() / "Foto", "già nel Cestino");
    // What goes to the Trash is weighed as it moves, never the plan's 2 KB.
    const std::int64_t peso = blocchi(dati) + blocchi(dati / "impostazioni.ini");
    const auto e = esegui({resto("Foto", dati, true, false, 2048), resto("Foto", cache, false, false, 10, "Cache")});
    EXPECT_FALSE(chiestoAllAiutante);
    EXPECT_TRUE(amministratore.chiamate.empty());
    EXPECT_FALSE(fs::exists(dati));
    EXPECT_FALSE(fs::exists(cache));
    EXPECT_TRUE(fs::exists(trash() / "Foto.2/impostazioni.ini"));
    EXPECT_EQ(e.fatte, (std::vector<std::string>{"Foto · Dati dell'app, nel Cestino: ~/.config/Foto (" + testoByte(peso) + ")",
                                                 "Foto · Cache: ~/.cache/foto (1 MB)"}));
    EXPECT_TRUE(e.saltate.empty());
    // Equal to the weight of the moved folder alone: the deleted cache must not be counted here.
    EXPECT_EQ(e.nelCestino, peso);
    EXPECT_EQ(e.cestinati, std::vector<std::string>{(trash() / "Foto.2").string()}) << "where the Trash keeps it, under its free name";
    // The disk's free space moves by itself between the readings (others
    // write too): the freed figure is what the removal counted as it went,
    // neither that change, nor the plan's 10 bytes, nor what went to the Trash.
    EXPECT_EQ(e.prima, 1500);
    EXPECT_EQ(e.dopo, 2000);
    // A range, not a figure: what is counted is the space held on disk, which can exceed the
    // million bytes asked for. The upper bound still catches a cache counted twice.
    EXPECT_GE(e.tolti, 1'000'000);
    EXPECT_LT(e.tolti, 1'100'000);
    EXPECT_EQ(Disinstalla::byteLiberati(e), e.tolti);
    const std::string registro = leggiFile(l.luoghi().registroPulizie());
    EXPECT_NE(registro.find(" · Disinstallate: Foto\n"), std::string::npos) << registro;
    // The log keeps the two measures apart: 1 MB is what the removal counted, while 2 KB and +500
    // come from the two fake readings, 2000 and 2000 - 1500.
    EXPECT_NE(registro.find("- Liberati 1 MB. Lo spazio libero quasi non cambia: 2 KB (variazione del disco: +500 byte). Il resto è "
                            "cancellato per sempre."),
              std::string::npos)
        << registro;
    EXPECT_NE(registro.find("- Nel Cestino: " + testoByte(peso) + "."), std::string::npos);
    EXPECT_NE(registro.find("- Foto · Cache: ~/.cache/foto (1 MB)"), std::string::npos);
}

TEST_F(EsecuzioneDisinstalla, ServiziFermatiPrimaDeiResti) {
    auto unita = resto("Foto", l.casa() / ".config/systemd/user/foto-sync.service", false, false, 1, "Servizio all'avvio");
    unita.resto.label = "foto-sync";
    // An autostart entry runs nothing to stop: no unit of its name is touched.
    auto avvio = resto("Foto", l.casa() / ".config/autostart/foto.desktop", false, false, 1, "Avvio all'accesso");
    avvio.resto.label = "foto";
    // A system service that would need root. installata is false in this test, and the expected
    // list below shows that the helper is not told to stop it.
    auto sistemaSenzaAiutante = resto("Foto", sistema / "x.service", false, true);
    sistemaSenzaAiutante.resto.label = "x";
    sistemaSenzaAiutante.resto.sistema = true;
    // Should the run ask for the password after all, the answer is no.
    amministratore.annulla = true;
    esegui({unita, avvio, sistemaSenzaAiutante});
    // The test writes none of the three files, so the user's unit is stopped whether or not there
    // is anything to remove at its path.
    EXPECT_EQ(aiutante, (std::vector<std::string>{"utente foto-sync.service"}));
}

// The helper stops an app's system services and asks the manager again: a
// unit root still reads running, or root's reason, is a skipped line of the
// end; one root reads off adds none.
TEST_F(EsecuzioneDisinstalla, UnServizioDiSistemaCheRootLeggeAccesoSiDice) {
    // Running from the installation is what lets the run reach the helper for system services;
    // compare the test above, where it stays false and no such call is made.
    installata = true;
    // Replaces the stub of SetUp: a returned text is the reason the service is still on, an empty
    // optional means that it is off.
    contesto.fermaServizio = [this](const std::string& l) {
        aiutante.push_back("ferma " + l);
        return l == "acceso" ? std::optional<std::string>("il gestore dei servizi lo dice ancora acceso") : std::nullopt;
    };
    std::vector<ElementoProva> servizi;
    for (const char* label : {"acceso", "spento"}) {
        auto s = resto("Foto", sistema / (std::string(label) + ".service"), false, true, 100, "Servizio all'avvio");
        s.resto.label = label;
        s.resto.sistema = true;
        servizi.push_back(std::move(s));
    }
    const auto e = esegui(servizi);
    EXPECT_EQ(aiutante, (std::vector<std::string>{"ferma acceso", "ferma spento"}));
    // Stops the test here when the list is empty, as front() on an empty vector is undefined.
    ASSERT_FALSE(e.saltate.empty());
    EXPECT_EQ(e.saltate.front(), "Foto · servizio di sistema acceso.service: il gestore dei servizi lo dice ancora acceso");
    // Looks for the whole phrase, not just spento.service: the service's own file is a leftover
    // only root could remove, and its skipped line may carry the same file name.
    EXPECT_TRUE(std::none_of(e.saltate.begin(), e.saltate.end(), [](const std::string& s) {
        return s.find("servizio di sistema spento.service") != std::string::npos;
    }));
}

TEST_F(EsecuzioneDisinstalla, ErroreDellUtenteDiventaRigaSaltataELaCorsaProsegue) {
    // sparito is never created, and it goes first in the list: only a run that carries on after
    // the error can reach dopo.
    const fs::path sparito = l.casa() / ".config/Sparito", dopo = l.casa() / ".cache/dopo";
    scriviFile(dopo, "z");
    const auto e = esegui({resto("Foto", sparito, true, false), resto("Foto", dopo, false, false, 1, "Cache")});
    ASSERT_EQ(e.saltate.size(), 1u);
    // Only the beginning is compared; the text after the colon is the reason for the failure,
    // which this test leaves open.
    EXPECT_TRUE(e.saltate[0].starts_with("Foto · ~/.config/Sparito: ")) << e.saltate[0];
    EXPECT_EQ(e.fatte.size(), 1u);
    // A failed move to the Trash adds nothing to the total, not even the 100 bytes planned for it.
    EXPECT_EQ(e.nelCestino, 0);
    const std::string registro = leggiFile(l.luoghi().registroPulizie());
    EXPECT_NE(registro.find("- SALTATA: Foto · ~/.config/Sparito: "), std::string::npos);
}

// Root takes no leftover on this system: one that only root could remove is
// left where it is with that reason, on every route (from the installation
// or not, the person's data or not, whatever its name or the links on its
// way), and nobody is asked for a password or for the helper for it.
TEST_F(EsecuzioneDisinstalla, UnRestoCheSoloRootToglierebbeRestaSenzaPassword) {
    const fs::path opt = l.radice() / "opt/foto";
    // Names that would do harm if they were pasted into a shell line or read as an option: quotes,
    // a line break, a command substitution and a leading dash. The slashes in the third one make
    // it a chain of nested folders.
    const std::vector<std::string> nomi{"a'b\"c", "riga\nnuova", "$(touch /tmp/velto-preso)", "-rf"};
    std::vector<fs::path> percorsi{sistema / "Foto", l.radice() / "Users/Shared/Foto", opt / "dati", opt / "Mio.conf"};
    for (const auto& n : nomi) percorsi.push_back(opt / n);
    for (const auto& p : percorsi) scriviFile(p / "f", "1");
    fs::create_directory_symlink(l.radice() / "etc", opt / "Finta");
    // Added after the loop that writes the files, since this path runs through the link into the
    // fixture's etc and nothing is to be created there.
    percorsi.push_back(opt / "Finta/importante");
    // The same paths go through all four combinations. That works only because no pass removes
    // anything: a path lost in one would change the reason given in the next.
    for (const bool daInstallazione : {false, true}) {
        installata = daInstallazione;
        for (const bool personale : {false, true}) {
            std::vector<ElementoProva> elementi;
            std::vector<std::string> attese;
            for (const auto& p : percorsi) {
                elementi.push_back(resto("Foto", p, personale, true, 40));
                // The path is expected as nomeSenzaEquivoci writes it, since one of the names
                // holds a line break that would otherwise split the line in two.
                attese.push_back("Foto: " + nomeSenzaEquivoci(p.string()) + ": " + Disinstalla::restoDiSistema);
            }
            const auto e = esegui(elementi);
            EXPECT_EQ(e.saltate, attese) << daInstallazione << personale;
            EXPECT_TRUE(e.fatte.empty());
            EXPECT_EQ(e.nelCestino, 0);
        }
    }
    EXPECT_TRUE(amministratore.chiamate.empty());
    EXPECT_FALSE(chiestoAllAiutante);
    EXPECT_TRUE(aiutante.empty());
    for (const auto& p : percorsi) {
        // No file was written behind the link, so there is nothing to look for.
        if (p.filename() == "importante") continue;
        EXPECT_TRUE(fs::exists(p / "f")) << p;
    }
    // This file would appear if some step had handed the third name to a shell.
    EXPECT_FALSE(fs::exists("/tmp/velto-preso"));
}

// A folder of the way swapped for a link between the plan and the run: the
// user's own removal does not follow it into the other tree, and says so.
TEST_F(EsecuzioneDisinstalla, RestoDellUtenteDietroUnCollegamentoResta) {
    const fs::path altrove = l.radice() / "altro-albero";
    scriviFile(altrove / "cache/dentro", "x");
    fs::create_directories(l.casa() / ".cache");
    fs::create_directory_symlink(altrove, l.casa() / ".cache/foto");
    // The path names a folder that does exist once the link is followed, altro-albero/cache, so a
    // removal that resolved the link would succeed and destroy it.
    const auto e = esegui({resto("Foto", l.casa() / ".cache/foto/cache", false, false, 1, "Cache")});
    EXPECT_TRUE(fs::exists(altrove / "cache/dentro"));
    EXPECT_TRUE(e.fatte.empty());
    EXPECT_EQ(e.saltate, std::vector<std::string>{"Foto · ~/.cache/foto/cache: il percorso passa per un collegamento"});
}

// Whatever the refused walk meets at a folder swapped for a link (a target
// that is gone, a file, a tree of its own), on each route the reason given is
// the link, and nothing counts as removed.
TEST_F(EsecuzioneDisinstalla, UnCollegamentoSullaViaSiDiceComeTale) {
    const fs::path altrove = l.radice() / "altro-albero";
    scriviFile(altrove / "cache/dentro", "x");
    scriviFile(l.radice() / "un-file", "f");
    struct Caso {
        const char* nome;
        fs::path bersaglio;
        bool personale;
        bool root;
    };
    const Caso casi[] = {
        {"removed, a target that is gone", l.radice() / "sparito", false, false},
        {"removed, a file", l.radice() / "un-file", false, false},
        {"to the Trash, another tree", altrove, true, false},
        {"to the Trash, a target that is gone", l.radice() / "sparito", true, false},
    };
    for (const auto& c : casi) {
        const fs::path via = (c.root ? sistema : l.casa() / ".cache") / "foto";
        fs::create_directories(via.parent_path());
        fs::create_directory_symlink(c.bersaglio, via);
        const auto e = esegui({resto("Foto", via / "cache", c.personale, c.root)});
        EXPECT_TRUE(e.fatte.empty()) << c.nome;
        ASSERT_EQ(e.saltate.size(), 1u) << c.nome;
        // The same ending is expected for each target, so an error such as a missing file or a
        // path that is no folder must not show through in place of the link.
        EXPECT_TRUE(e.saltate[0].ends_with(": il percorso passa per un collegamento")) << c.nome << ": " << e.saltate[0];
        // Takes away the link, not its target, and frees the path for the link of the next case.
        fs::remove(via);
    }
    EXPECT_TRUE(fs::exists(altrove / "cache/dentro"));
    EXPECT_TRUE(amministratore.chiamate.empty());
}

// Makes a desktop app whose bid doubles as desktop id and, for a Debian app, as package name. The
// desktop file is taken to be the app's own path; a program with a separate entry has to set
// fileDesktop afterwards. The 4096 bytes are what the done lines show as 4 KB.
AppDaTogliere appDesktop(const std::string& nome, TipoApp tipo, const std::string& bid, const fs::path& percorso) {
    AppDaTogliere a;
    a.nome = nome;
    a.bid = bid;
    a.percorso = percorso.string();
    a.byte = 4096;
    OrigineDesktop o;
    o.tipo = tipo;
    o.idDesktop = bid;
    o.fileDesktop = percorso.string();
    if (tipo == TipoApp::debian) o.debian = bid;
    a.desktop = o;
    return a;
}

// The password dialog as pkexec under the fixture root ends it: nothing goes,
// and the line says why as it happened, a dismissed dialog or nobody there
// to ask for the password.
TEST_F(EsecuzioneDisinstalla, PasswordNonDataLasciaTutto) {
    const fs::path voce = l.radice() / "usr/share/applications/foto.desktop";
    scriviFile(voce, "[Desktop Entry]\n");
    // The simulation names foto alone, so the run finds no other package at stake and goes on to
    // ask for the password.
    rispondi = [](const std::string&, const std::vector<std::string>&) { return EsitoComando{0, "Remv foto [1]\n"}; };
    contesto.amministratore = nullptr;   // the real runner, through the fake pkexec
    const std::vector<std::pair<std::string, std::string>> casi{
        {"exit 126", ": password annullata"},
        {"echo 'Error executing command as another user: No authentication agent found.' >&2; exit 127",
         ": nessun programma di questo desktop può chiedere la password di amministratore"},
        // pkexec's no alike for both: polkit's own word afterwards tells a
        // password it did not accept from a user it turns away.
        {"echo 'Error executing command as another user: Not authorized' >&2; exit 127",
         ": password sbagliata, o richiesta della password chiusa senza darla"},
        {"echo 'Error executing command as another user: Not authorized' >&2; exit 127; rifiuta",
         ": questo utente non può agire come amministratore"},
    };
    for (const auto& [pkexec, perche] : casi) {
        scriviStrumentoFinto(l.radice() / "usr/bin/pkexec", pkexec);
        // The fake pkexec exits before it gets to the word rifiuta, which only marks the case. For
        // that one pkcheck answers 1, not authorised; otherwise 2, which leaves open that a
        // password could still grant it.
        scriviStrumentoFinto(l.radice() / "usr/bin/pkcheck", pkexec.ends_with("rifiuta") ? "exit 1" : "exit 2");
        const auto e = esegui({}, {appDesktop("Foto", TipoApp::debian, "foto", voce)});
        EXPECT_TRUE(e.fatte.empty()) << pkexec;
        // One line for each refusal; the assertion also guards the access to the first element
        // below.
        ASSERT_EQ(e.saltate.size(), 1u) << pkexec;
        EXPECT_TRUE(e.saltate[0].ends_with(perche)) << e.saltate[0];
    }
    EXPECT_TRUE(fs::exists(voce));
}

TEST_F(EsecuzioneDisinstalla, FlatpakDebianEProgrammaInCasaSecondoIlTipo) {
    const fs::path flatpak = l.casa() / ".local/share/flatpak/app/org.esempio.Foto";
    fs::create_directories(flatpak);
    const fs::path voceDebian = l.radice() / "usr/share/applications/pittore.desktop";
    scriviFile(voceDebian, "[Desktop Entry]\n");
    const fs::path programma = l.casa() / "Applicazioni/Note.AppImage";
    scriviFile(programma, "elf");
    const fs::path voceProgramma = l.casa() / ".local/share/applications/note.desktop";
    scriviFile(voceProgramma, "[Desktop Entry]\n");
    auto note = appDesktop("Note", TipoApp::appImage, "note", programma);
    // The program and its menu entry are two files here, and both have to go.
    note.desktop->fileDesktop = voceProgramma.string();
    // Each tool answers as after a success: flatpak deletes the app's folder, the simulation lists
    // only pittore, and dpkg-query fails because the package is no longer known.
    rispondi = [&](const std::string& p, const std::vector<std::string>& a) {
        if (p.ends_with("/flatpak")) fs::remove_all(flatpak);
        if (p.ends_with("/apt-get")) return EsitoComando{0, "Remv pittore [1.0]\n"};
        if (p.ends_with("/dpkg-query")) return EsitoComando{1, ""};
        (void)a;
        return EsitoComando{0, ""};
    };
    // The package manager removes the package, and with it its entry.
    contesto.amministratore = [&](const std::string& c, const std::vector<std::string>& a, std::string*) {
        amministratore.chiamate.push_back(a);
        (void)c;
        fs::remove(voceDebian);
        return EsitoAmministratore::fatto;
    };
    const auto e = esegui({}, {appDesktop("Foto", TipoApp::flatpakUtente, "org.esempio.Foto", flatpak),
                               appDesktop("Pittore", TipoApp::debian, "pittore", voceDebian), note});
    ASSERT_GE(comandi.size(), 2u);
    // The two dashes end the options, so whatever follows can only be read as an app id.
    EXPECT_EQ(comandi[0], (std::pair<std::string, std::vector<std::string>>{
                              "flatpak", {"uninstall", "--noninteractive", "--user", "--", "org.esempio.Foto"}}));
    // With -s apt-get only simulates. This step needs no root and shows what else would go before
    // anybody is asked for a password.
    EXPECT_EQ(comandi[1], (std::pair<std::string, std::vector<std::string>>{"apt-get", {"-s", "-q", "remove", "pittore"}}));
    EXPECT_EQ(amministratore.chiamate, (std::vector<std::vector<std::string>>{{"apt", "pittore"}}));
    EXPECT_FALSE(fs::exists(programma));
    EXPECT_FALSE(fs::exists(voceProgramma));
    // Only the program can be found again in the Trash; its menu entry is simply expected to be
    // gone.
    EXPECT_TRUE(fs::exists(trash() / "Note.AppImage"));
    // The lines are not in the order of the request: Pittore was given second, but its removal
    // with the password is listed after the two apps that need none, and the dock comes last.
    EXPECT_EQ(e.fatte, (std::vector<std::string>{"Foto · l'app: org.esempio.Foto (4 KB)",
                                                 "Note · l'app, nel Cestino: ~/Applicazioni/Note.AppImage (4 KB)",
                                                 "Pittore: pacchetto pittore (con la password)", "App preferite: tolte 3 icone"}));
    EXPECT_EQ(dock, (std::vector<std::string>{"org.esempio.Foto.desktop", "pittore.desktop", "note.desktop"}));
}

TEST_F(EsecuzioneDisinstalla, AptCheTogliereAltroEFlatpakMancanteNonTolgonoNulla) {
    const fs::path voce = l.radice() / "usr/share/applications/pittore.desktop";
    scriviFile(voce, "[Desktop Entry]\n");
    // The app's path must exist, so that the missing tool is the one thing that stops Foto.
    fs::create_directories(l.radice() / "var/x");
    rispondi = [](const std::string& p, const std::vector<std::string>&) {
        // Two more packages would go along with pittore. That alone ends the removal, before the
        // password is asked for.
        if (p.ends_with("/apt-get")) return EsitoComando{0, "Remv pittore [1.0]\nRemv pittore-plugin [1.0]\nRemv tavolozza [2]\n"};
        // An exit code of -1 stands for a tool that could not be started, which the run reports as
        // flatpak not being there.
        return EsitoComando{-1, ""};
    };
    const auto e = esegui({}, {appDesktop("Pittore", TipoApp::debian, "pittore", voce),
                               appDesktop("Foto", TipoApp::flatpakSistema, "org.esempio.Foto", l.radice() / "var/x")});
    EXPECT_TRUE(amministratore.chiamate.empty());
    EXPECT_TRUE(fs::exists(voce));
    EXPECT_EQ(e.saltate, (std::vector<std::string>{
                             "Pittore · l'app: Velto non la toglie, apt toglierebbe anche pittore-plugin, tavolozza",
                             "Foto · l'app: flatpak non c'è"}));
    // Icons go only with apps that went, so the dock is not even asked.
    EXPECT_TRUE(dock.empty());
    // The log tells what happened: no title of removed apps, no word of where they went.
    const std::string registro = leggiFile(l.luoghi().registroPulizie());
    EXPECT_NE(registro.find(" · Niente disinstallato: Pittore, Foto\n"), std::string::npos) << registro;
    EXPECT_NE(registro.find("- Nessuna delle parti scelte è andata via.\n"
                            "- SALTATA: Pittore · l'app: Velto non la toglie, apt toglierebbe anche pittore-plugin, tavolozza\n"),
              std::string::npos) << registro;
    for (const char* falso : {"Disinstallate", "per sempre", "Spazio libero"})
        EXPECT_EQ(registro.find(falso), std::string::npos) << falso;

    // One app goes, one stays: the title names only the one that went.
    fs::remove(l.luoghi().registroPulizie());
    const fs::path programma = l.casa() / "Note.AppImage";
    scriviFile(programma, "elf");
    // The replies set above still hold: flatpak cannot be started, while an AppImage in the home
    // needs no tool and goes.
    esegui({}, {appDesktop("Note", TipoApp::appImage, "note", programma),
                appDesktop("Foto", TipoApp::flatpakSistema, "org.esempio.Foto", l.radice() / "var/x")});
    const std::string misto = leggiFile(l.luoghi().registroPulizie());
    EXPECT_NE(misto.find(" · Disinstallate: Note\n"), std::string::npos) << misto;
    EXPECT_NE(misto.find("- SALTATA: Foto · l'app: flatpak non c'è"), std::string::npos) << misto;
}

// What a tool says back may quote a name: it reads as every view writes one.
// A path in the home reads "~/…" on every line, whoever acts on it.
TEST_F(EsecuzioneDisinstalla, UscitaDegliStrumentiEPercorsiDellaCasaComeOgniNome) {
    fs::create_directories(l.radice() / "var/x");
    // Markup, a character that reverses the reading direction and a byte that is not valid UTF-8,
    // as a tool might echo them from a name.
    const std::string detto = "error: <b>org.esempio.Foto</b>\xE2\x80\xAE non installata\xFF";
    rispondi = [&](const std::string&, const std::vector<std::string>&) { return EsitoComando{1, "avviso\n" + detto + "\n"}; };
    const auto e = esegui({}, {appDesktop("Foto", TipoApp::flatpakSistema, "org.esempio.Foto", l.radice() / "var/x")});
    // Of the two lines printed only the last becomes the reason; the line before it is dropped.
    EXPECT_EQ(e.saltate, std::vector<std::string>{"Foto · l'app: " + nomeSenzaEquivoci(detto)});

    const fs::path mio = l.casa() / ".config/Foto";
    scriviFile(mio / "f", "1");
    const auto casa = esegui({resto("Foto", mio, false, true)});
    // Whether this leftover is removed or skipped is left open: the test is about how the path is
    // written, so it takes whichever list has the line.
    const auto righe = casa.fatte.empty() ? casa.saltate : casa.fatte;
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_TRUE(righe[0].starts_with("Foto: ~/.config/Foto")) << righe[0];
}

TEST(ControlliEsecuzione, NomiDiPacchettiEFlatpakESimulazioneDiApt) {
    for (const char* buono : {"pittore", "libfoo2", "g++-12", "foo:amd64", "0ad"}) EXPECT_TRUE(Disinstalla::nomePacchettoDebian(buono)) << buono;
    // Refused in turn: nothing at all, a single character, a leading dash, a capital, a space, an
    // empty architecture, a shell separator and a path.
    for (const char* cattivo : {"", "a", "-rf", "Foo", "a b", "foo:", "foo;rm", "x/y"})
        EXPECT_FALSE(Disinstalla::nomePacchettoDebian(cattivo)) << cattivo;
    for (const char* buono : {"org.gimp.GIMP", "com.example.App_2", "io.x-y.z"}) EXPECT_TRUE(Disinstalla::idFlatpak(buono)) << buono;
    // An id needs at least three parts; two are not enough. Empty parts, a part starting with a
    // dash, spaces and accented letters are refused too.
    for (const char* cattivo : {"", "org.gimp", "--system", "org..x", "org.x.-y", "org.x.y z", "org.x.è"})
        EXPECT_FALSE(Disinstalla::idFlatpak(cattivo)) << cattivo;
    // Only lines with Remv and a name count: the version is cut off, the architecture stays in the
    // name, and the bare Remv at the end adds nothing.
    EXPECT_EQ(Disinstalla::rimozioniSimulate("NOTE: simulazione\nRemv a [1]\nInst b\nRemv b:amd64 [2]\nRemv\n"),
              (std::vector<std::string>{"a", "b:amd64"}));
}

}  // namespace
}  // namespace velto::prova
