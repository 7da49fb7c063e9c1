// The root program of the password's way on a fixture root: each request goes
// through the helper's checked operations, and a folder the user swapped
// between the request and root's step leads root nowhere else.
#include "aiutante/UnaVolta.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "aiutante/NomiAiutante.h"
#include "piattaforma/ListeAiutante.h"
#include "piattaforma/ProgrammaRadice.h"
#include "ClienteDiProva.h"
#include "SupportoAiutante.h"

namespace velto {
namespace {

namespace fs = std::filesystem;
using prova::leggiFile;
using prova::scriviFile;

std::vector<RigaRadice> richiesta(prova::AiutanteDiProva& f, const std::vector<std::string>& argomenti, int atteso = 0) {
    std::string uscita;
    EXPECT_EQ(eseguiUnaVolta(argomenti, f.contesto(), uscita), atteso);
    return leggiRigheRadice(uscita);
}

std::string relativo(std::string_view p) { return std::string(p); }

// Every file under the fixture root, with its bytes: what a swap must leave as it was.
std::map<std::string, std::string> fotografia(const fs::path& radice) {
    std::map<std::string, std::string> foto;
    for (auto it = fs::recursive_directory_iterator(radice); it != fs::recursive_directory_iterator(); ++it) {
        const auto stato = it->symlink_status();
        if (fs::is_regular_file(stato)) foto[it->path().string()] = leggiFile(it->path());
        else if (fs::is_symlink(stato)) foto[it->path().string()] = "→ " + fs::read_symlink(it->path()).string();
    }
    return foto;
}

TEST(UnaVolta, RichiesteSenzaFormaNonFannoNiente) {
    prova::AiutanteDiProva f;
    scriviFile(f / "opt/x", "x");
    for (const std::vector<std::string>& a : std::vector<std::vector<std::string>>{
             {}, {"sconosciuto", "/opt/x"}, {"quarantena"}, {"quarantena", "/opt/x"},
             {"quarantena", "/opt/x", "-", "/opt/y"}, {"rimetti"}, {"rimetti", "a"}, {"rimetti", "a", "b", "c"},
             {"pulisci", "0", "cache"}, {"pulisci", "x", "cache", "0"}, {"pulisci", "0", "tutto", "0"},
             {"pulisci", "0", "rapporto", "0"}, {"disinstalla", "togli"}, {"disinstalla", "rm", "/opt/x"},
             {"accendi", "subito"}, {"spegni", "accendi"}, {"aiutante", "accendi"}, {"rimedio", "tutto"}}) {
        std::string uscita;
        EXPECT_EQ(eseguiUnaVolta(a, f.contesto(), uscita), 64) << (a.empty() ? "" : a[0]);
        EXPECT_EQ(uscita, "");
    }
    EXPECT_EQ(leggiFile(f / "opt/x"), "x");
    EXPECT_TRUE(f.registro().empty());
}

// Quarantine and put-back as root: the item goes into root's own quarantine
// with root's record, and comes back to the place it came from, with its
// bytes, owner and mode.
TEST(UnaVolta, QuarantenaERitornoComeLAiutante) {
    prova::AiutanteDiProva f;
    scriviFile(f / "opt/app/servizio", "cattivo");
    fs::permissions(f / "opt/app/servizio", fs::perms(0751));
    const auto messo = richiesta(f, {"quarantena", "/opt/app/servizio", "-", "/home/utente/mio", "-"});
    ASSERT_EQ(messo.size(), 2u);
    ASSERT_TRUE(messo[0].fatto);
    // The identifier, then the digest root read back from what it holds.
    const std::string id = messo[0].testo.substr(0, messo[0].testo.find(' '));
    EXPECT_TRUE(identificativoQuarantenaValido(id));
    EXPECT_EQ(messo[0].testo.substr(id.size() + 1), f.contesto().file.ritratto(
                                                        std::string(NomiAiutante::cartellaQuarantena) + "/" + id + "/servizio").impronta);
    EXPECT_EQ(messo[1], (RigaRadice{false, 1, 0, "fuori dalla lista: /home/utente/mio"}));
    const fs::path voce = f.quarantena() / id;
    EXPECT_EQ(leggiFile(voce / "servizio"), "cattivo");
    // The bytes root moved, as it counts every removal: what the file takes on the disk.
    EXPECT_EQ(messo[0].byte, prova::allocatiDi(voce / "servizio"));
    EXPECT_GT(messo[0].byte, 0);
    EXPECT_TRUE(fs::exists(voce / "scheda"));
    EXPECT_FALSE(fs::exists(f / "opt/app/servizio"));

    const auto rimesso = richiesta(f, {"rimetti", id, "/opt/app/servizio"});
    EXPECT_EQ(rimesso, (std::vector<RigaRadice>{{true, 0, prova::allocatiDi(f / "opt/app/servizio"), "/opt/app/servizio"}}));
    EXPECT_EQ(leggiFile(f / "opt/app/servizio"), "cattivo");
    EXPECT_EQ(fs::status(f / "opt/app/servizio").permissions(), fs::perms(0751));
    EXPECT_FALSE(fs::exists(voce));
}

// Each case swaps, between the request and root's step, something that the
// user (or a program of the user's) can change; root then moves, writes and
// deletes nothing outside what was chosen, and its answer says not done.
TEST(UnaVolta, UnoScambioTraLaRichiestaEIlPassoDiRootNonPortaAltrove) {
    struct Caso {
        const char* nome;
        std::function<void(prova::AiutanteDiProva&)> prepara;   // the fixture as the request was made
        std::function<void(prova::AiutanteDiProva&)> scambio;   // the swap, before root's step
        std::vector<std::string> argomenti;
        std::string motivo;                                      // the start of root's answer
    };
    const std::string rapporti = relativo(ListeAiutante::cartelleRapporti[1]).substr(1);
    const std::vector<Caso> casi{
        {"a folder of the origin is a link now",
         [](auto& f) { scriviFile(f / "opt/app/servizio", "cattivo"); scriviFile(f / "finto-etc/shadow", "segreto"); },
         [](auto& f) { fs::remove_all(f / "opt/app"); fs::create_directory_symlink(f / "finto-etc", f / "opt/app"); },
         {"quarantena", "/opt/app/shadow", "-"}, "c'è un collegamento nel percorso"},
        {"a parent of a report is a link now",
         [&](auto& f) { scriviFile(f / rapporti / "app/vecchio.log.gz", "log"); scriviFile(f / "fuori/vecchio.log.gz", "mio"); },
         [&](auto& f) { fs::remove_all(f / rapporti / "app"); fs::create_directory_symlink(f / "fuori", f / rapporti / "app"); },
         {"pulisci", "0", "rapporto", "1", "app/vecchio.log.gz"}, "c'è un collegamento nel percorso"},
    };
    for (const auto& caso : casi) {
        prova::AiutanteDiProva f;
        caso.prepara(f);
        caso.scambio(f);
        const auto prima = fotografia(f.radice());
        const auto righe = richiesta(f, caso.argomenti);
        ASSERT_EQ(righe.size(), 1u) << caso.nome;
        EXPECT_FALSE(righe[0].fatto) << caso.nome;
        EXPECT_EQ(righe[0].byte, 0) << caso.nome;
        EXPECT_TRUE(righe[0].testo.starts_with(caso.motivo)) << caso.nome << ": " << righe[0].testo;
        EXPECT_EQ(fotografia(f.radice()), prima) << caso.nome;
    }
}

// Root's record of what it moved is the only word a put-back takes: the item
// changed in owner, mode or bytes, or a record that no longer says what root
// saw, and nothing moves.
TEST(UnaVolta, UnRitornoSoloDiCiòCheRootAvevaSpostato) {
    struct Caso {
        const char* nome;
        std::function<void(const fs::path& voce)> cambia;
    };
    const std::vector<Caso> casi{
        {"bytes replaced", [](const fs::path& v) { fs::remove(v / "x"); scriviFile(v / "x", "altro"); }},
        {"mode changed", [](const fs::path& v) { fs::permissions(v / "x", fs::perms(04755)); }},
        {"owner changed", [](const fs::path& v) { ASSERT_EQ(::lchown((v / "x").c_str(), 65534, 65534), 0); }},
        {"record rewritten", [](const fs::path& v) {
             const std::string vecchia = leggiFile(v / "scheda");
             fs::remove(v / "scheda");
             scriviFile(v / "scheda", "0 0 33261 " + vecchia.substr(vecchia.rfind(' ') + 1));
         }},
        {"record missing", [](const fs::path& v) { fs::remove(v / "scheda"); }},
    };
    for (const auto& caso : casi) {
        if (::geteuid() != 0 && std::string(caso.nome) == "owner changed") continue;
        prova::AiutanteDiProva f;
        scriviFile(f / "opt/x", "x");
        fs::permissions(f / "opt/x", fs::perms(0644));
        const auto messo = richiesta(f, {"quarantena", "/opt/x", "-"});
        ASSERT_TRUE(messo.size() == 1 && messo[0].fatto) << caso.nome;
        const std::string id = messo[0].testo.substr(0, messo[0].testo.find(' '));
        const fs::path voce = f.quarantena() / id;
        caso.cambia(voce);
        EXPECT_EQ(richiesta(f, {"rimetti", id, "/opt/x"}),
                  (std::vector<RigaRadice>{{false, 0, 0, "non è più com'era quando l'aiutante di sistema l'ha spostato"}}))
            << caso.nome;
        EXPECT_FALSE(fs::exists(f / "opt/x")) << caso.nome;
        EXPECT_TRUE(fs::exists(voce / "x")) << caso.nome;
    }
}

// What left the disk is what root counted as it deleted, per step.
TEST(UnaVolta, LaPuliziaDiceISuoiByte) {
    prova::AiutanteDiProva f;
    // A system cache of another system: none is on root's lists here.
    const fs::path cache = f / "Library/Caches/com.apple.InferenceProviderService";
    scriviFile(cache / "a", std::string(10000, 'a'));
    const fs::path rapporti = f / relativo(ListeAiutante::cartelleRapporti[0]).substr(1);
    scriviFile(rapporti / "r.crash", std::string(5000, 'r'));
    fs::last_write_time(rapporti / "r.crash", fs::file_time_type::clock::now() - std::chrono::hours(48));   // offered from a day
    const std::int64_t delRapporto = prova::allocatiDi(rapporti / "r.crash");
    const auto righe = richiesta(f, {"pulisci", "3", "cache", "2", "5", "rapporto", "0", "r.crash", "5", "rapporto", "0",
                                     "../fuori"});
    ASSERT_EQ(righe.size(), 3u);
    EXPECT_FALSE(righe[0].fatto);
    EXPECT_EQ(righe[0].indice, 3);
    EXPECT_EQ(righe[1], (RigaRadice{true, 5, delRapporto, ""}));
    EXPECT_FALSE(righe[2].fatto);
    EXPECT_TRUE(fs::exists(cache / "a"));
    EXPECT_FALSE(fs::exists(rapporti / "r.crash"));
}

// Root says the helper is on only when systemd succeeded and the helper's
// socket is there, root's own; otherwise FALLITO with the reason, the log says
// it, and what the switch-on enabled is switched off again: no units are left
// enabled that would look like a helper.
TEST(UnaVolta, AccendereLAiutanteSoloConLaPresaInAscolto) {
    struct Caso {
        const char* nome;
        int systemctl;       // the exit status of its "enable"
        bool presa;          // the socket is there after it
        std::string motivo;  // "" when done
    };
    const std::vector<Caso> casi{
        {"systemctl fails", 1, false, " è uscito con 1"},
        {"no socket after it", 0, false,
         "systemd non ha aperto la presa dell'aiutante (/run/velto/aiutante.sock): l'aiutante non risponde"},
        {"listening", 0, true, ""},
    };
    for (const auto& c : casi) {
        prova::AiutanteDiProva f;
        f.sistemaVero = true;
        const fs::path chiamate = f / "chiamate";
        prova::scriviStrumentoFinto(f / "usr/bin/systemctl", "echo \"$*\" >> \"" + chiamate.string() +
                                                              "\"; [ \"$1\" = enable ] && exit " +
                                                              std::to_string(c.systemctl) + "; exit 0");
        Descrittore presa;
        if (c.presa) {
            fs::create_directories(f / "run/velto");
            presa = Descrittore(prova::presaInAscolto(f / "run/velto/aiutante.sock"));
            ASSERT_GE(presa.get(), 0) << (f / "run/velto/aiutante.sock");
        }
        const auto righe = richiesta(f, {"accendi"});
        ASSERT_EQ(righe.size(), 1u) << c.nome;
        EXPECT_EQ(righe[0].fatto, c.motivo.empty()) << c.nome;
        EXPECT_TRUE(righe[0].testo.ends_with(c.motivo)) << c.nome << ": " << righe[0].testo;
        const std::string spento = "disable --now -- com.zelk.velto.aiutante.socket\n"
                                   "disable -- com.zelk.velto.aiutante.service\n";
        const std::string fatte = prova::leggiFile(chiamate);
        EXPECT_EQ(fatte.ends_with(spento), !c.motivo.empty()) << c.nome << ": " << fatte;
        EXPECT_EQ(f.registro().back(), c.motivo.empty()
                                           ? "acceso l'aiutante"
                                           : "NON acceso l'aiutante: " + righe[0].testo +
                                                 "; ciò che si era acceso è spento di nuovo")
            << c.nome;
    }
}

TEST(RigheRadice, SiRileggonoEScartanoIlResto) {
    const std::string uscita = scriviRigaRadice({true, 0, 12, "1765000000-0A1B2C3D"}) +
                               scriviRigaRadice({false, 7, 0, "riga\nspezzata"}) +
                               "FATTO x 1\nFATTO 1\nFATTO 1 -3\nFALLITO 2 99999999999999999999 no\naltro\n" +
                               scriviRigaRadice({true, 3, 0, ""});
    EXPECT_EQ(leggiRigheRadice(uscita), (std::vector<RigaRadice>{{true, 0, 12, "1765000000-0A1B2C3D"},
                                                                 {false, 7, 0, "riga⏎spezzata"},
                                                                 {true, 3, 0, ""}}));
}

}  // namespace
}  // namespace velto
