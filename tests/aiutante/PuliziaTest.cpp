/*
 * Sends the root helper its clean-up requests inside a scratch root and checks that it removes
 * what its lists allow and refuses the rest with a reason. A request carries an index into a fixed
 * list, plus names below that folder, so no full path comes from the caller. The tests prepare
 * files and their ages first, send the request, then compare the answer, the disk and the helper's
 * log. The last two tests remove nothing: they hold the lists, the systemd units and the program's
 * own places to one another.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>

#include <sstream>

#include "aiutante/AzioniAiutante.h"
#include "aiutante/NomiAiutante.h"
#include "SupportoAiutante.h"

namespace velto {
namespace {

namespace fs = std::filesystem;
using prova::scriviFile;

// Every entry of the tree (the folder included) last changed `giorni` ago.
void invecchia(const fs::path& albero, int giorni) {
    const auto quando = fs::file_time_type::clock::now() - std::chrono::hours(24 * giorni);
    for (const auto& voce : fs::recursive_directory_iterator(albero)) fs::last_write_time(voce.path(), quando);
    // The iterator does not yield the folder it starts from, so that one is set apart. Call this
    // after the last write: adding an entry to a folder renews the folder's own time.
    fs::last_write_time(albero, quando);
}

TEST(PuliziaAiutante, IndiciFuoriDallaListaSonoRifiutatiSenzaToccareNulla) {
    prova::AiutanteDiProva f;
    auto a = f.aiutante();
    // `lunghezza` is how many entries the list behind the method has, which makes it the first
    // index past the end.
    struct Caso {
        std::function<RispostaAiutante(std::int64_t)> metodo;
        std::int64_t lunghezza;
        std::string testo;
    };
    const std::vector<Caso> casi{
        {[&](std::int64_t i) { return a.svuotaCacheDiSistema(i); }, 0, "cache sconosciuta"},
        {[&](std::int64_t i) { return a.cancellaRapporti(i, {"x"}); }, 2, "cartella sconosciuta"},
    };
    for (const auto& caso : casi) {
        // For the reports list of two the probes are -1, 2 and both ends of the 64-bit range. For
        // the caches, length 0 means that even index 0 is refused.
        for (const std::int64_t indice : {std::int64_t{-1}, caso.lunghezza, std::int64_t{INT64_MAX}, std::int64_t{INT64_MIN}}) {
            const auto r = caso.metodo(indice);
            EXPECT_EQ(r.byte, 0);
            EXPECT_EQ(r.errore, caso.testo) << indice;
        }
    }
    // A refused index leaves no line in the log, unlike a refused name in a request whose index is
    // good.
    EXPECT_TRUE(f.registro().empty());
}

TEST(PuliziaAiutante, RapportiToltiUnoPerUno) {
    prova::AiutanteDiProva f;
    const fs::path rapporti = f / "var/crash";
    scriviFile(rapporti / "a.ips", std::string(7000, 'a'));
    scriviFile(rapporti / "sub/b.ips", std::string(3000, 'b'));
    // This is where "../x" leads from var/crash. The file exists, so the refusal below comes from
    // the name and not from a missing file.
    scriviFile(f / "var/x", "fuori");
    fs::create_directories(rapporti / "cartella");
    invecchia(rapporti, 2);   // Velto offers crash reports from a day
    // Measured before the request, while the files still exist. The answer counts the space
    // allocated on disk, which can differ from the 7000 + 3000 bytes written.
    const std::int64_t attesi = prova::allocatiDi(rapporti / "a.ips") + prova::allocatiDi(rapporti / "sub/b.ips");

    // Two of the seven names can go and five cannot, hence "2" and "non tolti: 5" in the log. The
    // good "sub/b.ips" comes after a bad name: one refusal does not stop the rest.
    const auto r = f.aiutante().cancellaRapporti(0, {"a.ips", "../x", "sub/b.ips", "cartella", "a//b", "/a", "c/"});
    EXPECT_EQ(r.byte, attesi);
    // The reasons stand in the order of the request, joined by "; ".
    EXPECT_EQ(r.errore, "nome non valido: ../x; fuori dalla lista: /var/crash/cartella "
                        "(è una cartella); nome non valido: a//b; nome non valido: /a; nome non valido: c/");
    EXPECT_FALSE(fs::exists(rapporti / "a.ips"));
    EXPECT_FALSE(fs::exists(rapporti / "sub/b.ips"));
    EXPECT_TRUE(fs::exists(f / "var/x"));
    EXPECT_TRUE(fs::is_directory(rapporti / "cartella"));
    EXPECT_EQ(f.registro().back(), "rapporti tolti in /var/crash: 2 · " +
                                       std::to_string(attesi) + " byte · non tolti: 5");
}

TEST(PuliziaAiutante, SottoVarLogSoloIVecchiLogArchiviatiCheVeltoOffre) {
    prova::AiutanteDiProva f;
    struct Caso {
        std::string nome;
        int giorni;
        std::string motivo;   // empty: deleted
    };
    const std::string nonArchiviato = "non è un log vecchio già archiviato (.gz, .bz2, .old): Velto offre solo quelli, questo resta: /var/log/";
    // The ages sit on both sides of the 7-day limit: 8 days goes, 6 stays. ".OLD" shows that the
    // ending is matched whatever its case, and "dpkg.log.1" that a rotated log without such an
    // ending stays. The helper's own log is refused with its own reason even when archived and 30
    // days old.
    const std::vector<Caso> casi{
        {"apt/history.log.1.gz", 30, ""},
        {"kern.log.OLD", 8, ""},
        {"auth.log", 30, nonArchiviato + "auth.log"},
        {"dpkg.log.1", 30, nonArchiviato + "dpkg.log.1"},
        {"velto/aiutante.log", 30, "è il registro dell'aiutante di sistema, resta dov'è: /var/log/velto/aiutante.log"},
        {"velto/aiutante.log.1.gz", 30, "è il registro dell'aiutante di sistema, resta dov'è: /var/log/velto/aiutante.log.1.gz"},
        {"syslog.2.bz2", 6, "cambiato negli ultimi 7 giorni: Velto offre solo quelli più vecchi, questo resta: /var/log/syslog.2.bz2"},
    };
    // Both lists grow in the order of `casi`, so the joined reasons can be compared as one exact
    // string.
    std::vector<std::string> nomi, motivi;
    for (const auto& c : casi) {
        const fs::path p = f / ("var/log/" + c.nome);
        scriviFile(p, std::string(3000, 'l'));
        fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::hours(24 * c.giorni));
        nomi.push_back(c.nome);
        if (!c.motivo.empty()) motivi.push_back(c.motivo);
    }
    const auto r = f.aiutante().cancellaRapporti(1, nomi);
    std::string attesa;
    for (const auto& m : motivi) attesa += (attesa.empty() ? "" : "; ") + m;
    EXPECT_EQ(r.errore, attesa);
    const auto registro = f.registro();
    for (const auto& c : casi) {
        EXPECT_EQ(fs::exists(f / ("var/log/" + c.nome)), !c.motivo.empty()) << c.nome;
        // Only the start of the line is compared, since what follows "tolto <path>: " is not fixed
        // here.
        const std::string riga = c.motivo.empty() ? "tolto /var/log/" + c.nome + ": " : "NON tolto /var/log/" + c.nome + ": " + c.motivo;
        EXPECT_TRUE(std::any_of(registro.begin(), registro.end(), [&](const std::string& l) { return l.starts_with(riga); }))
            << riga;
    }
    // The 34 are bytes, with "·" taking two in UTF-8, so the cut falls just after the first digit
    // of the total. Two 3000-byte files on 4096-byte blocks take 8192 bytes.
    EXPECT_EQ(registro.back().substr(0, 34), "rapporti tolti in /var/log: 2 · 8");
}

TEST(PuliziaAiutante, NessunRapportoNessunErrore) {
    prova::AiutanteDiProva f;
    // An empty request with a good index is a success equal to a default answer. It still leaves
    // its log line, without the "non tolti" part.
    const auto r = f.aiutante().cancellaRapporti(1, {});
    EXPECT_EQ(r, RispostaAiutante{});
    EXPECT_EQ(f.registro(), std::vector<std::string>{"rapporti tolti in /var/log: 0 · 0 byte"});
}

TEST(PuliziaAiutante, IResiduiDInstallazioneQuiNonSiToccano) {
    // Installer leftovers and system caches of that kind are another
    // system's: root's lists name none, a folder of such a name here is
    // nobody's, and root says so in words true on this system.
    prova::AiutanteDiProva f;
    const fs::path residuo = f / "macOS Install Data";
    scriviFile(residuo / "vecchio", std::string(4000, 'v'));
    invecchia(residuo, 30);
    scriviFile(f / "System/Library/Caches/com.apple.coresymbolicationd/a", std::string(9000, 'a'));
    auto a = f.aiutante();
    for (const std::int64_t k : {0, 1, 2}) {
        // The same words come back for each index, so the refusal does not depend on it.
        const auto r = a.cancellaResiduiInstallazione(k);
        EXPECT_EQ(r.errore, "su questo sistema non ci sono resti d'installazione del sistema da togliere");
        EXPECT_EQ(r.byte, 0);
        EXPECT_EQ(a.svuotaCacheDiSistema(k).errore, "cache sconosciuta");
    }
    EXPECT_TRUE(fs::exists(residuo / "vecchio"));
    EXPECT_TRUE(fs::exists(f / "System/Library/Caches/com.apple.coresymbolicationd/a"));
    // And the weighing names none of them.
    EXPECT_EQ(a.pesaSistema().pesi, std::vector<std::int64_t>{});
}

// Root's lists, the polkit messages built from them and the unit's writable
// places name only this system's folders.
TEST(NomiAiutante, LeListeDiRootNonNominanoLAltroSistema) {
    // Searches anywhere in the text, because a message or a unit line can hold a path after other
    // words. The match is case-sensitive.
    const auto altroSistema = [](std::string_view p) {
        for (const std::string_view mac : {"/System", "/Library", "/Applications", "/Users", "/private", "/macOS",
                                           "/.DocumentRevisions", "com.apple", "/Volumes"})
            if (p.find(mac) != std::string_view::npos) return true;
        return false;
    };
    std::vector<std::string_view> tutte;
    for (const auto p : ListeAiutante::cacheDiSistema) tutte.push_back(p);
    for (const auto p : ListeAiutante::cartelleRapporti) tutte.push_back(p);
    for (const auto p : ListeAiutante::residuiInstallazione) tutte.push_back(p);
    for (const auto p : ListeAiutante::cartelleDaPesare) tutte.push_back(p);
    for (const auto p : ListeAiutante::radiciQuarantena) tutte.push_back(p);
    for (const auto p : tutte) EXPECT_FALSE(altroSistema(p)) << p;
    // Indices from -1 to 3 step past both ends of a two-entry list. A request may have no polkit
    // question, and then there are no details to look at.
    for (const auto& d : metodiAiutante())
        for (std::int64_t k = -1; k < 4; ++k) {
            RichiestaAiutante r;
            r.metodo = d.metodo;
            r.indice = k;
            r.nomi = {"a.gz"};
            const auto domanda = domandaPolkit(r);
            // The conditional yields a temporary copy of the details, which the range-for keeps
            // alive for the whole loop.
            for (const auto& [chiave, valore] : domanda ? domanda->dettagli : decltype(domanda->dettagli){}) {
                EXPECT_FALSE(altroSistema(valore)) << valore;
            }
        }
    const std::string unita = prova::leggiFile(fs::path(VELTO_CARTELLA_AIUTANTE) / "systemd" / NomiAiutante::unitaServizio);
    std::istringstream righe(unita);
    for (std::string riga; std::getline(righe, riga);)
        if (riga.starts_with("ReadWritePaths=")) {
            EXPECT_FALSE(altroSistema(riga)) << riga;
        }
}

TEST(NomiAiutante, NessunaRadiceDeiRestiContieneUnAltra) {
    for (const auto a : NomiAiutante::radiciResti) {
        // The closing slash makes the prefix test below compare whole folder names: "/opt/" is no
        // prefix of "/optional/", while "/opt" would be.
        EXPECT_TRUE(a.ends_with('/'));
        for (const auto b : NomiAiutante::radiciResti) {
            if (a != b) {
                EXPECT_FALSE(b.starts_with(a)) << a << " " << b;
            }
        }
    }
    // The helper's own files are where the places say.
    prova::LuoghiDiProva l;
    // `substr(1)` drops the leading slash. Joining a path with an absolute one discards the left
    // side, and the scratch root would be lost.
    EXPECT_EQ(l.radice() / std::string(NomiAiutante::cartellaQuarantena).substr(1), luoghi().quarantenaAiutante());
    EXPECT_EQ(l.radice() / std::string(NomiAiutante::fileRegistro).substr(1), luoghi().logAiutante());
    EXPECT_EQ(l.radice() / std::string(NomiAiutante::installazione).substr(1), luoghi().installazione());
    // The log folder the report rule leaves alone is the helper's own.
    EXPECT_TRUE(std::string(NomiAiutante::fileRegistro)
                    .starts_with(std::string(ListeAiutante::cartelleRapporti[ListeAiutante::indiceLogDiSistema]) +
                                 "/" + std::string(ListeAiutante::cartellaLogAiutante) + "/"));
    // The socket unit listens where the app will knock.
    const std::string unita = prova::leggiFile(fs::path(VELTO_CARTELLA_AIUTANTE) / "systemd" / NomiAiutante::unitaPresa);
    // The line break in the searched text pins the end of the value, so a longer path starting the
    // same way does not pass.
    EXPECT_NE(unita.find("ListenStream=/run/velto/aiutante.sock\n"), std::string::npos);
    EXPECT_EQ(l.radice() / "run/velto/aiutante.sock", luoghi().socketAiutante());
    EXPECT_NE(prova::leggiFile(fs::path(VELTO_CARTELLA_AIUTANTE) / "systemd" / NomiAiutante::unitaServizio)
                  .find("ExecStart=/opt/velto/libexec/velto/velto-aiutante\n"),
              std::string::npos);
}

}  // namespace
}  // namespace velto
