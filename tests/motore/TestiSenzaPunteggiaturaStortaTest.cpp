// Every texts table of the program (each area's Testi* files) is read as the
// person would read its sentences: no text opens a parenthesis inside another
// nor meets a full stop with a comma, and none names what is not on this
// desktop. A sentence written across lines is one text, as the compiler joins
// it. The built window is read too, for the sentences of the other system's
// sources that left the build.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "supporto/ParoleNonVere.h"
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

fs::path cartellaSorgenti() { return fs::path(VELTO_CARTELLA_AIUTANTE).parent_path() / "main"; }

// Calls `ogni(file relative to main/, text)` for every text of every texts table.
template <typename Ogni>
int perOgniTesto(Ogni ogni) {
    const fs::path sorgenti = cartellaSorgenti();
    int tabelle = 0;
    for (const auto& voce : fs::recursive_directory_iterator(sorgenti)) {
        const std::string nome = voce.path().filename().string();
        if (!voce.is_regular_file() || !nome.starts_with("Testi")) continue;
        ++tabelle;
        std::ifstream f(voce.path());
        std::stringstream contenuto;
        contenuto << f.rdbuf();
        for (const Testo& t : testiDi(contenuto.str())) ogni(fs::relative(voce.path(), sorgenti).string(), t);
    }
    return tabelle;
}

TEST(TestiDelProgramma, NessunaParentesiDentroUnAltraNePuntoEVirgola) {
    const int tabelle = perOgniTesto([](const std::string& file, const Testo& t) {
        for (const std::string& storta : punteggiaturaStorta(t.parole))
            ADD_FAILURE() << file << ":" << t.riga << ": «" << t.parole << "»: " << storta;
    });
    EXPECT_GT(tabelle, 0) << "no texts table found under " << cartellaSorgenti();
}

// The texts that hold a word of that list and may: each true on this desktop
// as it stands, or no text at all. (file, the text's start.)
const std::pair<const char*, const char*> usiVeri[] = {
    // An app bundle copied from another computer is judged by its own Info.plist.
    {"motore/Sentinella/TestiSentinella.h", "il suo Info.plist"},
    // The stored key of the appearance that follows the desktop's; its label is «Come il sistema».
    {"motore/Impostazioni/TestiImpostazioni.h", "mac"},
    // A path the panel compares to leave its own bundle out of its list, never shown.
    {"motore/Monitor/TestiPannello.cpp", "/Velto.app"},
};

template <std::size_t N>
bool elencato(const std::pair<const char*, const char*> (&elenco)[N], const std::string& file, const std::string& testo) {
    for (const auto& [f, inizio] : elenco)
        if (file == f && testo.starts_with(inizio)) return true;
    return false;
}

TEST(TestiDelProgramma, NessunaParolaDiUnAltroSistema) {
    perOgniTesto([](const std::string& file, const Testo& t) {
        if (elencato(usiVeri, file, t.parole)) return;
        for (const std::string& parola : paroleNonVere(t.parole))
            ADD_FAILURE() << file << ":" << t.riga << ": «" << t.parole << "»: " << parola;
    });
}

// Calls `ogni(file relative to main/, text)` for every text of every source
// of the program, texts tables or not.
template <typename Ogni>
void perOgniTestoDelProgramma(Ogni ogni) {
    const fs::path sorgenti = cartellaSorgenti();
    for (const auto& voce : fs::recursive_directory_iterator(sorgenti)) {
        const std::string estensione = voce.path().extension().string();
        if (!voce.is_regular_file() || (estensione != ".cpp" && estensione != ".h")) continue;
        std::ifstream f(voce.path());
        std::stringstream contenuto;
        contenuto << f.rdbuf();
        for (const Testo& t : testiDi(contenuto.str())) ogni(fs::relative(voce.path(), sorgenti).string(), t);
    }
}

// The texts in which Velto has always said what it does in the first person,
// as it does it (its steps, the plans and questions before it acts, a few
// ends), each whole, with its file: "<file>\t<text>" a line. They stay as
// they are; any other text speaks of Velto in the third person ("Velto non
// lo propone") or impersonally ("Si guarda il Cestino").
std::set<std::pair<std::string, std::string>> voceDiVelto() {
    std::set<std::pair<std::string, std::string>> voce;
    std::ifstream f(fs::path(percorsi::cartellaDatiProve) / "Testi" / "VoceDiVelto.tsv");
    for (std::string riga; std::getline(f, riga);) {
        const auto tab = riga.find('\t');
        if (!riga.empty() && tab != std::string::npos) voce.emplace(riga.substr(0, tab), riga.substr(tab + 1));
    }
    return voce;
}

// Reworded in the branches that own them; this list goes when they are merged.
const std::pair<const char*, const char*> inPrimaPersonaPerOra[] = {
    {"interfaccia/Spazio/SceltaSpazio.cpp", "In uso o toccate negli ultimi 7 giorni: non le propongo."},
    {"motore/Antivirus/TestiScansione.h", "File che non ho potuto leggere"},
};

// A button's words are the person's own, not Velto's.
const std::pair<const char*, const char*> paroleDellaPersona[] = {
    {"motore/Avvio/TestiAvvio.h", "Ho capito"},
};

TEST(TestiDelProgramma, VeltoNonParlaDiSeInPrimaPersona) {
    const auto voce = voceDiVelto();
    ASSERT_FALSE(voce.empty());
    std::set<std::pair<std::string, std::string>> viste;
    perOgniTestoDelProgramma([&](const std::string& file, const Testo& t) {
        const std::vector<std::string> forme = primaPersona(t.parole);
        if (forme.empty()) return;
        viste.emplace(file, t.parole);
        const auto inElenco = [&](const auto& elenco) {
            return std::any_of(std::begin(elenco), std::end(elenco),
                               [&](const auto& p) { return file == p.first && t.parole == p.second; });
        };
        if (voce.count({file, t.parole}) || inElenco(inPrimaPersonaPerOra) || inElenco(paroleDellaPersona)) return;
        std::string dette;
        for (const auto& f : forme) dette += (dette.empty() ? "" : ", ") + f;
        ADD_FAILURE() << file << ":" << t.riga << ": «" << t.parole << "» speaks of Velto in the first person (" << dette
                      << ")\n  " << file << "\t" << t.parole;
    });
    // A line of the list whose text is gone, or no longer in the first person, goes with it.
    for (const auto& [file, testo] : voce)
        EXPECT_TRUE(viste.count({file, testo})) << "no longer said: " << file << "\t" << testo;
}

// A built program's bytes, and where a sentence lies in them. A sentence kept
// whole lies there as written; a short one the compiler writes into the code
// in pieces of 16 or 8 bytes (the last one overlapping the one before, or a
// piece of 4 and a few bytes), each stored a few instructions after the
// other: found when the pieces of one of those ways lie in order, each near
// the one before.
class ByteDelProgramma {
public:
    explicit ByteDelProgramma(const std::string& percorso) {
        std::ifstream f(percorso, std::ios::binary);
        byte_.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    bool letto() const { return !byte_.empty(); }

    bool contiene(const std::string& frase) {
        if (byte_.find(frase) != std::string::npos) return true;
        for (const auto& pezzi : modiInPezzi(frase))
            if (inCatena(pezzi)) return true;
        return false;
    }

private:
    static constexpr std::size_t vicino = 64;
    std::string byte_;
    std::map<std::string, std::vector<std::size_t>> dove_;

    static std::vector<std::vector<std::string>> modiInPezzi(const std::string& e) {
        std::vector<std::vector<std::string>> modi;
        const std::size_t n = e.size();
        for (const std::size_t grande : {std::size_t{16}, std::size_t{8}}) {
            if (n < grande) continue;
            std::vector<std::string> t;
            std::size_t p = 0;
            for (; n - p >= grande; p += grande) t.push_back(e.substr(p, grande));
            for (; n - p >= 8; p += 8) t.push_back(e.substr(p, 8));
            const std::size_t resto = n - p;
            if (resto == 0) {
                modi.push_back(t);
                continue;
            }
            auto con = [&](std::vector<std::string> coda) {
                auto m = t;
                m.insert(m.end(), coda.begin(), coda.end());
                modi.push_back(std::move(m));
            };
            if (n >= 16) con({e.substr(n - 16)});
            con({e.substr(n - 8)});
            if (resto >= 4) con(resto > 4 ? std::vector<std::string>{e.substr(p, 4), e.substr(n - 4)}
                                           : std::vector<std::string>{e.substr(p, 4)});
            else if (resto >= 2) con({e.substr(p)});
        }
        return modi;
    }

    const std::vector<std::size_t>& occorrenze(const std::string& pezzo) {
        auto [it, nuovo] = dove_.try_emplace(pezzo);
        if (nuovo)
            for (std::size_t i = byte_.find(pezzo); i != std::string::npos; i = byte_.find(pezzo, i + 1))
                it->second.push_back(i);
        return it->second;
    }

    bool inCatena(const std::vector<std::string>& pezzi) {
        std::vector<std::size_t> qui = occorrenze(pezzi.front());
        for (std::size_t k = 1; k < pezzi.size() && !qui.empty(); ++k) {
            std::vector<std::size_t> dopo;
            for (const std::size_t q : occorrenze(pezzi[k]))
                if (std::any_of(qui.begin(), qui.end(), [&](std::size_t p) { return (q > p ? q - p : p - q) <= vicino; }))
                    dopo.push_back(q);
            qui = std::move(dopo);
        }
        return !qui.empty();
    }
};

// The sentences of the other system's sources, looked for in the built
// window and analysis program.
TEST(TestiDelProgramma, IProgrammiCostruitiNonHannoLeFrasiDellAltroSistema) {
    const char* const frasi[] = {"Backup dell'iPhone",     "macOS tiene le versioni vecchie", "telefono finto",
                                 "Libreria Foto",          "iCloud",                          "Installer di macOS",
                                 "Cache interne di macOS", "Avanzi di un aggiornamento di macOS",
                                 "Libreria utente",        "Libreria di sistema",
                                 // The security checks of that system's extensions, packages and maker's names.
                                 "Estensioni di Safari", "non di Apple", "servizio di Apple", "Malware per Mac",
                                 // A memory of a day no run of Velto's saw.
                                 "già vista il", "anti-Adobe"};
    ASSERT_TRUE(fs::exists(percorsi::eseguibileProdotto));
    for (const char* programma : {percorsi::eseguibileProdotto, percorsi::programmaAnalisi}) {
        if (!fs::exists(programma)) continue;   // the analysis program is built beside the window, when it is
        ByteDelProgramma byte(programma);
        ASSERT_TRUE(byte.letto()) << programma;
        // Sentences the program does say, one kept whole and two written in
        // pieces: the reading finds both kinds.
        for (const char* detta : {"Svuota il Cestino del disco «", "Guardo le cache delle app", "Leggo i log"})
            ASSERT_TRUE(byte.contiene(detta)) << programma << ": «" << detta << "»";
        for (const char* frase : frasi) EXPECT_FALSE(byte.contiene(frase)) << programma << ": «" << frase << "»";
    }
}

}  // namespace
}  // namespace velto::prova
