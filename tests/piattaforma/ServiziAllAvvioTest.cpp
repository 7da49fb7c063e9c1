// The start-up entries reader: launchd property lists, XDG autostart entries
// and systemd units, each into one record, and which of them start by themselves.
#include <gtest/gtest.h>

#include <cstdlib>

#include "piattaforma/Impostazioni.h"
#include "piattaforma/ServiziAllAvvio.h"
#include "supporto/Fixture.h"

namespace velto::prova {
namespace {

namespace fs = std::filesystem;
using enum CerchiaAvvio;

// Wraps a text as a property list value, so that the maps below can mix texts with numbers, lists
// and booleans.
ValoreImpostazione testo(std::string t) { return {std::move(t)}; }

TEST(ServiziAllAvvio, ProprietaDiLaunchd) {
    CartellaTemporanea c;
    // Writes a real property list and returns its path, so the reader under test goes through a
    // file as it does in use.
    const auto scrivi = [&](const std::string& nome, MappaImpostazioni m) {
        EXPECT_TRUE(scriviPlistAtomico(c / nome, {std::move(m)}));
        return (c / nome).string();
    };
    // Program beats the arguments; KeepAlive starts it as RunAtLoad does.
    auto v = voceDaPlist(scrivi("a.plist", {{"Label", testo("com.esempio.a")},
                                            {"Program", testo("/opt/a")},
                                            {"ProgramArguments", {ListaImpostazioni{testo("/bin/zsh"), testo("-c")}}},
                                            {"KeepAlive", {true}}}),
                         utente);
    EXPECT_EQ(v.label, "com.esempio.a");
    EXPECT_EQ(v.programma, "/opt/a");
    EXPECT_EQ(v.argomenti, (std::vector<std::string>{"/bin/zsh", "-c"}));
    EXPECT_TRUE(v.alCaricamento);
    // No Label: the file name; arguments that are not all texts count as none.
    v = voceDaPlist(scrivi("com.senza.label.plist",
                           {{"Label", {std::int64_t{3}}},
                            {"ProgramArguments", {ListaImpostazioni{testo("/opt/b"), {std::int64_t{1}}}}}}),
                    sistema);
    // The Label here is the number 3, not a text, so the file name without .plist takes its place.
    EXPECT_EQ(v.label, "com.senza.label");
    // The program would otherwise come from the arguments; one number among them discards the
    // whole list, /opt/b included.
    EXPECT_EQ(v.programma, "");
    EXPECT_TRUE(v.argomenti.empty());
    EXPECT_FALSE(v.alCaricamento);
    // Corrupt, binary garbage and a root that is not a dictionary: still a record, without a program.
    scriviFile(c / "rotto.plist", "<?xml version=\"1.0\"?><plist><dict><key>Label</key>");
    // The length is given because the bytes contain a zero, which would end a plain literal early:
    // 8 for "bplist00" and 3 more.
    scriviFile(c / "binario.plist", std::string("bplist00\xff\x00\x01", 11));
    EXPECT_TRUE(scriviPlistAtomico(c / "lista.plist", {ListaImpostazioni{testo("/opt/x")}}));
    // "manca" was not written at all: a missing file gives the same bare record as a damaged one,
    // labelled from its path.
    for (const char* nome : {"rotto", "binario", "lista", "manca"}) {
        const auto r = voceDaPlist((c / (std::string(nome) + ".plist")).string(), tuttiGliUtenti);
        EXPECT_EQ(r.label, nome);
        EXPECT_EQ(r.programma, "") << nome;
    }
}

TEST(ServiziAllAvvio, VociDiAvvioAutomatico) {
    struct Caso {
        std::string corpo;
        std::string programma;
        std::vector<std::string> argomenti;
        bool alCaricamento;
    };
    // The program is the first word that really runs: env and its assignment A=1 are skipped. The
    // %U field code vanishes, and a quote left open takes the rest of the line. A missing, empty
    // or unreadable Exec still gives a record, without a program.
    const std::vector<Caso> casi{
        {"Exec=/tmp/.x/agente --piano %U\n", "/tmp/.x/agente", {"/tmp/.x/agente", "--piano"}, true},
        {"Exec=env A=1 \"/opt/Mio Prog/p\" \"senza fine\n", "/opt/Mio Prog/p", {"/opt/Mio Prog/p", "senza fine"}, true},
        {"Exec=/opt/p\nX-GNOME-Autostart-enabled=false\n", "/opt/p", {"/opt/p"}, false},
        {"Name=Senza programma\n", "", {}, true},
        {"Exec=\xff\xfe\n", "", {}, true},   // not UTF-8: missing
        {"Exec=\n", "", {}, true},
    };
    for (const auto& caso : casi) {
        const auto v = voceDaDesktop("[Desktop Entry]\nType=Application\n" + caso.corpo, "/a/voce.desktop", utente);
        ASSERT_TRUE(v) << caso.corpo;
        EXPECT_EQ(v->label, "voce");
        EXPECT_EQ(v->programma, caso.programma) << caso.corpo;
        EXPECT_EQ(v->argomenti, caso.argomenti) << caso.corpo;
        EXPECT_EQ(v->alCaricamento, caso.alCaricamento) << caso.corpo;
    }
    // Hidden=true means there is no entry at all, whereas X-GNOME-Autostart-enabled=false above
    // keeps the record and only marks it as not starting.
    EXPECT_FALSE(voceDaDesktop("[Desktop Entry]\nExec=/opt/p\nHidden=true\n", "/a/v.desktop", utente));
    std::string lunga = "[Desktop Entry]\n";
    // A hundred translated comments push Exec far down, so a reader that gave up after the first
    // lines would miss it.
    for (int i = 0; i < 100; ++i) lunga += "Comment[x" + std::to_string(i) + "]=riga\n";
    EXPECT_EQ(voceDaDesktop(lunga + "Exec=/opt/ultima\n", "/a/v.desktop", utente)->programma, "/opt/ultima");
}

TEST(ServiziAllAvvio, UnitaDiSystemd) {
    LuoghiDiProva luoghi;
    const std::string casa = luoghi.casa().string();
    struct Caso {
        std::string corpo;
        std::vector<std::string> argomenti;
    };
    // The "-" and "@" before a path are dropped, and a backslash at the end of a line joins it to
    // the next. %h becomes the home, %% a percent sign, %n the unit's name. An empty ExecStart
    // clears what came before: /opt/primo is forgotten, then /opt/secondo is taken and /opt/terzo
    // left. Lines outside [Service] do not count.
    const std::vector<Caso> casi{
        {"[Service]\nExecStart=/usr/lib/x/demone --a\n", {"/usr/lib/x/demone", "--a"}},
        {"[Service]\nExecStart=-/opt/p \\\n  --uno \\\n  --due\n", {"/opt/p", "--uno", "--due"}},
        {"[Service]\nExecStart=%h/.cache/.agente 100%% '%n'\n", {casa + "/.cache/.agente", "100%", "prova.service"}},
        {"[Service]\nExecStart=/opt/primo\nExecStart=\nExecStart=/opt/secondo\nExecStart=/opt/terzo\n",
         {"/opt/secondo"}},
        {"[Unit]\nExecStart=/opt/fuori\n# ExecStart=/opt/commento\n[Service]\n; nulla\nType=oneshot\n", {}},
        {"[Service]\nExecStart=@/opt/p \"argv zero\" \"a b\\\"c\"\n", {"/opt/p", "argv zero", "a b\"c"}},
        {"[Service]\nExecStart=/opt/%i/p %I\n", {"/opt/%i/p", "%I"}},   // instance specifiers stay as written
    };
    for (const auto& caso : casi) {
        const auto v = voceDaUnita(caso.corpo, "/etc/systemd/user/prova.service", utente, true);
        EXPECT_EQ(v.label, "prova.service");
        EXPECT_EQ(v.argomenti, caso.argomenti) << caso.corpo;
        // The program is the first argument, or empty when the unit runs nothing.
        EXPECT_EQ(v.programma, caso.argomenti.empty() ? "" : caso.argomenti.front()) << caso.corpo;
    }
    // A program named without its folder is looked for where systemd looks.
    scriviStrumentoFinto(luoghi.radice() / "usr/sbin/demone", "exit 0");
    // The search happens below the test root, but the path comes back without that prefix.
    EXPECT_EQ(voceDaUnita("[Service]\nExecStart=demone -f\n", "/u.service", sistema, true).programma,
              "/usr/sbin/demone");
    // A name found in no folder stays as written, so the entry still shows what it asks for.
    EXPECT_EQ(voceDaUnita("[Service]\nExecStart=assente\n", "/u.service", sistema, true).programma, "assente");
}

TEST(ServiziAllAvvio, TuttiIPostiInOrdine) {
    LuoghiDiProva luoghi;
    const fs::path casa = luoghi.casa(), radice = luoghi.radice();
    EXPECT_TRUE(leggiVociAvvio().empty());   // no place at all

    // An empty dictionary still makes a record, labelled com.b from the file name; the .txt beside
    // it is passed over.
    EXPECT_TRUE(scriviPlistAtomico(casa / "Library/LaunchAgents/com.b.plist", {MappaImpostazioni{}}));
    scriviFile(casa / "Library/LaunchAgents/leggimi.txt", "non un servizio");
    scriviFile(casa / ".config/autostart/agente.desktop", "[Desktop Entry]\nExec=/tmp/agente\n");
    // Besides giving no record itself, this hides the system entry of the same file name written
    // below: neither "spento" appears in the list.
    scriviFile(casa / ".config/autostart/spento.desktop", "[Desktop Entry]\nExec=/opt/s\nHidden=true\n");
    scriviFile(casa / ".config/systemd/user/nascosto.service", "[Service]\nExecStart=%h/.local/.n\n");
    scriviFile(radice / "etc/xdg/autostart/spento.desktop", "[Desktop Entry]\nExec=/opt/di-sistema\n");
    scriviFile(radice / "etc/xdg/autostart/rete.desktop", "[Desktop Entry]\nExec=/opt/rete\n");
    // Packages' units: only the enabled one starts; /etc hides (and a link to /dev/null masks) the packages' one.
    const fs::path pacchetti = radice / "usr/lib/systemd/system";
    scriviFile(pacchetti / "attivo.service", "[Service]\nExecStart=/usr/lib/attivo\n");
    scriviFile(pacchetti / "fermo.service", "[Service]\nExecStart=/usr/lib/fermo\n");
    scriviFile(pacchetti / "mascherato.service", "[Service]\nExecStart=/usr/lib/m\n");
    scriviFile(pacchetti / "sostituito.service", "[Service]\nExecStart=/usr/lib/vecchio\n");
    scriviFile(pacchetti / "istanza@.service", "[Service]\nExecStart=/usr/lib/istanza %i\n");
    const fs::path etc = radice / "etc/systemd/system";
    fs::create_directories(etc / "multi-user.target.wants");
    fs::create_symlink(pacchetti / "attivo.service", etc / "multi-user.target.wants/attivo.service");
    // The link names an instance, tty1, and enables the template: the list shows istanza@.service
    // once, under the template's name.
    fs::create_symlink(pacchetti / "istanza@.service", etc / "multi-user.target.wants/istanza@tty1.service");
    fs::create_symlink("/dev/null", etc / "mascherato.service");
    scriviFile(etc / "sostituito.service", "[Service]\nExecStart=/usr/local/nuovo\n");
    // The alias points to a unit already listed, and must not add a second record for it.
    fs::create_symlink(pacchetti / "attivo.service", etc / "dbus-org.esempio.Attivo.service");   // an alias
    fs::create_directory_symlink(radice / "usr/lib", radice / "lib");   // as on Debian: not read twice

    std::vector<std::string> visti;
    for (const auto& v : leggiVociAvvio())
        visti.push_back(std::to_string(static_cast<int>(v.cerchia)) + " " + v.label + " " + v.programma + " " +
                        (v.alCaricamento ? "sì" : "no"));
    // The leading number is the circle: 0 for what lies in the home, 1 for the shared autostart
    // folder, 2 for system units. Within circle 2, /etc comes before the packages' folder. A
    // package's unit that is not enabled, such as fermo, is left out, while sostituito, placed in
    // /etc, is listed even though nothing enables it.
    EXPECT_EQ(visti, (std::vector<std::string>{
                         "0 com.b  no",
                         "0 agente /tmp/agente sì",
                         "0 nascosto.service " + casa.string() + "/.local/.n no",
                         "1 rete /opt/rete sì",
                         "2 sostituito.service /usr/local/nuovo no",
                         "2 attivo.service /usr/lib/attivo sì",
                         "2 istanza@.service /usr/lib/istanza sì",
                     }));
}

// One pass reads its launchd lists within one budget: lists each within their
// own limits but together over it are given as not read, and why; a later
// list small enough for what remains is still read.
TEST(ServiziAllAvvio, UnBilancioPerTuttaLaPassata) {
    LuoghiDiProva luoghi;
    const fs::path agenti = luoghi.casa() / "Library/LaunchAgents";
    // The count includes the program itself, so the loop starts at 1: 40 means /opt/ plus the name
    // and 39 texts of 200 characters, about 8600 bytes of file in all.
    const auto agente = [&](const std::string& nome, std::size_t argomenti) {
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>Label</key>"
                          "<string>com." + nome + "</string><key>ProgramArguments</key><array><string>/opt/" + nome +
                          "</string>";
        for (std::size_t i = 1; i < argomenti; ++i) xml += "<string>" + std::string(200, 'x') + "</string>";
        scriviFile(agenti / (nome + ".plist"), xml + "</array></dict></plist>\n");
    };
    for (const char* nome : {"a", "b", "c", "d"}) agente(nome, 40);
    agente("z", 1);
    std::vector<std::string> visti;
    // The arguments of a and b fit within 100; those of c would bring the arguments alone to 120.
    // A refused list uses up nothing, or z would find no room left.
    for (const auto& v : leggiVociAvvio(false, {100, 1u << 20}))
        visti.push_back(v.label + " " + v.programma + (v.illegibile == PlistIllegibile::passata ? " passata" : ""));
    // The refused lists show "c" and "d", not "com.c" and "com.d": their Label was not taken, so
    // the file name stands in.
    EXPECT_EQ(visti, (std::vector<std::string>{"com.a /opt/a", "com.b /opt/b", "c  passata", "d  passata",
                                               "com.z /opt/z"}));
    // The bytes are summed the same way.
    visti.clear();
    // Now the bytes run out first: a takes about 8600 of 9000, b no longer fits, and z with fewer
    // than 200 still does.
    for (const auto& v : leggiVociAvvio(false, {1u << 20, 9000}))
        visti.push_back(v.label + (v.illegibile ? " non letto" : ""));
    EXPECT_EQ(visti, (std::vector<std::string>{"com.a", "b non letto", "c non letto", "d non letto", "com.z"}));
    // Without a budget of its own, one list still meets only its own limits.
    EXPECT_EQ(voceDaPlist((agenti / "c.plist").string(), utente).programma, "/opt/c");
}

}  // namespace
}  // namespace velto::prova
