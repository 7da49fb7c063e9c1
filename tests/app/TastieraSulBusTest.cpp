// The real Velto on a real X display, walked with real keys and heard over the
// accessibility bus as a screen reader hears it: at each confirmation the
// keyboard must be on the way back the view names, in sight (on the screen,
// in its window and scroll view, out of the fade at a scroll view's foot),
// described by the view's question. The offscreen audit cannot see this: the
// real event loop deletes what a rebuild threw away before the keyboard is
// handed on, which a test's own loop does not, and only the bridge tells what
// a screen reader is given. The walk's steps and the bus are the listener's
// (tests/strumenti/tastiera-sul-bus.py); the screens stay in the build folder.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ProcessiVelto.h"
#include "supporto/Fixture.h"

namespace velto {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The anti-virus test file, put together at run time so that no source file is one.
std::string eicar() { return std::string("X5O!P%@AP[4\\PZX54(P^)7CC)7}$EICAR-STANDARD") + "-ANTIVIRUS-TEST-FILE!$H+H*"; }

bool eseguibile(const fs::path& p) { return ::access(p.c_str(), X_OK) == 0; }

// What the walk needs that is not the build's, or empty when all is there.
std::string mancaQualcosa() {
    for (const char* p : {"/usr/bin/Xvfb", "/usr/bin/openbox", "/usr/bin/xdotool", "/usr/bin/dbus-run-session",
                          "/usr/bin/python3", "/usr/libexec/at-spi-bus-launcher"})
        if (!eseguibile(p)) return p;
    RichiestaProcesso r;
    r.eseguibile = "/usr/bin/python3";
    r.argomenti = {"-c", "import pyatspi"};
    r.limite = 30s;
    r.erroreInUscita = false;
    if (eseguiProcesso(r).stato != 0) return "python3-pyatspi";
    return {};
}

// One walk's verdicts: label → the listener's line.
struct Giro {
    std::map<std::string, std::string> stati;
    std::string guasto;   // a step that could not be done
    bool finito = false;
    std::string uscita;
};

Giro leggiGiro(const std::string& uscita) {
    Giro g;
    g.uscita = uscita;
    std::istringstream righe(uscita);
    for (std::string r; std::getline(righe, r);) {
        if (r.starts_with("STATO ")) {
            const auto spazio = r.find(' ', 6);
            g.stati[r.substr(6, spazio - 6)] = r.substr(spazio + 1);
        } else if (r.starts_with("PASSO GUASTO ")) {
            g.guasto = r.substr(13);
        } else if (r == "FINE") {
            g.finito = true;
        }
    }
    return g;
}

class TastieraSulBus : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string manca = mancaQualcosa(); !manca.empty()) {
            // The set-up installs each of them: in CI a missing one is a fault of the set-up, not a skip.
            if (std::getenv("CI")) FAIL() << manca << " is missing (scripts/dipendenze.sh installs it)";
            GTEST_SKIP() << manca << " is not installed here";
        }
        server_ = prova::ServerX::avvia("1600x1000x24");
        ASSERT_TRUE(server_) << "Xvfb did not start";
        // A window manager gives the window the X keyboard, as on a desktop.
        gestore_ = prova::avviaCopia("/usr/bin/openbox", {}, ambienteX());
        ASSERT_TRUE(gestore_);
        ::chmod(runtime_.percorso().c_str(), 0700);
        for (const char* f : {"prova-a.com", "prova-b.com", "prova-c.com"}) prova::scriviFile(casa_ / "Downloads" / f, eicar());
        foto_ = fs::path(VELTO_ESEGUIBILE_PRODOTTO).parent_path().parent_path() / "prove" / "tastiera-sul-bus";
        fs::create_directories(foto_);
    }

    std::vector<std::string> ambienteX() const {
        auto env = prova::ambientePulito();
        env.push_back("DISPLAY=" + server_->display());
        return env;
    }

    // The walk of `passi` on a Velto of its own home, inside a session bus of its
    // own: the build's, or `velto` (a copy installed in the fixture root), with
    // `ambiente` added to its environment.
    Giro cammina(const std::vector<std::string>& passi, fs::path velto = {}, const std::vector<std::string>& ambiente = {}) {
        const fs::path giro = runtime_ / "giro.txt";
        {
            std::ofstream f(giro);
            for (const std::string& p : passi) f << p << "\n";
        }
        RichiestaProcesso r;
        r.eseguibile = "/usr/bin/dbus-run-session";
        // The harness's entry, which keeps the test's system root for its children too: the scan
        // reads the fixture's system places (its temporary folders among them), never this machine's.
        if (velto.empty()) velto = eseguibileProve();
        r.argomenti = {"--", "/usr/bin/python3", ascoltatore().string(), giro.string(), velto.string()};
        auto env = ambienteX();
        env.push_back("HOME=" + casa_.percorso().string());
        env.push_back("XDG_RUNTIME_DIR=" + runtime_.percorso().string());
        env.push_back("QT_QPA_PLATFORM=xcb");
        env.push_back("VELTO_PROVA_RADICE=" + radice_.percorso().string());
        env.push_back(std::string("VELTO_FOTO=") + VELTO_CATTURA_SCHERMO);
        // A variable the walk names takes the place of the one it had: the
        // first of two namesakes is the one a program reads.
        for (const std::string& v : ambiente) {
            const std::string chiave = v.substr(0, v.find('=') + 1);
            std::erase_if(env, [&](const std::string& e) { return e.starts_with(chiave); });
        }
        env.insert(env.end(), ambiente.begin(), ambiente.end());
        r.ambiente = env;
        r.limite = 280s;
        r.erroreInUscita = false;
        const EsitoProcesso e = eseguiProcesso(r);
        Giro g = leggiGiro(e.uscita);
        if (e.scaduto) g.guasto = "the walk did not end in time";
        return g;
    }

    // Old thumbnails the panel's quick clean offers, in a cache of the fixture home.
    void miniatureVecchie() {
        const fs::path f = casa_ / ".cache/thumbnails/normal/vecchia.png";
        prova::scriviFile(f, std::string(3'000'000, '\x5a'));
        fs::last_write_time(f, fs::file_time_type::clock::now() - std::chrono::hours(24 * 200));
    }

    // An AppImage the desktop lists for the person, with its own settings
    // folder in the fixture home: the uninstaller's one app.
    void appImage() {
        const fs::path app = radice_ / "opt/apps/Zeta-1.0-x86_64.AppImage";
        prova::scriviFile(app, "#!/bin/sh\nexit 0\n" + std::string(200'000, '\x07'));
        fs::permissions(app, fs::perms::owner_all);
        prova::scriviFile(casa_ / ".local/share/applications/appimagekit-zeta.desktop",
                          "[Desktop Entry]\nType=Application\nName=Zetaverso\nExec=/opt/apps/Zeta-1.0-x86_64.AppImage %U\n");
        prova::scriviFile(casa_ / ".config/Zetaverso/impostazioni", "x");
    }

    static fs::path eseguibileProve() { return fs::path(VELTO_ESEGUIBILE_PROVA).parent_path() / "VeltoProve"; }

    // The harness's entry installed where the product lives in the fixture
    // root: only an installed Velto offers the system helper.
    fs::path installata() {
        const fs::path installato = radice_ / "opt/velto/bin/Velto";
        fs::create_directories(installato.parent_path());
        fs::copy_file(eseguibileProve(), installato, fs::copy_options::overwrite_existing);
        return installato;
    }

    std::string foto(const std::string& nome) const { return "foto " + (foto_ / (nome + ".png")).string(); }

    static fs::path ascoltatore() {
        return fs::path(prova::percorsi::cartellaDatiProve).parent_path() / "strumenti" / "tastiera-sul-bus.py";
    }

    std::unique_ptr<prova::ServerX> server_;
    std::unique_ptr<ProcessoFiglio> gestore_;
    prova::CartellaTemporanea casa_, radice_, runtime_;
    fs::path foto_;
};

// Each verdict the walk was to give, given and sound.
void controlla(const Giro& g, const std::vector<std::string>& attesi) {
    EXPECT_TRUE(g.guasto.empty()) << g.guasto << "\n" << g.uscita;
    for (const std::string& s : attesi) {
        const auto i = g.stati.find(s);
        if (i == g.stati.end()) {
            ADD_FAILURE() << s << ": the walk never reached it";
            continue;
        }
        EXPECT_TRUE(i->second.starts_with("ok")) << s << ": " << i->second;
    }
}

// Both quarantines and the put-back, from the sidebar to the quarantine list,
// each asked and answered by the keys alone.
TEST_F(TastieraSulBus, LeConfermeDellAntivirusApronoSuAnnullaConLaDomanda) {
    const Giro g = cammina({
        // Sicurezza, from the sidebar, and its check.
        "fino shift+Tab Controllo generale", "tasto Down", "tasto Down", "tasto space", "attendi Controlla", "tasto space",
        "compare Dettagli ›",
        // Its own bar's question, taken back.
        "fino Tab Metti in quarantena", "tasto space", "stato sicurezza Annulla | Sposto 3 file in quarantena",
        foto("sicurezza"), "fino shift+Tab Annulla", "tasto space", "attendi Metti in quarantena",
        // The antivirus's details: the bar is rebuilt under the keyboard.
        "fino shift+Tab Dettagli ›", "tasto space", "fino Tab Metti in quarantena (3)", "tasto space",
        "stato dettagli Annulla | Cosa succede", foto("dettagli"),
        // Taken back: the keyboard is on the button that asked; «Indietro» then
        // leaves for Sicurezza, where it is on a control the keys move on from.
        "tasto space", "stato dettagli-annullato Metti in quarantena (3)", "fino shift+Tab Indietro", "tasto space",
        "compare Dettagli ›", "stato sicurezza-di-ritorno *", foto("sicurezza-di-ritorno"), "fino shift+Tab Dettagli ›",
        "tasto space", "fino Tab Metti in quarantena (3)", "tasto space", "attendi Annulla",
        // Moved, then one put back from the list.
        "fino Tab Sì, sposta", "tasto space", "compare Vedi la quarantena", "fino Tab Vedi la quarantena", "tasto space",
        // The middle one of three namesakes: taken back, the keyboard is on that very row's button;
        // the list left by «Indietro» hands it on to a control of the page it returns to.
        "fino Tab Rimetti a posto: prova-b.com", "tasto space", "stato rimetti Annulla* | ~/Downloads/prova-b.com",
        foto("rimetti"), "tasto space", "stato rimetti-annullato Rimetti a posto: prova-b.com", "fino Tab Indietro",
        "tasto space", "stato quarantena-lasciata *", foto("quarantena-lasciata"),
    });
    controlla(g, {"sicurezza", "dettagli", "dettagli-annullato", "sicurezza-di-ritorno", "rimetti", "rimetti-annullato",
                  "quarantena-lasciata"});
}

// The same questions asked with the pointer, the keyboard left where the
// check's end put it (a click draws no ring): each opens on «Annulla», heard
// with its question, and «Annulla» clicked gives the keyboard back to the button that asked.
TEST_F(TastieraSulBus, LeConfermeAperteColPuntatoreApronoSuAnnulla) {
    const Giro g = cammina({
        "fino shift+Tab Controllo generale", "tasto Down", "tasto Down", "tasto space", "attendi Controlla", "tasto space",
        "compare Dettagli ›",
        "clicca Metti in quarantena", "stato sicurezza-clic Annulla | Sposto 3 file in quarantena", foto("sicurezza-clic"),
        "clicca Annulla", "stato sicurezza-clic-annullato Metti in quarantena",
        // The antivirus's details, whose bar is built anew by the click.
        "clicca Dettagli ›", "compare Metti in quarantena (3)", "clicca Metti in quarantena (3)",
        "stato dettagli-clic Annulla | Cosa succede", foto("dettagli-clic"),
    });
    controlla(g, {"sicurezza-clic", "sicurezza-clic-annullato", "dettagli-clic"});
}

// Privacy's removal for ever, on the traces of a fixture home: its question
// opens on its way back, read with what goes; taken back, the keyboard is on
// the button that asked; the end is heard by what went, and «Fatto» leaves it
// on the page's first choice.
TEST_F(TastieraSulBus, LaConfermaDellaPrivacyApreSullaViaDiRitornoConLaDomanda) {
    fs::copy(fs::path(prova::percorsi::cartellaDatiProve) / "Privacy" / "casa", casa_.percorso(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const Giro g = cammina({
        // Privacy, the sidebar's last page but one; Chromium's traces ticked from its row.
        "fino shift+Tab Controllo generale", "tasto End", "tasto Up", "tasto space", "attendi Chromium*", "tasto Left",
        "tasto space", "fino Tab Togli*", "tasto space", "stato privacy Indietro | Tolgo per sempre: Chromium",
        foto("privacy"), "tasto space", "stato privacy-annullata Togli*", "tasto space", "attendi Indietro",
        "fino Tab Sì*", "tasto space", "compare Fatto", "stato privacy-fine Chromium · Cronologia*",
        foto("privacy-fine"), "fino Tab Fatto", "tasto space", "stato privacy-dopo Firefox",
    });
    controlla(g, {"privacy", "privacy-annullata", "privacy-fine", "privacy-dopo"});
}

// The general check by the keys, on a home with old thumbnails to take:
// «Controlla» hands the keyboard to «Ferma», which keeps it; the report to the
// sentence that sums it up; «Rendi velto» asks on «Annulla» with its question
// and, taken back, is the keyboard's again; its work and its end page are
// heard by their own words (the end's sentence says what it did, which the
// fixture's findings decide).
TEST_F(TastieraSulBus, IlControlloGeneraleDallInizioAllaFine) {
    miniatureVecchie();
    const Giro g = cammina({
        "tasto Left", "stato scelta Leggero", "fino Tab Controlla", "tasto space", "stato in-corso Ferma",
        foto("generale-in-corso"), "compare Rendi velto", "stato resoconto Ecco cosa posso fare*",
        "fino Tab Rendi velto", "tasto space", "stato conferma Annulla | Elimino 3 MB per sempre",
        foto("generale-conferma"), "tasto space", "stato conferma-annullata Rendi velto", "tasto space",
        "attendi Annulla", "fino Tab Sì, rendi velto", "tasto space", "stato lavoro Rendo velto il computer*",
        "compare *MB liberati", "stato fine [label] *", foto("generale-fine"),
    });
    controlla(g, {"scelta", "in-corso", "resoconto", "conferma", "conferma-annullata", "lavoro", "fine"});
}

// The panel from the window's key: its quick clean's offer opens on «Annulla»
// with the offer as its question and, taken back, gives the keyboard back to
// «Pulisci»; each of its jobs ends on its own words.
TEST_F(TastieraSulBus, IlPannelloDaTastieraConLeSueDomandeELeSueFini) {
    miniatureVecchie();
    const Giro g = cammina({
        "tasto ctrl+shift+P", "stato aperto Libera", "fino Tab Pulisci", "tasto space", "attendi Annulla",
        "stato offerta Annulla | Trovati 3 MB di spazzatura sicura", foto("pannello-offerta"), "tasto space",
        "stato offerta-annullata Pulisci", "tasto space", "attendi Annulla", "fino Tab Elimina 3 MB", "tasto space",
        "attendi Fatto*", "stato pulito Fatto: liberati 3 MB*", foto("pannello-pulito"), "fino shift+Tab Libera",
        "tasto space", "attendi Nessuna app*", "stato liberato Nessuna app ferma da chiudere*",
    });
    controlla(g, {"aperto", "offerta", "offerta-annullata", "pulito", "liberato"});
}

// The uninstaller by the keys, one app chosen: its leftovers' «Indietro» gives
// the keyboard back to «Avanti»; its question opens on its way
// back, read with what goes and what stays; taken back, the keyboard is on the
// button that asked; the end is heard by what it freed.
TEST_F(TastieraSulBus, LaDisinstallazioneDaTastieraConLaSuaDomandaELaSuaFine) {
    appImage();
    const Giro g = cammina({
        "fino shift+Tab Controllo generale", "fino Down Disinstalla app", "tasto space", "fino Tab Zetaverso*",
        "tasto space", "stato scelta Zetaverso*", "fino Tab Avanti", "tasto space", "fino Tab Indietro",
        // Back to the list and forward again: the keyboard on the button that went forward.
        "tasto space", "stato indietro Avanti", "tasto space", "fino Tab Disinstalla",
        "tasto space", "stato conferma Indietro | *Zetaverso va nel Cestino", foto("disinstalla-conferma"),
        "tasto space", "stato conferma-annullata Disinstalla", "fino Tab Disinstalla", "tasto space",
        "attendi Indietro", "fino Tab Sì, togli", "tasto space", "compare *liberati", "stato fine *liberati",
        foto("disinstalla-fine"),
    });
    controlla(g, {"scelta", "indietro", "conferma", "conferma-annullata", "fine"});
}

// The user database's stand-in, or empty when it is not installed: the helper
// is offered to administrators alone, and the test's user is made one in a
// group file of its own, the machine's left alone.
fs::path sostitutoDegliUtenti() {
    for (const char* d : {"/usr/lib/x86_64-linux-gnu", "/usr/lib/aarch64-linux-gnu", "/usr/lib64", "/usr/lib"})
        if (fs::exists(fs::path(d) / "libnss_wrapper.so")) return fs::path(d) / "libnss_wrapper.so";
    return {};
}

// Impostazioni' system helper by the keys, as an administrator on a desktop
// with no password agent: the switch asks on «Non ora», which gives the
// keyboard back to the switch; «Approva l'aiutante» ends on the card that says
// it did not start, whose «Annulla» gives it back to the switch too.
TEST_F(TastieraSulBus, LAiutanteDiSistemaDaTastieraTornaSempreAllInterruttore) {
#if defined(__SANITIZE_ADDRESS__)
    // The user database's stand-in is preloaded, and the address sanitizer's
    // runtime refuses to start behind a preloaded library.
    GTEST_SKIP() << "a preloaded library and the address sanitizer do not start together";
#endif
    const fs::path sostituto = sostitutoDegliUtenti();
    if (sostituto.empty()) {
        if (std::getenv("CI")) FAIL() << "libnss-wrapper is missing (scripts/dipendenze.sh installs it)";
        GTEST_SKIP() << "libnss-wrapper is not installed here";
    }
    const ::passwd* io = ::getpwuid(::getuid());
    ASSERT_NE(io, nullptr);
    const std::string nome = io->pw_name;
    prova::scriviFile(runtime_ / "passwd", nome + ":x:" + std::to_string(::getuid()) + ":" + std::to_string(::getgid()) +
                                                ":" + nome + ":" + casa_.percorso().string() + ":/bin/sh\n");
    prova::scriviFile(runtime_ / "group", nome + ":x:" + std::to_string(::getgid()) + ":\nsudo:x:27:" + nome + "\n");
    // A computer whose services systemd starts: the helper can be approved there.
    fs::create_directories(radice_ / "run/systemd/system");
    const Giro g = cammina(
        {
            // Impostazioni, the sidebar's last page; its switches are one list, walked by the arrows.
            "fino shift+Tab Controllo generale", "tasto End", "tasto space", "fino Tab Velto parte all*",
            "fino Down Aiutante di sistema", "stato interruttore Aiutante di sistema", "tasto space",
            "stato scheda Non ora", foto("aiutante-scheda"), "tasto space", "stato non-ora Aiutante di sistema",
            "tasto space", "attendi Non ora", "fino Tab Approva l'aiutante", "tasto space",
            "compare L'aiutante non si è acceso.", "stato non-acceso Annulla", foto("aiutante-non-acceso"),
            "tasto space", "stato annullato Aiutante di sistema",
        },
        installata(),
        {"LD_PRELOAD=" + sostituto.string(), "NSS_WRAPPER_PASSWD=" + (runtime_ / "passwd").string(),
         "NSS_WRAPPER_GROUP=" + (runtime_ / "group").string()});
    controlla(g, {"interruttore", "scheda", "non-ora", "non-acceso", "annullato"});
}

}  // namespace
}  // namespace velto
