// The desktop-entry reader: one entry's keys, the program of an Exec line, and
// the XDG precedence across the applications folders.
#include <gtest/gtest.h>

#include <cstdlib>

#include "piattaforma/AppDesktop.h"
#include "supporto/Fixture.h"

namespace velto::prova {
namespace {

namespace fs = std::filesystem;

// The program is the first word left once env, its options and any NAME=value assignments are
// passed over. In "/usr/bin/env -u X FOO=1 prog", -u takes X along with it, so X is not mistaken
// for the program. A field code such as %U is no program, and a line with nothing else left gives
// nullopt.
TEST(AppDesktop, ProgrammaDiExec) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> casi{
        {"gimp-2.10 %U", "gimp-2.10"},
        {"\"/opt/Mio Editor/editor\" --nuovo %f", "/opt/Mio Editor/editor"},
        {"env LANG=C GDK_BACKEND=x11 firefox %u", "firefox"},
        {"/usr/bin/env -u X FOO=1 prog", "prog"},
        {"PATH=/x prog --a", "prog"},
        {"\"con \\\"virgolette\\\"\" x", "con \"virgolette\""},
        {"%U", std::nullopt},
        {"", std::nullopt},
        {"env A=1", std::nullopt},
    };
    for (const auto& [exec, atteso] : casi) EXPECT_EQ(programmaDiExec(exec), atteso) << exec;
}

// PATH names plain /usr/bin while "editor" exists just under the fixture's root, so a lookup that
// finds it has gone through that root.
class VociDesktop : public ::testing::Test {
protected:
    LuoghiDiProva luoghi;
    // Initialised from luoghi, so it must stay declared after it.
    fs::path bin = luoghi.radice() / "usr/bin";
    std::optional<std::string> percorsoPrima, datiPrima;

    // The old values are copied into strings before setenv, which may invalidate the pointers
    // getenv returned.
    void SetUp() override {
        scriviStrumentoFinto(bin / "editor", "exit 0");
        if (const char* p = std::getenv("PATH")) percorsoPrima = p;
        if (const char* d = std::getenv("XDG_DATA_DIRS")) datiPrima = d;
        ::setenv("PATH", "/usr/bin", 1);
        ::setenv("XDG_DATA_DIRS", "/usr/local/share:/usr/share", 1);
    }
    void TearDown() override {
        if (percorsoPrima) ::setenv("PATH", percorsoPrima->c_str(), 1);
        if (datiPrima) ::setenv("XDG_DATA_DIRS", datiPrima->c_str(), 1);
        else ::unsetenv("XDG_DATA_DIRS");
    }
    // The body follows an open [Desktop Entry] group and may open further groups itself. The id
    // passed here is the name expected when the entry gives no usable one.
    std::optional<AppDesktop> leggi(const std::string& corpo) {
        return leggiVoceDesktop("[Desktop Entry]\nType=Application\n" + corpo, "org.esempio.Editor", "f");
    }
    // The name may hold a subfolder, as in "kde/scrivi.desktop".
    void voce(const fs::path& cartella, const std::string& nome, const std::string& corpo) {
        scriviFile(cartella / nome, "[Desktop Entry]\nType=Application\n" + corpo);
    }
};

TEST_F(VociDesktop, ChiaviDiUnaVoce) {
    // The reader is expected to return the resolved path, so the expectation is made canonical
    // too, in case a symlink lies on the way.
    const std::string editor = fs::canonical(bin / "editor").string();
    EXPECT_EQ(leggi("Name=Editor\nName[it]=Redattore\nExec=editor %F\n")->nome, "Redattore");
    EXPECT_EQ(leggi("Name[de]=Bearbeiter\nExec=editor\n")->nome, "org.esempio.Editor");   // no Name: the id
    EXPECT_EQ(leggi("Name=\xff\xfe\nExec=editor\n")->nome, "org.esempio.Editor");         // not UTF-8: missing
    EXPECT_EQ(leggi("Name=E\nExec=env A=1 editor %U\n")->eseguibile, editor);
    // "altro" does not exist, so the path can have come from TryExec alone.
    EXPECT_EQ(leggi("Name=E\nTryExec=editor\nExec=altro\n")->eseguibile, editor);
    EXPECT_FALSE(leggi("Name=E\nTryExec=manca\nExec=editor\n"));   // not installed
    // Here the entry itself must be present, since it is dereferenced; what is empty is its
    // program.
    EXPECT_FALSE(leggi("Name=E\nExec=manca\n")->eseguibile);        // installed, program unknown
    EXPECT_FALSE(leggi("Name=E\nHidden=true\n"));
    // Unlike Hidden, which drops the entry, NoDisplay keeps it and marks it.
    EXPECT_TRUE(leggi("Name=E\nNoDisplay=true\nExec=editor\n")->nascosta);
    EXPECT_FALSE(leggiVoceDesktop("[Desktop Entry]\nType=Link\nName=E\n", "x", "f"));
    EXPECT_FALSE(leggiVoceDesktop("[Altro]\nType=Application\nName=E\n", "x", "f"));
    const auto f = leggi("Name=F\nExec=/usr/bin/flatpak run org.esempio.Editor\nX-Flatpak=org.esempio.Editor\n");
    EXPECT_EQ(f->flatpak, "org.esempio.Editor");
    EXPECT_FALSE(f->eseguibile);
    // The first of a repeated key stands; other groups do not leak in.
    EXPECT_EQ(leggi("Name=Primo\nName=Secondo\n[Desktop Action x]\nName=Azione\n")->nome, "Primo");
}

// A value's escapes mean what the desktop makes of them; an Exec line's quoting
// is read after them, so four backslashes in the file are one in the word.
TEST(ChiaviDesktop, EscapeDeiValori) {
    // In the file the Exec value reads "a\\\\b" c\sd. The value's escapes turn it into "a\\b" c d,
    // and the quoting then leaves a\b; the space made from \s separates words like a typed one. An
    // unknown escape such as \q keeps its backslash.
    const std::string testo =
        "[Desktop Entry]\nName=Due\\srighe\\nqui\\ttab\\rx\\\\fine\\q\nExec=\"a\\\\\\\\b\" c\\sd\n"
        "[Service]\nExecStart=/bin/echo a\\nb\n";
    const auto chiavi = chiaviDelGruppo(testo, "Desktop Entry");
    EXPECT_EQ(chiavi.at("Name"), "Due righe\nqui\ttab\rx\\fine\\q");
    EXPECT_EQ(paroleDiExec(chiavi.at("Exec")), (std::vector<std::string>{"a\\b", "c", "d"}));
    // A unit's command line keeps its backslashes for its own quoting.
    EXPECT_EQ(chiaviGrezzeDelGruppo(testo, "Service").at("ExecStart"), "/bin/echo a\\nb");
}

// The user's folder comes first, then the XDG_DATA_DIRS folders in the order SetUp gives them, so
// usr/local/share wins over usr/share.
TEST_F(VociDesktop, PrecedenzaTraLeCartelle) {
    const fs::path utente = luoghi.casa() / ".local/share/applications";
    const fs::path sistema = luoghi.radice() / "usr/share/applications";
    const fs::path locale = luoghi.radice() / "usr/local/share/applications";
    voce(sistema, "org.esempio.Editor.desktop", "Name=Di sistema\n");
    voce(utente, "org.esempio.Editor.desktop", "Name=Dell'utente\n");
    voce(sistema, "nascosta.desktop", "Name=Nascosta\n");
    // A hidden entry still claims its id: the system's one of the same name must not show through,
    // hence no "nascosta" in the result.
    voce(utente, "nascosta.desktop", "Name=N\nHidden=true\n");
    voce(sistema, "doppia.desktop", "Name=Seconda\n");
    voce(locale, "doppia.desktop", "Name=Prima\n");
    // A subfolder becomes part of the id, its slash turned into a dash: "kde-scrivi".
    voce(sistema, "kde/scrivi.desktop", "Name=Scrivi\n");
    // The explicit length carries the zero byte into the file, where a plain literal would end
    // before it. The unreadable entry must be left out without disturbing the others.
    scriviFile(sistema / "rotta.desktop", std::string("\xff\x00[Desktop", 9));
    const auto app = leggiAppDesktop();
    // Keyed by id, so the comparison does not depend on the order in which the folders are listed.
    std::map<std::string, std::string> nomi;
    for (const auto& a : app) nomi[a.id] = a.nome;
    EXPECT_EQ(nomi, (std::map<std::string, std::string>{
                        {"doppia", "Prima"}, {"kde-scrivi", "Scrivi"}, {"org.esempio.Editor", "Dell'utente"}}));
}

// All the entries share one name and one program and differ by id alone, so none may be merged
// with another.
TEST_F(VociDesktop, MoltissimeVoci) {
    const fs::path sistema = luoghi.radice() / "usr/share/applications";
    for (int i = 0; i < 5000; ++i) voce(sistema, "app" + std::to_string(i) + ".desktop", "Name=A\nExec=editor\n");
    EXPECT_EQ(leggiAppDesktop().size(), 5000u);
}

}  // namespace
}  // namespace velto::prova
