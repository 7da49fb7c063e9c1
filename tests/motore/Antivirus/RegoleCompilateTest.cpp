#include "motore/Antivirus/RegoleCompilate.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <sstream>

#include "motore/Antivirus/Impronte.h"
#include "motore/Antivirus/MotoreAntivirus.h"
#include "motore/Antivirus/CartellaRegole.h"
#include "motore/Antivirus/ProtocolloScansione.h"
#include "motore/Antivirus/RegoleDiProva.h"
#include "motore/Antivirus/ScansioneFiglia.h"
#include "motore/Antivirus/VerificaRegole.h"
#include "motore/Sentinella/EsitoArrivo.h"
#include "motore/Sentinella/LottiArrivi.h"
#include "motore/Sentinella/TestiSentinella.h"
#include "piattaforma/RegoleYara.h"
#include "supporto/InFiglio.h"
#include "supporto/ProcessiDiProva.h"

namespace velto {
namespace {
namespace fs = std::filesystem;
using prova::RisorseDiProva;
using prova::scriviFile;

const std::string regolaEstranea = R"(rule Regola_Estranea { strings: $a = "segno-estraneo" condition: $a })";

std::vector<std::string> nomi(const MotoreAntivirus& m, const std::string& testo) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(testo.data());
    std::vector<std::string> n;
    for (const auto& r : m.esaminaMemoria(p, p + testo.size())) n.push_back(r.nome);
    return n;
}

// Velto's own rules as the build installs them, in the fixture's resources.
void copiaLeNostre(const RisorseDiProva& r, const fs::path& costruite) {
    fs::create_directories(r.risorse());
    fs::copy(costruite / "XProtect.bundle", r.risorse() / "XProtect.bundle", fs::copy_options::recursive);
    fs::copy_file(costruite / "elastic-macos.yar", r.risorse() / "elastic-macos.yar");
}

// A downloaded Elastic file in use, recorded as the updater records it.
const std::string regolaScaricata = R"(rule Scaricata { strings: $a = "segno-scaricato" condition: $a })";
void scaricate(const std::string& testo) {
    scriviFile(RegoleAggiornate::fileElastic(), testo);
    RegoleAggiornate::Stato stato;
    stato.sha256Elastic = sha256Esadecimale(testo);
    RegoleAggiornate::salvaStato(stato);
}

// The head's four lines of a saved file.
std::string testaDi(const std::string& byte) {
    std::size_t a = 0;
    for (int i = 0; i < 4; ++i) a = byte.find('\n', a) + 1;
    return byte.substr(0, a);
}
// The head of a saved file over other bytes, with those bytes' own digest and
// length: what any program of the user can write.
std::string testaSu(const std::string& proprio, const std::string& digest, std::size_t byte) {
    std::vector<std::string> r;
    std::size_t a = 0;
    for (int i = 0; i < 4; ++i) {
        const std::size_t b = proprio.find('\n', a);
        r.push_back(proprio.substr(a, b - a));
        a = b + 1;
    }
    return r[0] + "\n" + r[1] + "\ninsieme " + digest + " " + std::to_string(byte) + "\n" + r[3] + "\n";
}

// The saved sets in the cache folder (only the one of the rules as they are, after a clean-up).
std::vector<fs::path> setSalvati() {
    std::vector<fs::path> trovati;
    std::error_code ec;
    for (fs::directory_iterator i(luoghi().cacheApp(), ec), fine; !ec && i != fine; i.increment(ec))
        if (i->path().filename().string().starts_with("regole-") && i->path().extension() == ".yarc")
            trovati.push_back(i->path());
    return trovati;
}

// The engine made on a thread, waited for with a deadline: a rule load that
// blocks fails the test instead of hanging it (a FIFO's reader is let go by
// a writer that opens it, so the thread can be joined).
std::unique_ptr<MotoreAntivirus> creaEntro(const fs::path& set, std::chrono::seconds limite, bool& inTempo) {
    auto futuro = std::async(std::launch::async, [] { return MotoreAntivirus::crea(true); });
    inTempo = futuro.wait_for(limite) == std::future_status::ready;
    if (!inTempo) {
        const int fd = ::open(set.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) ::close(fd);
    }
    return futuro.get();
}

// Whatever stands under the saved set's name, a set compiled from another
// downloaded file above all, the rules in force are the rule files' own: an
// EICAR is found by Velto's own rules, the downloaded file's rule is found,
// and a file that only the other rules know is not. What was found is
// replaced by the set of the download whenever the folder can be written.
TEST(RegoleCompilate, UnSetCheNonTornaNonSiUsa) {
    const fs::path costruite = luoghi().risorse;   // the build's own, before the fixture's
    std::string estranee;
    {
        RisorseDiProva altre;
        copiaLeNostre(altre, costruite);
        scaricate(regolaEstranea);
        ASSERT_TRUE(MotoreAntivirus::crea(true));
        const auto salvati = setSalvati();
        ASSERT_EQ(salvati.size(), 1u);
        estranee = prova::leggiFile(salvati.front());
    }
    struct Caso {
        const char* come;
        std::function<void(const fs::path& set)> guasta;
        bool rimpiazzato;   // the set of these rules stands under the name afterwards
        bool vistoDallaTesta = true;   // the pages' read of the set's head alone already leaves it
    };
    const auto testa = testaDi;
    const Caso casi[] = {
        // Anyone can write a head that matches: a set of one harmless rule under it is not Velto's rules.
        {"una regola innocua sotto la testa di queste",
         [&](const fs::path& s) {
             const std::string corpo = estranee.substr(testa(estranee).size());
             scriviFile(s, testaSu(prova::leggiFile(s), sha256Esadecimale(corpo), corpo.size()) + corpo);
         },
         true, false},
        // A gigabyte of nothing with a length that matches is refused at its first bytes, not read whole.
        {"un file rado di 1 GB sotto la testa di queste",
         [&](const fs::path& s) {
             const std::string proprio = prova::leggiFile(s);
             const std::size_t tutto = std::size_t{1} << 30;
             const std::size_t corpo = tutto - testaSu(proprio, std::string(64, '0'), tutto).size();
             scriviFile(s, testaSu(proprio, std::string(64, '0'), corpo));
             fs::resize_file(s, tutto);
         },
         true, false},
        {"compilato da altre regole, con lo stesso nome", [&](const fs::path& s) { scriviFile(s, estranee); }, true},
        {"tagliato a metà", [](const fs::path& s) { fs::resize_file(s, fs::file_size(s) / 2); }, true},
        {"solo la testa", [&](const fs::path& s) { scriviFile(s, testa(prova::leggiFile(s))); }, true},
        {"la testa di un altro set",
         [&](const fs::path& s) {
             const std::string proprio = prova::leggiFile(s);
             scriviFile(s, testa(estranee) + proprio.substr(testa(proprio).size()));
         },
         true},
        {"un byte cambiato nel corpo",
         [](const fs::path& s) {
             std::string byte = prova::leggiFile(s);
             byte[byte.size() - 9] = static_cast<char>(byte[byte.size() - 9] ^ 0x55);
             scriviFile(s, byte);
         },
         true, false},
        {"vuoto", [](const fs::path& s) { scriviFile(s, ""); }, true},
        {"un FIFO",
         [](const fs::path& s) {
             fs::remove(s);
             ASSERT_EQ(::mkfifo(s.c_str(), 0600), 0);
         },
         true},
        {"una cartella",
         [](const fs::path& s) {
             fs::remove(s);
             scriviFile(s / "dentro", "x");
         },
         true},
        {"un collegamento a un set di altre regole",
         [&](const fs::path& s) {
             fs::remove(s);
             scriviFile(s.string() + "-altro", estranee);
             fs::create_symlink(s.string() + "-altro", s);
         },
         true},
        {"un file al posto della cartella della cache",
         [](const fs::path&) {
             fs::remove_all(luoghi().cacheApp());
             scriviFile(luoghi().cacheApp(), "non una cartella");
         },
         false},
    };
    for (const Caso& c : casi) {
        RisorseDiProva r;
        copiaLeNostre(r, costruite);
        scaricate(regolaScaricata);
        ASSERT_TRUE(MotoreAntivirus::crea(true)) << c.come;
        const auto salvati = setSalvati();
        ASSERT_EQ(salvati.size(), 1u) << c.come;
        const fs::path set = salvati.front();
        c.guasta(set);
        // The record of a set that is not these rules' tells the pages nothing either.
        if (c.vistoDallaTesta) {
            EXPECT_FALSE(regoleInstallate()->provate) << c.come;
        }

        bool inTempo = false;
        const auto m = creaEntro(set, std::chrono::seconds(60), inTempo);
        EXPECT_TRUE(inTempo) << c.come;
        ASSERT_TRUE(m) << c.come;
        EXPECT_EQ(nomi(*m, prova::eicar()), std::vector<std::string>{"EICAR"}) << c.come;
        EXPECT_EQ(nomi(*m, "segno-scaricato"), std::vector<std::string>{"Scaricata"}) << c.come;
        EXPECT_TRUE(nomi(*m, "segno-estraneo").empty()) << c.come;
        EXPECT_TRUE(m->senzaRegole().empty()) << c.come;
        if (!c.rimpiazzato) continue;
        EXPECT_EQ(fs::symlink_status(set).type(), fs::file_type::regular) << c.come;
        EXPECT_TRUE(regoleInstallate()->provate) << c.come;
        // The next process reads the set written in its place, as it was compiled.
        const auto dopo = MotoreAntivirus::crea(true);
        ASSERT_TRUE(dopo) << c.come;
        EXPECT_EQ(nomi(*dopo, prova::eicar()), std::vector<std::string>{"EICAR"}) << c.come;
        EXPECT_EQ(nomi(*dopo, "segno-scaricato"), std::vector<std::string>{"Scaricata"}) << c.come;
        EXPECT_EQ(dopo->numeroRegole(), m->numeroRegole()) << c.come;
    }
}

// The figures of a set in use are the set's own: a record that claims more
// rules than the set holds changes no count, neither the engine's nor the one
// the pages show before a scan, and is written again as it is.
TEST(RegoleCompilate, LeRegoleSiContanoDalSetStesso) {
    const fs::path costruite = luoghi().risorse;
    RisorseDiProva r;
    copiaLeNostre(r, costruite);
    scaricate(regolaScaricata);
    const auto prima = MotoreAntivirus::crea(true);
    ASSERT_TRUE(prima);
    ASSERT_GT(prima->numeroRegole(), 1);
    const auto installate = numeroRegoleInstallate();
    ASSERT_TRUE(installate);
    const auto salvati = setSalvati();
    ASSERT_EQ(salvati.size(), 1u);
    std::string byte = prova::leggiFile(salvati.front());
    const std::string vero = "\"regole\":" + std::to_string(prima->numeroRegole());
    const auto dove = byte.find(vero);
    ASSERT_NE(dove, std::string::npos) << byte.substr(0, 400);
    byte.replace(dove, vero.size(), "\"regole\":99999");
    scriviFile(salvati.front(), byte);
    EXPECT_EQ(numeroRegoleInstallate(), installate) << "the pages never read the record's count";
    EXPECT_EQ(regoleInstallate()->regole, *installate);
    const auto dopo = MotoreAntivirus::crea(true);
    ASSERT_TRUE(dopo);
    EXPECT_EQ(dopo->numeroRegole(), prima->numeroRegole());
    EXPECT_EQ(nomi(*dopo, prova::eicar()), std::vector<std::string>{"EICAR"});
    EXPECT_EQ(numeroRegoleInstallate(), installate);
}

// What a program of the user writes in the cache cannot switch Velto's own
// rules off: a set with every rule name of the installed files and of the
// download, each `condition: false`, under the very head lines Velto writes
// (the texts' digest, the set's own digest and length, the record), leaves
// an EICAR dangerous for the engine, the arrival check's child and the scan
// child, with a download in use and without.
TEST(RegoleCompilate, UnSetScrittoDallUtenteNonSpegneLeNostre) {
    const fs::path costruite = luoghi().risorse;
    for (const bool conScaricate : {false, true}) {
        RisorseDiProva r;
        copiaLeNostre(r, costruite);
        if (conScaricate) scaricate(regolaScaricata);
        ASSERT_TRUE(MotoreAntivirus::crea(true));
        const auto salvati = setSalvati();
        ASSERT_EQ(salvati.size(), 1u);
        // Every public rule of every source, spent, in its own namespace.
        const auto spente = [](const fs::path& file) {
            std::string t;
            for (const std::string& n : nomiRegolePubbliche(prova::leggiFile(file))) t += "rule " + n + " { condition: false }\n";
            return t;
        };
        auto compilatore = nuovoCompilatoreYara();
        ASSERT_TRUE(compilatore);
        const fs::path risorse = r.risorse() / "XProtect.bundle/Contents/Resources";
        ASSERT_TRUE(compilatore->aggiungi(spente(risorse / "XProtect.yara"), "apple"));
        ASSERT_TRUE(compilatore->aggiungi(spente(risorse / "XPScripts.yr"), "copioni"));
        ASSERT_TRUE(compilatore->aggiungi(
            spente(conScaricate ? RegoleAggiornate::fileElastic() : r.risorse() / "elastic-macos.yar"), "elastic"));
        const auto finte = compilatore->regole();
        ASSERT_TRUE(finte);
        const auto corpo = finte->inByte();
        ASSERT_TRUE(corpo);
        scriviFile(salvati.front(),
                   testaSu(prova::leggiFile(salvati.front()), sha256Esadecimale(*corpo), corpo->size()) + *corpo);

        const auto m = MotoreAntivirus::crea(true);
        ASSERT_TRUE(m) << conScaricate;
        EXPECT_EQ(nomi(*m, prova::eicar()), std::vector<std::string>{"EICAR"}) << conScaricate;
        if (conScaricate) {
            EXPECT_EQ(nomi(*m, "segno-scaricato"), std::vector<std::string>{"Scaricata"});
        }

        // The children, each with the spent set in place again.
        scriviFile(salvati.front(),
                   testaSu(prova::leggiFile(salvati.front()), sha256Esadecimale(*corpo), corpo->size()) + *corpo);
        scriviFile(r.casa() / "Downloads/eicar.com", prova::eicar());
        const std::vector<std::string> ambiente{"VELTO_PROVA_RISORSE=" + r.risorse().string()};
        const auto arrivo = prova::eseguiVeltoDiProva({"--controlla-arrivi", (r.casa() / "Downloads/eicar.com").string()},
                                                      r.casa(), r.radice(), ambiente);
        const auto esiti = esitiDaJson(arrivo.uscita);
        ASSERT_TRUE(esiti && esiti->size() == 1) << arrivo.uscita << arrivo.errore;
        EXPECT_EQ(esiti->front().livello, EsitoArrivo::Livello::pericoloso) << conScaricate << esiti->front().spiegazione;

        scriviFile(salvati.front(),
                   testaSu(prova::leggiFile(salvati.front()), sha256Esadecimale(*corpo), corpo->size()) + *corpo);
        const auto scansione =
            prova::eseguiVeltoDiProva({"--scansione-antivirus", "veloce"}, r.casa(), r.radice(), ambiente);
        std::string ultima;
        std::istringstream righe(scansione.uscita);
        for (std::string riga; std::getline(righe, riga);)
            if (!riga.empty()) ultima = riga;
        const auto letta = ScansioneFiglia::leggiRiga(ultima);
        const auto* esito = std::get_if<EsitoAntivirus>(&letta);
        ASSERT_TRUE(esito) << scansione.uscita.substr(0, 400) << scansione.errore;
        ASSERT_EQ(esito->trovati.size(), 1u) << conScaricate;
        EXPECT_EQ(esito->trovati[0].percorso, (r.casa() / "Downloads/eicar.com").string());
    }
}

// A saved set made to crash its reader (the rule library aborts on a
// reference into a buffer it does not have) crashes the arrival check's
// child once: the watchdog says so, throws the saved sets away, and the
// next check compiles the download again and calls the EICAR dangerous.
TEST(RegoleCompilate, UnSetCheFaCadereSiButtaESiRifa) {
    const fs::path costruite = luoghi().risorse;
    RisorseDiProva r;
    copiaLeNostre(r, costruite);
    scaricate(regolaScaricata);
    ASSERT_TRUE(MotoreAntivirus::crea(true));
    const auto salvati = setSalvati();
    ASSERT_EQ(salvati.size(), 1u);
    const std::string proprio = prova::leggiFile(salvati.front());
    std::string corpo = proprio.substr(testaDi(proprio).size());
    // The set's last relocations once more: the places they name already hold
    // pointers, which the library then takes for references into buffers it
    // does not have, and asserts.
    corpo += corpo.substr(corpo.size() - 64);
    scriviFile(salvati.front(), testaSu(proprio, sha256Esadecimale(corpo), corpo.size()) + corpo);

    // The product's child, with the fixture's places, as the watchdog starts it.
    const fs::path figlio = r.radice() / "figlio-arrivi";
    RichiestaProcesso base = prova::richiestaVeltoDiProva({}, r.casa(), r.radice(),
                                                          {"VELTO_PROVA_RISORSE=" + r.risorse().string()});
    std::string ambiente;
    for (const auto& v : *base.ambiente) ambiente += " '" + v + "'";
    prova::scriviStrumentoFinto(figlio, "exec env -i" + ambiente + " '" + base.eseguibile.string() + "' \"$@\"");
    scriviFile(r.casa() / "Downloads/eicar.com", prova::eicar());
    const std::string eicar = (r.casa() / "Downloads/eicar.com").string();

    const auto primo = LottiArrivi::controllaLotto(figlio.string(), {eicar});
    ASSERT_EQ(primo.size(), 1u);
    EXPECT_EQ(primo[0].livello, EsitoArrivo::Livello::sospetto);
    EXPECT_EQ(primo[0].spiegazione, notaControlloInterrotto);
    EXPECT_TRUE(setSalvati().empty());
    const auto secondo = LottiArrivi::controllaLotto(figlio.string(), {eicar});
    ASSERT_EQ(secondo.size(), 1u);
    EXPECT_EQ(secondo[0].livello, EsitoArrivo::Livello::pericoloso) << secondo[0].spiegazione;
    EXPECT_EQ(setSalvati().size(), 1u);
}

// A disk that fills while the set is written (a file-size limit stands for
// it): the engine compiled in memory still finds an EICAR, and nothing is
// left under the name, nor half a set that a later process would take.
TEST(RegoleCompilate, UnDiscoPienoNonLasciaMezzoSet) {
    const fs::path costruite = luoghi().risorse;   // the build's own, before the fixture's
    RisorseDiProva r;
    copiaLeNostre(r, costruite);
    const int stato = prova::inFiglio([] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit poco{4096, 4096};
        if (::setrlimit(RLIMIT_FSIZE, &poco) != 0) return 2;
        const auto m = MotoreAntivirus::crea(true);
        if (!m) return 3;
        return nomi(*m, prova::eicar()) == std::vector<std::string>{"EICAR"} ? 0 : 4;
    });
    EXPECT_EQ(stato, 0);
    std::error_code ec;
    std::vector<std::string> nellaCache;
    for (const auto& voce : fs::directory_iterator(luoghi().cacheApp(), ec))
        nellaCache.push_back(voce.path().filename().string());
    EXPECT_EQ(nellaCache, std::vector<std::string>{});
    EXPECT_FALSE(regoleInstallate()->provate);
    // With room again, the set is written whole and read back.
    ASSERT_TRUE(MotoreAntivirus::crea(true));
    EXPECT_EQ(setSalvati().size(), 1u);
    EXPECT_TRUE(regoleInstallate()->provate);
}

}  // namespace
}  // namespace velto
