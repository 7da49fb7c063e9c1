// Every texts table of the program (each area's Testi* files) is read as the
// person would read its sentences: no text opens a parenthesis inside another
// nor meets a full stop with a comma. A sentence written across lines is one
// text, as the compiler joins it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "supporto/PunteggiaturaStorta.h"

namespace velto::prova {
namespace {

namespace fs = std::filesystem;

struct Testo {
    std::string parole;
    int riga = 0;
};

// The string literals of a source, adjacent ones joined; comments and
// character literals are passed over.
std::vector<Testo> testiDi(const std::string& s) {
    std::vector<Testo> testi;
    int riga = 1;
    bool unisci = false;   // only blanks since the last literal
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '\n') ++riga;
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
            while (i < s.size() && s[i] != '\n') ++i;
            ++riga;
            continue;
        }
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            for (i += 2; i + 1 < s.size() && !(s[i] == '*' && s[i + 1] == '/'); ++i)
                if (s[i] == '\n') ++riga;
            ++i;
            continue;
        }
        if (c == '\'') {
            for (++i; i < s.size() && s[i] != '\''; ++i)
                if (s[i] == '\\') ++i;
            unisci = false;
            continue;
        }
        if (c == '"') {
            std::string parole;
            for (++i; i < s.size() && s[i] != '"'; ++i) {
                if (s[i] == '\\' && i + 1 < s.size()) ++i;
                parole += s[i];
            }
            if (unisci && !testi.empty()) testi.back().parole += parole;
            else testi.push_back({parole, riga});
            unisci = true;
            continue;
        }
        if (c != ' ' && c != '\n' && c != '\t') unisci = false;
    }
    return testi;
}

TEST(TestiDelProgramma, NessunaParentesiDentroUnAltraNePuntoEVirgola) {
    const fs::path sorgenti = fs::path(VELTO_CARTELLA_AIUTANTE).parent_path() / "main";
    int tabelle = 0;
    for (const auto& voce : fs::recursive_directory_iterator(sorgenti)) {
        const std::string nome = voce.path().filename().string();
        if (!voce.is_regular_file() || !nome.starts_with("Testi")) continue;
        ++tabelle;
        std::ifstream f(voce.path());
        std::stringstream contenuto;
        contenuto << f.rdbuf();
        for (const Testo& t : testiDi(contenuto.str()))
            for (const std::string& storta : punteggiaturaStorta(t.parole))
                ADD_FAILURE() << fs::relative(voce.path(), sorgenti).string() << ":" << t.riga << ": «" << t.parole
                              << "»: " << storta;
    }
    EXPECT_GT(tabelle, 0) << "no texts table found under " << sorgenti;
}

}  // namespace
}  // namespace velto::prova
