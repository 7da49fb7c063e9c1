// The apps that open at login: the XDG autostart entries of the user and of
// every user, switched off and on as the desktop does it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "piattaforma/ElementiAccesso.h"
#include "supporto/Fixture.h"
#include "supporto/InFiglio.h"

namespace velto::prova {
namespace {

namespace fs = std::filesystem;

// The arguments go in as they are, with no escaping, so a caller writes the entry's own escapes
// and ends altro with a newline. voce("Mia", "/opt/mia/c") gives the header, then Type, Name and
// Exec in that order. Tests compare whole files with this text, so the order of the keys matters.
std::string voce(const std::string& nome, const std::string& exec, const std::string& altro = "") {
    return "[Desktop Entry]\nType=Application\nName=" + nome + "\nExec=" + exec + "\n" + altro;
}

// One line for each entry that opens, in the order the reader gave them, so a comparison checks
// the sorting too. Entries in spente and altroDesktop are left out.
std::vector<std::string> nomi(const LetturaAccesso& l) {
    std::vector<std::string> r;
    for (const auto& v : l.voci) r.push_back(v.id + "=" + v.nome + "|" + v.programma);
    return r;
}

// The two autostart folders with a known set of entries. The members start in the order they are
// declared and before the constructor's body runs: l has to stay first, because tutti and mia are
// built from its paths.
struct AccessoDiProva {
    // With XDG_CONFIG_HOME unset the user's folder is the .config of the home, which is where mia
    // points. Of what is written here three entries open: "a capo", "coperta" and "orologio". The
    // counts in the tests start from that three.
    AccessoDiProva() {
        ::unsetenv("XDG_CONFIG_HOME");
        scriviFile(tutti / "orologio.desktop", voce("Orologio \"bello\"", "/usr/bin/orologio --tray"));
        scriviFile(tutti / "nascosta.desktop", voce("Nascosta", "/usr/bin/n", "Hidden=true\n"));
        scriviFile(tutti / "spenta.desktop", voce("Spenta", "/usr/bin/s", "X-GNOME-Autostart-enabled=false\n"));
        // The same file name in both folders with different text, so a test can tell which of the
        // two was read.
        scriviFile(tutti / "coperta.desktop", voce("Di tutti", "/usr/bin/c"));
        scriviFile(mia / "coperta.desktop", voce("Mia", "/opt/mia/c"));
        // The file holds a backslash and an n, which the reader turns into a line break in the
        // name. The path has a space, so its quotes are needed, and %U is a field code that is no
        // part of the program.
        scriviFile(mia / "a capo.desktop", voce("Riga\\nDue", "\"/opt/con spazio/x\" %U"));
        // Without the .desktop ending this file is no entry, and no list may show it.
        scriviFile(mia / "non-desktop.txt", "x");
    }
    LuoghiDiProva l;
    fs::path tutti = l.radice() / "etc/xdg/autostart";
    fs::path mia = l.casa() / ".config/autostart";
};

TEST(ElementiAccesso, LaVoceDellUtenteCopreQuellaDiTutti) {
    AccessoDiProva f;
    const auto l = leggiVociAccesso();
    EXPECT_EQ(l.errore, std::nullopt);
    // The entries come sorted by id whichever folder they are from. "nascosta" and "spenta" are
    // absent, and "coperta" appears once, with the user's name and program.
    EXPECT_EQ(nomi(l), (std::vector<std::string>{"a capo.desktop=Riga\nDue|/opt/con spazio/x",
                                                 "coperta.desktop=Mia|/opt/mia/c",
                                                 "orologio.desktop=Orologio \"bello\"|/usr/bin/orologio"}));
}

// What an entry runs is read whole, environment and arguments too, as the
// person who decides on it must see it: the program alone could hide what it
// is made to do. A line of 100,000 characters is kept as it is.
TEST(ElementiAccesso, IlComandoSiLeggeIntero) {
    AccessoDiProva f;
    // Each piece carries the length reached so far (" --passo=0", then " --passo=10"), so a
    // stretch cut out or repeated would change the text.
    std::string argomenti;
    while (argomenti.size() < 100000) argomenti += " --passo=" + std::to_string(argomenti.size());
    // The program is found past env and its assignment, so programma is /bin/true, while comando
    // must still show the LD_PRELOAD.
    const std::string lunga = "env LD_PRELOAD=/tmp/x.so /bin/true" + argomenti;
    scriviFile(f.mia / "lunga.desktop", voce("Lunga", lunga));
    std::vector<std::string> comandi;
    for (const auto& v : leggiVociAccesso().voci) comandi.push_back(v.id + "|" + v.programma + "|" + v.comando);
    EXPECT_EQ(comandi, (std::vector<std::string>{"a capo.desktop|/opt/con spazio/x|\"/opt/con spazio/x\" %U",
                                                 "coperta.desktop|/opt/mia/c|/opt/mia/c",
                                                 "lunga.desktop|/bin/true|" + lunga,
                                                 "orologio.desktop|/usr/bin/orologio|/usr/bin/orologio --tray"}));
}

// Whether the session here starts an entry, as the session managers read its
// keys against XDG_CURRENT_DESKTOP's colon-separated names.
TEST(ElementiAccesso, PartonoSoloLeVociDiQuestoDesktop) {
    // Keys, the desktop's names, whether the entry starts. OnlyShowIn needs a match with one of
    // the names: "ubuntu:GNOME" matches by its second, and an empty desktop or an empty list
    // matches nothing. NotShowIn only excludes, so an empty desktop passes it. When both keys name
    // the desktop, the exclusion wins.
    const std::tuple<const char*, const char*, bool> casi[] = {
        {"", "XFCE", true},
        {"OnlyShowIn=GNOME;MATE;\n", "XFCE", false},
        {"OnlyShowIn=GNOME;MATE;\n", "ubuntu:GNOME", true},
        {"OnlyShowIn=GNOME;\n", "", false},
        {"NotShowIn=KDE;\n", "KDE", false},
        {"NotShowIn=KDE;\n", "XFCE", true},
        {"NotShowIn=KDE;\n", "", true},
        {"OnlyShowIn=XFCE;\nNotShowIn=XFCE;\n", "XFCE", false},
        {"OnlyShowIn=\n", "XFCE", false},
    };
    for (const auto& [chiavi, desktop, parte] : casi)
        EXPECT_EQ(parteSulDesktop(voce("A", "/bin/a", chiavi), desktop), parte) << chiavi << " on " << desktop;
}

// An entry for other desktops is listed apart from those that start and those
// switched off; what an entry runs is shown without the quotes that only hold a word together.
TEST(ElementiAccesso, UnaVoceDiUnAltroDesktopStaAParte) {
    AccessoDiProva f;
    const char* prima = std::getenv("XDG_CURRENT_DESKTOP");
    // Copied into a string before the variable is changed: the pointer from getenv may not outlive
    // the next setenv.
    const std::optional<std::string> desktop = prima ? std::optional<std::string>(prima) : std::nullopt;
    ::setenv("XDG_CURRENT_DESKTOP", "XFCE", 1);
    scriviFile(f.tutti / "orca.desktop", voce("Orca", "orca", "OnlyShowIn=GNOME;\n"));
    // The program's path has no space, so its quotes fall away. The last argument has a space and
    // inner quotes, so it keeps its quotes and its backslashes.
    scriviFile(f.mia / "velto.desktop", voce("Velto", "\"/opt/velto/bin/Velto\" --vassoio \"a \\\"b\\\"\""));
    const auto l = leggiVociAccesso();
    // Put back before the first assertion, since an ASSERT that fails leaves the test at once and
    // later tests would run as XFCE.
    if (desktop) ::setenv("XDG_CURRENT_DESKTOP", desktop->c_str(), 1);
    else ::unsetenv("XDG_CURRENT_DESKTOP");
    ASSERT_EQ(l.altroDesktop.size(), 1u);
    EXPECT_EQ(l.altroDesktop[0].id, "orca.desktop");
    for (const auto& v : l.voci) EXPECT_NE(v.id, "orca.desktop");
    for (const auto& v : l.spente) EXPECT_NE(v.id, "orca.desktop");
    const auto velto = std::find_if(l.voci.begin(), l.voci.end(), [](const VoceAccesso& v) { return v.id == "velto.desktop"; });
    // Fatal on failure, because the next line reads through the iterator.
    ASSERT_NE(velto, l.voci.end());
    EXPECT_EQ(velto->comando, "/opt/velto/bin/Velto --vassoio \"a \\\"b\\\"\"");
}

TEST(ElementiAccesso, SpegnereERiaccendereUnaVoceDiTutti) {
    AccessoDiProva f;
    // Switching off an entry of all users puts a file of the same name in the user's folder, which
    // covers it. Switching it on again removes that file, and the entry of all users shows
    // through: three entries, then two, then three.
    EXPECT_EQ(spegniVoceAccesso("orologio.desktop"), std::nullopt);
    EXPECT_EQ(leggiVociAccesso().voci.size(), 2u);
    EXPECT_EQ(leggiFile(f.tutti / "orologio.desktop"), voce("Orologio \"bello\"", "/usr/bin/orologio --tray"))
        << "all users' entry is never touched";
    EXPECT_EQ(riaccendiVoceAccesso("orologio.desktop"), std::nullopt);
    EXPECT_FALSE(fs::exists(f.mia / "orologio.desktop"));
    EXPECT_EQ(leggiVociAccesso().voci.size(), 3u);
}

TEST(ElementiAccesso, SpegnereERiaccendereUnaVoceDellUtenteNeTieneIlTesto) {
    AccessoDiProva f;
    EXPECT_EQ(spegniVoceAccesso("coperta.desktop"), std::nullopt);
    // Hidden=true goes right under the header and the other lines keep their order, so taking that
    // line out gives back the same bytes.
    EXPECT_EQ(leggiFile(f.mia / "coperta.desktop"),
              "[Desktop Entry]\nHidden=true\nType=Application\nName=Mia\nExec=/opt/mia/c\n");
    // If a hidden entry of the user did not cover its namesake, "Di tutti" would come up here and
    // the count would stay three.
    EXPECT_EQ(nomi(leggiVociAccesso()).size(), 2u) << "neither the user's nor all users' entry opens";
    EXPECT_EQ(riaccendiVoceAccesso("coperta.desktop"), std::nullopt);
    EXPECT_EQ(leggiFile(f.mia / "coperta.desktop"), voce("Mia", "/opt/mia/c"));
}

TEST(ElementiAccesso, LeVociSpenteRestanoElencateConIlModoDelFile) {
    AccessoDiProva f;
    // Mode 0644 is set by hand, so the check below does not depend on the umask the tests run
    // with.
    fs::permissions(f.mia / "coperta.desktop", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                                   fs::perms::others_read);
    EXPECT_EQ(spegniVoceAccesso("coperta.desktop"), std::nullopt);
    EXPECT_EQ(spegniVoceAccesso("orologio.desktop"), std::nullopt);
    EXPECT_EQ(fs::status(f.mia / "coperta.desktop").permissions() & fs::perms::mask, fs::perms(0644))
        << "the rewritten entry keeps the mode the desktop reads it with";
    // This file did not exist before: the covering copy made by the switch must be readable by
    // others as well.
    EXPECT_EQ(fs::status(f.mia / "orologio.desktop").permissions() & fs::perms::mask, fs::perms(0644));
    const auto l = leggiVociAccesso();
    EXPECT_EQ(nomi(l), (std::vector<std::string>{"a capo.desktop=Riga\nDue|/opt/con spazio/x"}));
    std::vector<std::string> spente;
    for (const auto& v : l.spente) spente.push_back(v.id + "=" + v.nome + "|" + v.programma);
    // "spenta" is here without being switched off by the test, since its own key already says so.
    // "nascosta" is not, because Hidden=true in the folder of all users removes the entry
    // altogether.
    EXPECT_EQ(spente, (std::vector<std::string>{"coperta.desktop=Mia|/opt/mia/c",
                                                "orologio.desktop=Orologio \"bello\"|/usr/bin/orologio",
                                                "spenta.desktop=Spenta|/usr/bin/s"}))
        << "what was switched off stays with its way back; what all users' entries hide never shows";
    EXPECT_EQ(riaccendiVoceAccesso("coperta.desktop"), std::nullopt);
    EXPECT_EQ(fs::status(f.mia / "coperta.desktop").permissions() & fs::perms::mask, fs::perms(0644));
    // "coperta" has left the list; "orologio" and "spenta" remain.
    EXPECT_EQ(leggiVociAccesso().spente.size(), 2u);
}

// GNOME's settings switch an entry off with X-GNOME-Autostart-enabled=false,
// in the user's entry or in a copy of all users' one: off, listed with its way
// back, and switched on the same way, the rest of the entry as it was.
TEST(ElementiAccesso, LeVociSpenteDalDesktopSiRiaccendono) {
    AccessoDiProva f;
    // The key sits between other lines and an unknown key follows it, to show what a rewrite moves
    // and what it keeps.
    const std::string spentaMia = "[Desktop Entry]\nType=Application\nName=Mia spenta\nExec=/opt/ms --x\n"
                                  "X-GNOME-Autostart-enabled=false\nX-Altro=1\n";
    scriviFile(f.mia / "mia-spenta.desktop", spentaMia);
    // The user's copy that says false covers all users' entry that says nothing.
    scriviFile(f.mia / "orologio.desktop",
               voce("Orologio \"bello\"", "/usr/bin/orologio --tray", "X-GNOME-Autostart-enabled = false\n"));
    // Reads the folders afresh at each call, so the same lambda serves before and after every
    // switch.
    auto spente = [] {
        std::vector<std::string> r;
        for (const auto& v : leggiVociAccesso().spente) r.push_back(v.id + "=" + v.nome + "|" + v.comando);
        return r;
    };
    EXPECT_EQ(spente(), (std::vector<std::string>{"mia-spenta.desktop=Mia spenta|/opt/ms --x",
                                                  "orologio.desktop=Orologio \"bello\"|/usr/bin/orologio --tray",
                                                  "spenta.desktop=Spenta|/usr/bin/s"}));
    EXPECT_EQ(nomi(leggiVociAccesso()).size(), 2u);

    for (const std::string id : {"mia-spenta.desktop", "orologio.desktop", "spenta.desktop"})
        EXPECT_EQ(riaccendiVoceAccesso(id), std::nullopt) << id;
    EXPECT_EQ(spente(), std::vector<std::string>{});
    // The three that were switched on, plus "a capo" and "coperta", which were on all along.
    EXPECT_EQ(nomi(leggiVociAccesso()).size(), 5u);
    // The old line is dropped and the key is written again under the header with true; X-Altro and
    // the rest follow in their old order.
    EXPECT_EQ(leggiFile(f.mia / "mia-spenta.desktop"),
              "[Desktop Entry]\nX-GNOME-Autostart-enabled=true\nType=Application\nName=Mia spenta\n"
              "Exec=/opt/ms --x\nX-Altro=1\n");
    EXPECT_EQ(leggiFile(f.tutti / "spenta.desktop"), voce("Spenta", "/usr/bin/s", "X-GNOME-Autostart-enabled=false\n"))
        << "all users' entry is never touched";
    // The entry of all users still says false, so the user needs a copy that says true to cover
    // it. Here switching on creates a file, where for a plain covered entry it removes one.
    EXPECT_EQ(leggiFile(f.mia / "spenta.desktop"),
              "[Desktop Entry]\nX-GNOME-Autostart-enabled=true\nType=Application\nName=Spenta\nExec=/usr/bin/s\n");
    EXPECT_EQ(fs::status(f.mia / "spenta.desktop").permissions() & fs::perms::mask, fs::perms(0644));

    // Switched off again here, it is Hidden=true that holds it, and on again once more.
    EXPECT_EQ(spegniVoceAccesso("spenta.desktop"), std::nullopt);
    EXPECT_EQ(spente(), std::vector<std::string>{"spenta.desktop=Spenta|/usr/bin/s"});
    EXPECT_EQ(riaccendiVoceAccesso("spenta.desktop"), std::nullopt);
    EXPECT_EQ(spente(), std::vector<std::string>{});
}

TEST(ElementiAccesso, UnaVoceDellUtenteCheNonPuoScrivereRestaComEra) {
    AccessoDiProva f;
    const fs::path casa = f.l.casa();
    // The child below runs as another user, who needs search permission on the parent folders to
    // reach the entries at all.
    for (const fs::path& p : {casa.parent_path(), f.l.radice().parent_path()})
        fs::permissions(p, fs::perms::others_exec, fs::perm_options::add);
    const std::string prima = leggiFile(f.mia / "coperta.desktop");
    // The folder is the user's, the entry is not theirs to change: root writes
    // anywhere, so the user who meets it is another one.
    EXPECT_EQ(inFiglio([&] {
                  // Only the folders change hands; coperta.desktop keeps its owner. The codes tell
                  // where the child stopped: 2 for chown, 3 for giving up root, 4 for a missing or
                  // different message, 5 for a list that changed.
                  if (::chown(casa.c_str(), 65534, 65534) != 0) return 2;
                  if (::chown(f.mia.parent_path().c_str(), 65534, 65534) != 0) return 2;
                  if (::chown(f.mia.c_str(), 65534, 65534) != 0) return 2;
                  // The group goes first: once the user is no longer root, setgid would be
                  // refused. Neither can be undone, which is why this runs in a child process.
                  if (::setgid(65534) != 0 || ::setuid(65534) != 0) return 3;
                  const auto motivo = spegniVoceAccesso("coperta.desktop");
                  if (!motivo || motivo->find("Velto non riesce a scrivere") == std::string::npos) return 4;
                  return leggiVociAccesso().voci.size() == 3 ? 0 : 5;
              }),
              0);
    EXPECT_EQ(leggiFile(f.mia / "coperta.desktop"), prima);
}

TEST(ElementiAccesso, NomiCheNonSonoVociERitocchiDelTesto) {
    AccessoDiProva f;
    // A path that climbs out, an empty name, no ending, a folder separator and a leading dot.
    // Switching off and switching on must refuse them with the same words.
    for (const std::string id : {"../x.desktop", ".desktop", "x", "a/b.desktop", ".nascosta.desktop"}) {
        EXPECT_EQ(spegniVoceAccesso(id), "nome di voce non valido") << id;
        EXPECT_EQ(riaccendiVoceAccesso(id), "nome di voce non valido") << id;
    }
    // prima is the text given; nascosta and visibile are what conNascosta makes of it with true
    // and with false.
    struct Caso {
        std::string prima, nascosta, visibile;
    };
    // In the first case Hidden is replaced, not doubled, and the missing last newline stays
    // missing. In the second a key with spaces around it is still recognised, and the Hidden of
    // another group is left alone.
    const std::vector<Caso> casi{
        {"[Desktop Entry]\nHidden=false\nName=x", "[Desktop Entry]\nHidden=true\nName=x", "[Desktop Entry]\nName=x"},
        {"[Desktop Entry]\n Hidden = true\n[Altro]\nHidden=x\n", "[Desktop Entry]\nHidden=true\n[Altro]\nHidden=x\n",
         "[Desktop Entry]\n[Altro]\nHidden=x\n"},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(conNascosta(c.prima, true), c.nascosta);
        EXPECT_EQ(conNascosta(c.prima, false), c.visibile);
    }
}

TEST(ElementiAccesso, CartellaDiSolaLetturaOIlleggibile) {
    AccessoDiProva f;
    // The folder stays with the user who runs the test, so the child meets the bits for others: it
    // may list and enter, not create. Switching off "orologio" needs a new file here and must
    // fail.
    fs::permissions(f.mia, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                               fs::perms::others_exec);
    const fs::path casa = f.l.casa();
    for (const fs::path& p : {casa.parent_path(), f.l.radice().parent_path()})
        fs::permissions(p, fs::perms::others_exec, fs::perm_options::add);
    // Root writes anywhere: the user who meets a read-only folder is another one.
    EXPECT_EQ(inFiglio([&] {
                  if (::chown(casa.c_str(), 65534, 65534) != 0) return 2;
                  if (::setgid(65534) != 0 || ::setuid(65534) != 0) return 3;
                  const auto motivo = spegniVoceAccesso("orologio.desktop");
                  if (!motivo || motivo->find("Velto non riesce a scrivere") == std::string::npos) return 4;
                  return leggiVociAccesso().voci.size() == 3 ? 0 : 5;
              }),
              0);
    // With no permission at all the list cannot be read. The home already changed hands in the
    // first child, so this one only gives up root.
    fs::permissions(f.mia, fs::perms::none);
    EXPECT_EQ(inFiglio([&] {
                  if (::setgid(65534) != 0 || ::setuid(65534) != 0) return 3;
                  const auto l = leggiVociAccesso();
                  // The message has to begin with these words, not merely contain them.
                  return l.errore && l.errore->find("Velto non riesce a leggere") == 0 ? 0 : 4;
              }),
              0);
    // Opened again so that the folder can be emptied and removed when the fixture ends.
    fs::permissions(f.mia, fs::perms::owner_all);
}

}  // namespace
}  // namespace velto::prova
