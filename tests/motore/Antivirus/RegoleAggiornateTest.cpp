#include "motore/Antivirus/RegoleAggiornate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "motore/Antivirus/GitHubDiProva.h"
#include "motore/Antivirus/MotoreAntivirus.h"
#include "motore/Antivirus/VerificaRegole.h"
#include "piattaforma/Luoghi.h"

namespace velto::RegoleAggiornate {
namespace {
namespace fs = std::filesystem;
using prova::FileDiProva;
using prova::fileDiForma;
using prova::GitHubDiProva;
using prova::leggiFile;

const std::string commit = "0123456789abcdef0123456789abcdef01234567";

std::string esitoElastic(Stato& stato) {
    try {
        return aggiornaElastic(stato);
    } catch (const Errore& e) {
        return e.what();
    }
}

TEST(AggiornaTutto, InstallaRegoleELista) {
    prova::LuoghiDiProva l;
    GitHubDiProva g;
    g.pubblica(commit, fileDiForma(10));
    g.pubblicaEstensioni(prova::csvEstensioni(55));

    const auto righe = aggiornaTutto();
    EXPECT_EQ(righe, (std::vector<std::string>{
                         "Regole di Elastic aggiornate: 20 regole (prima " +
                             std::to_string(contaIntestazioniRegole(leggiFile(luoghi().risorse / "elastic-macos.yar"))) +
                             "), commit 0123456",
                         "Lista nera delle estensioni aggiornata: 55 estensioni gravi (prima 0)"}));
    const std::string installate = leggiFile(fileElastic());
    EXPECT_TRUE(installate.starts_with("// Regole YARA di Elastic Security (github.com/elastic/"
                                       "protections-artifacts, cartella yara/rules, file MacOS_*, Linux_* e Multi_*).\n"
                                       "// Commit 0123456789ab, scaricate da Velto il "));
    EXPECT_NE(installate.find("\n\n// ---- MacOS_Trojan_FamigliaA.yar\nrule MacOS_Trojan_FamigliaA_1000"),
              std::string::npos);
    EXPECT_FALSE(fs::exists(fileElastic().string() + ".nuovo"));

    const Stato stato = leggiStato();
    EXPECT_EQ(stato.commitElastic, commit);
    EXPECT_EQ(stato.regoleElastic, 20);
    EXPECT_EQ(stato.sha256Elastic, sha256Esadecimale(installate));
    EXPECT_EQ(stato.estensioni, 55);
    EXPECT_TRUE(stato.ultimoControllo && stato.dataElastic && stato.dataEstensioni);
    EXPECT_FALSE(stato.ultimoErrore);
    const std::string registro = leggiFile(luoghi().registroPulizie());
    EXPECT_NE(registro.find(righe[0] + " · " + righe[1]), std::string::npos);

    // The engine now compiles the downloaded rules.
    EXPECT_EQ(MotoreAntivirus::crea()->numeroScaricate(), 20);

    // A second run: nothing to download, nothing logged.
    const auto richieste = g.server().richieste().size();
    EXPECT_EQ(aggiornaTutto(), (std::vector<std::string>{"Regole di Elastic: già all'ultima versione (0123456)",
                                                          "Lista nera delle estensioni: già aggiornata (55)"}));
    EXPECT_EQ(g.server().richieste().size(), richieste + 2);
    EXPECT_EQ(leggiFile(luoghi().registroPulizie()), registro);

    // The same commit with the installed file changed: downloaded again.
    prova::scriviFile(fileElastic(), installate + "// cambiato\n");
    EXPECT_EQ(aggiornaTutto()[0], "Regole di Elastic aggiornate: 20 regole (prima 20), commit 0123456");
    EXPECT_EQ(leggiFile(fileElastic()), installate);
}

// Two runs at once (the daily one and one from the settings): the second
// waits for the first and finds the rules already current.
TEST(AggiornaTutto, UnAggiornamentoAllaVolta) {
    prova::LuoghiDiProva l;
    GitHubDiProva g;
    g.pubblica(commit, fileDiForma(10));
    g.pubblicaEstensioni(prova::csvEstensioni(50));
    std::vector<std::string> prima, seconda;
    std::thread a([&] { prima = aggiornaTutto(); });
    std::thread b([&] { seconda = aggiornaTutto(); });
    a.join();
    b.join();
    std::vector<std::string> elastic{prima[0].substr(0, 24), seconda[0].substr(0, 24)};
    std::sort(elastic.begin(), elastic.end());
    EXPECT_EQ(elastic, (std::vector<std::string>{"Regole di Elastic aggior", "Regole di Elastic: già "}));
}

TEST(AggiornaTutto, UnaFonteCheFallisceNonFermaLAltra) {
    prova::LuoghiDiProva l;
    GitHubDiProva g;
    g.pubblicaEstensioni(prova::csvEstensioni(50));
    const auto righe = aggiornaTutto();   // no commit published: 404
    EXPECT_EQ(righe[0], "Regole di Elastic: non aggiornate (GitHub ha risposto 404)");
    EXPECT_EQ(righe[1], "Lista nera delle estensioni aggiornata: 50 estensioni gravi (prima 0)");
    EXPECT_EQ(leggiStato().ultimoErrore, "GitHub ha risposto 404");
    EXPECT_EQ(leggiStato().erroreUltimoControllo, "GitHub ha risposto 404");
    EXPECT_FALSE(leggiStato().dataElastic);
    EXPECT_FALSE(fs::exists(fileElastic()));

    // A later run that goes well clears the last run's failure, not the history's.
    g.pubblica(commit, fileDiForma(20));
    EXPECT_EQ(aggiornaTutto()[0].rfind("Regole di Elastic aggiornate", 0), 0u);
    EXPECT_EQ(leggiStato().ultimoErrore, "GitHub ha risposto 404");
    EXPECT_FALSE(leggiStato().erroreUltimoControllo);
    EXPECT_TRUE(leggiStato().dataElastic);
}

// A file whose bytes differ from the digest the tree declares is never
// installed, never compiled: the engine keeps the rules it had.
TEST(AggiornaElastic, UnImprontaDiversaNonSiCompilaMai) {
    prova::LuoghiDiProva l;
    GitHubDiProva g;
    auto file = fileDiForma(10);
    file[3].sha = improntaBlobGit(file[3].testo + " ");
    file[3].testo += "rule MacOS_Cattiva { condition: true }\n";
    g.pubblica(commit, file);
    Stato stato;
    EXPECT_EQ(esitoElastic(stato), "MacOS_Trojan_FamigliaD.yar: l'impronta non torna");
    EXPECT_EQ(stato, Stato{});
    EXPECT_FALSE(fs::exists(fileElastic()));
    EXPECT_FALSE(fs::exists(fileElastic().string() + ".nuovo"));
    EXPECT_EQ(MotoreAntivirus::crea()->esaminaMemoria(reinterpret_cast<const std::uint8_t*>("x"),
                                                      reinterpret_cast<const std::uint8_t*>("x") + 1),
              std::vector<RegolaTrovata>{});
}

TEST(AggiornaElastic, IControlliDelleRegole) {
    struct Caso {
        const char* come;
        std::string commit;
        std::vector<FileDiProva> file;
        std::string atteso;
    };
    auto con = [](std::vector<FileDiProva> f, std::string testo) {
        f[0].testo += testo;
        return f;
    };
    auto piu = [](std::vector<FileDiProva> f, FileDiProva altro) {
        f.push_back(std::move(altro));
        return f;
    };
    auto unaInMeno = [](std::vector<FileDiProva> f) {
        f[0].testo = prova::regolaDiForma("FamigliaA", 1);
        return f;
    };
    std::vector<FileDiProva> grandi = fileDiForma(10);
    for (auto& f : grandi) f.testo += "// " + std::string(420'000, 'x') + "\n";
    const std::string regolaSola = "rule MacOS_Sola { condition: false }\n";
    const Caso casi[] = {
        {"commit maiuscolo", "0123456789ABCDEF0123456789abcdef01234567", fileDiForma(10), "risposta di GitHub strana"},
        {"commit corto", commit.substr(0, 39), fileDiForma(10), "risposta di GitHub strana"},
        {"nove file", commit, fileDiForma(9), "troppo pochi file di regole (9)"},
        {"nomi ignorati", commit,
         piu(piu(piu(piu(fileDiForma(9), {"MacOS_x.yara", regolaSola}), {"MacOS_a b.yar", regolaSola}),
                 {"Linux_x.yar", regolaSola}),
             {"MacOS_cartella.yar", "", "abc", "tree"}),
         "troppo pochi file di regole (9)"},
        {"include rientrato", commit, con(fileDiForma(10), "\n   include \"altro.yar\"\n"), "contengono un «include»"},
        {"troppo grandi", commit, grandi, "troppo grandi"},
        {"diciannove regole", commit, unaInMeno(fileDiForma(10)), "solo 19 regole (prima 0)"},
        {"non compila", commit, con(fileDiForma(10), "rule MacOS_Rotta { condition: "), "YARA non le compila"},
        // The file that needs the missing module is left out; the nine left hold too few rules.
        {"modulo assente", commit, con(fileDiForma(10), "import \"string\"\n"), "solo 18 regole (prima 0)"},
        {"non è testo", commit, con(fileDiForma(10), "\xff"), "MacOS_Trojan_FamigliaA.yar: non è testo"},
    };
    GitHubDiProva g;
    for (const Caso& c : casi) {
        prova::LuoghiDiProva l;
        g.pubblica(c.commit, c.file);
        Stato stato;
        stato.regoleElastic = 0;   // no earlier count: at least 20 rules are asked
        EXPECT_EQ(esitoElastic(stato), c.atteso) << c.come;
        EXPECT_FALSE(fs::exists(fileElastic())) << c.come;
        EXPECT_FALSE(fs::exists(fileElastic().string() + ".nuovo")) << c.come;
    }
}

// Rules shaped like Elastic's Linux ones: each its own byte pattern, so that a
// sample made from the rule's string is found by that rule alone.
std::string regolaLinux(const std::string& nome, int n) {
    std::string esadecimale;
    for (char c : nome + "-" + std::to_string(n)) {
        static const char* cifre = "0123456789ABCDEF";
        esadecimale += std::string(" ") + cifre[(c >> 4) & 15] + cifre[c & 15];
    }
    return "rule " + nome + "_" + std::to_string(n) + " {\n    meta:\n        author = \"Velto (prova)\"\n"
           "        threat_name = \"Linux.Trojan.Prova\"\n        os = \"linux\"\n    strings:\n"
           "        $a = {" + esadecimale + " }\n    condition:\n        all of them\n}\n\n";
}

// The campione of a rule: its own string inside an ELF program.
std::string campione(const std::string& nome, int n) {
    return std::string("\x7f" "ELF\x02\x01\x01", 7) + std::string(57, '\0') + nome + "-" + std::to_string(n) + "\n";
}

// On Linux the updater also takes Elastic's Linux and multi-platform files;
// every sample made from their strings is then found. A Linux file that does
// not compile keeps the old rules; one that needs a module this libyara lacks
// is left out, and the others come in.
TEST(AggiornaElastic, LeRegoleDiLinux) {
    prova::LuoghiDiProva l;
    GitHubDiProva g;
    std::vector<FileDiProva> file = fileDiForma(10);
    std::vector<std::pair<std::string, int>> campioni;
    for (const char* famiglia : {"Linux_Trojan_Mirai", "Linux_Cryptominer_Xmrig", "Linux_Backdoor_Prova", "Multi_Trojan_Sliver"}) {
        std::string testo;
        for (int n = 0; n < 8; ++n) {
            testo += regolaLinux(famiglia, n);
            campioni.push_back({famiglia, n});
        }
        file.push_back({std::string(famiglia) + ".yar", testo});
    }
    file.push_back({"Windows_Trojan_Altro.yar", regolaLinux("Windows_Trojan_Altro", 0)});
    g.pubblica(commit, file);
    Stato stato;
    EXPECT_EQ(esitoElastic(stato), "Regole di Elastic aggiornate: 52 regole (prima " +
                                       std::to_string(contaIntestazioniRegole(leggiFile(luoghi().risorse / "elastic-macos.yar"))) +
                                       "), commit 0123456");
    salvaStato(stato);
    const auto motore = MotoreAntivirus::crea();
    ASSERT_TRUE(motore);
    EXPECT_EQ(motore->numeroScaricate(), 52);
    std::size_t trovati = 0;
    for (const auto& [famiglia, n] : campioni) {
        const std::string c = campione(famiglia, n);
        const auto r = motore->esaminaMemoria(reinterpret_cast<const std::uint8_t*>(c.data()),
                                              reinterpret_cast<const std::uint8_t*>(c.data()) + c.size());
        if (r.size() == 1 && r[0].nome == famiglia + "_" + std::to_string(n)) ++trovati;
    }
    EXPECT_EQ(trovati, campioni.size());
    EXPECT_EQ(leggiFile(fileElastic()).find("Windows_Trojan_Altro"), std::string::npos);

    // A Linux file that does not compile: nothing changes.
    const std::string prima = leggiFile(fileElastic());
    const std::string altro = "fedcba9876543210fedcba9876543210fedcba98";
    std::vector<FileDiProva> rotti = file;
    rotti[10].testo += "rule Linux_Rotta { condition: ";
    g.pubblica(altro, rotti);
    Stato dopo = stato;
    EXPECT_EQ(esitoElastic(dopo), "YARA non le compila");
    EXPECT_EQ(dopo, stato);
    EXPECT_EQ(leggiFile(fileElastic()), prima);

    // A Linux file that needs a module this libyara lacks stays out; the rest comes in.
    std::vector<FileDiProva> conModulo = file;
    conModulo[11].testo = "import \"string\"\n" + conModulo[11].testo;
    g.pubblica(altro, conModulo);
    EXPECT_EQ(esitoElastic(dopo), "Regole di Elastic aggiornate: 44 regole (prima 52), commit fedcba9; lasciati fuori "
                                  "perché chiedono un modulo di YARA che manca qui: Linux_Cryptominer_Xmrig.yar");
    EXPECT_EQ(leggiFile(fileElastic()).find("Linux_Cryptominer_Xmrig"), std::string::npos);
}

TEST(AggiornaElastic, ContoPlausibileEInclude) {
    EXPECT_TRUE(contoPlausibile(20, 40));
    EXPECT_FALSE(contoPlausibile(19, 40));
    EXPECT_TRUE(contoPlausibile(20, 39));
    EXPECT_FALSE(contoPlausibile(19, 39));
    EXPECT_TRUE(contoPlausibile(20, 0));
    EXPECT_FALSE(contoPlausibile(19, 0));
    EXPECT_TRUE(contoPlausibile(500, 1000));
    EXPECT_FALSE(contoPlausibile(499, 1000));

    EXPECT_TRUE(haInclude("include \"a\""));
    EXPECT_TRUE(haInclude("rule a {}\n\t  include\t\"b\"\n"));
    EXPECT_FALSE(haInclude("rule include_x { condition: true }"));
    EXPECT_FALSE(haInclude("rule a {}\ninclude_x\n"));
    EXPECT_FALSE(haInclude("// include \"a\""));
    EXPECT_FALSE(haInclude("include"));
}

// Rule files shaped like the public ones compile through the verification
// child and in the engine, or take the failure path (in the engine, Velto's
// own Elastic copy takes their place); none crashes either.
TEST(RegoleDiForma, CompilanoOFallisconoSenzaDanni) {
    prova::LuoghiDiProva l;
    prova::CartellaTemporanea t;
    const std::string forma = prova::regolaDiForma("Forma", 40);
    struct Caso {
        const char* come;
        std::string testo;
        int stato;
    };
    const Caso casi[] = {
        {"forma pubblica", forma, 0},
        {"con il modulo math", "import \"math\"\n" + forma, 0},
        {"con il modulo string", "import \"string\"\n" + forma, 2},
        {"regola tagliata", forma.substr(0, forma.size() / 2), 2},
        {"esadecimale rotto", "rule MacOS_X { strings: $a = { 4G ?? } condition: $a }", 2},
    };
    for (const Caso& c : casi) {
        prova::scriviFile(t / "regole.yar", c.testo);
        const auto figlio = prova::eseguiVeltoDiProva({"--verifica-regole", (t / "regole.yar").string()},
                                                     l.casa(), l.radice());
        EXPECT_EQ(figlio.stato, c.stato) << c.come;
        prova::scriviFile(RegoleAggiornate::fileElastic(), c.testo);
        Stato s;
        s.sha256Elastic = sha256Esadecimale(c.testo);
        salvaStato(s);
        const auto m = MotoreAntivirus::crea();
        ASSERT_TRUE(m) << c.come;
        // The installed rules stay whatever the download is.
        EXPECT_EQ(m->numeroScaricate(), c.stato == 0 ? 40 : 0) << c.come;
        EXPECT_EQ(m->numeroInstallate(), numeroRegoleInstallate()) << c.come;
    }
}

}  // namespace
}  // namespace velto::RegoleAggiornate
