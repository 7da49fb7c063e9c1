#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>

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
    fs::last_write_time(albero, quando);
}

TEST(PuliziaAiutante, IndiciFuoriDallaListaSonoRifiutatiSenzaToccareNulla) {
    prova::AiutanteDiProva f;
    auto a = f.aiutante();
    struct Caso {
        std::function<RispostaAiutante(std::int64_t)> metodo;
        std::int64_t lunghezza;
        std::string testo;
    };
    const std::vector<Caso> casi{
        {[&](std::int64_t i) { return a.svuotaCacheDiSistema(i); }, 3, "cache sconosciuta"},
        {[&](std::int64_t i) { return a.cancellaRapporti(i, {"x"}); }, 2, "cartella sconosciuta"},
        {[&](std::int64_t i) { return a.cancellaResiduiInstallazione(i); }, 3, "residuo sconosciuto"},
    };
    for (const auto& caso : casi) {
        for (const std::int64_t indice : {std::int64_t{-1}, caso.lunghezza, std::int64_t{INT64_MAX}, std::int64_t{INT64_MIN}}) {
            const auto r = caso.metodo(indice);
            EXPECT_EQ(r.byte, 0);
            EXPECT_EQ(r.errore, caso.testo) << indice;
        }
    }
    EXPECT_TRUE(f.registro().empty());
}

TEST(PuliziaAiutante, SvuotaLaCacheSenzaFermareProcessi) {
    prova::AiutanteDiProva f;
    f.sistemaVero = true;
    prova::scriviStrumentoFinto(f / "usr/bin/pkill", "echo \"$@\" >> \"" + (f / "pkill.txt").string() + "\"");
    const fs::path cache = f / "Library/Caches/com.apple.InferenceProviderService";
    scriviFile(cache / "a", std::string(10000, 'a'));
    scriviFile(cache / "sotto/b", std::string(5000, 'b'));
    const std::int64_t attesi = prova::allocatiDi(cache / "a") + prova::allocatiDi(cache / "sotto/b");

    auto a = f.aiutante();
    const auto r = a.svuotaCacheDiSistema(2);
    EXPECT_EQ(r.errore, std::nullopt);
    EXPECT_EQ(r.byte, attesi);
    EXPECT_TRUE(fs::is_directory(cache));
    EXPECT_TRUE(fs::is_empty(cache));
    EXPECT_EQ(f.registro().back(), "svuotata /Library/Caches/com.apple.InferenceProviderService: " +
                                       std::to_string(attesi) + " byte");

    fs::create_directories(f / "Library/Caches/com.apple.iconservices.store");
    EXPECT_EQ(a.svuotaCacheDiSistema(1).errore, std::nullopt);
    EXPECT_FALSE(fs::exists(f / "pkill.txt")) << "no daemon of that name runs here";
}

TEST(PuliziaAiutante, UnaCacheConDentroUnAltroDiscoSiFermaLi) {
    prova::AiutanteDiProva f;
    const fs::path cache = f / "System/Library/Caches/com.apple.coresymbolicationd";
    prova::MontaggioDiProva montaggio(cache / "montato");
    if (!montaggio.montato()) GTEST_SKIP() << "mount non permesso qui";
    scriviFile(cache / "montato/dentro", "resta");
    const auto r = f.aiutante().svuotaCacheDiSistema(0);
    EXPECT_EQ(r.byte, 0);
    EXPECT_EQ(r.errore, "porta su un altro disco: montato");
    EXPECT_EQ(prova::leggiFile(cache / "montato/dentro"), "resta");
    EXPECT_EQ(f.registro().back(), "NON svuotata /System/Library/Caches/com.apple.coresymbolicationd: "
                                   "porta su un altro disco: montato");
}

TEST(PuliziaAiutante, RapportiToltiUnoPerUno) {
    prova::AiutanteDiProva f;
    const fs::path rapporti = f / "Library/Logs/DiagnosticReports";
    scriviFile(rapporti / "a.ips", std::string(7000, 'a'));
    scriviFile(rapporti / "sub/b.ips", std::string(3000, 'b'));
    scriviFile(f / "Library/Logs/x", "fuori");
    fs::create_directories(rapporti / "cartella");
    invecchia(rapporti, 2);   // Velto offers crash reports from a day
    const std::int64_t attesi = prova::allocatiDi(rapporti / "a.ips") + prova::allocatiDi(rapporti / "sub/b.ips");

    const auto r = f.aiutante().cancellaRapporti(0, {"a.ips", "../x", "sub/b.ips", "cartella", "a//b", "/a", "c/"});
    EXPECT_EQ(r.byte, attesi);
    EXPECT_EQ(r.errore, "nome non valido: ../x; fuori dalla lista: /Library/Logs/DiagnosticReports/cartella "
                        "(è una cartella); nome non valido: a//b; nome non valido: /a; nome non valido: c/");
    EXPECT_FALSE(fs::exists(rapporti / "a.ips"));
    EXPECT_FALSE(fs::exists(rapporti / "sub/b.ips"));
    EXPECT_TRUE(fs::exists(f / "Library/Logs/x"));
    EXPECT_TRUE(fs::is_directory(rapporti / "cartella"));
    EXPECT_EQ(f.registro().back(), "rapporti tolti in /Library/Logs/DiagnosticReports: 2 · " +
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
    const std::vector<Caso> casi{
        {"apt/history.log.1.gz", 30, ""},
        {"kern.log.OLD", 8, ""},
        {"auth.log", 30, nonArchiviato + "auth.log"},
        {"dpkg.log.1", 30, nonArchiviato + "dpkg.log.1"},
        {"velto/aiutante.log", 30, "è il registro dell'aiutante di sistema, resta dov'è: /var/log/velto/aiutante.log"},
        {"velto/aiutante.log.1.gz", 30, "è il registro dell'aiutante di sistema, resta dov'è: /var/log/velto/aiutante.log.1.gz"},
        {"syslog.2.bz2", 6, "cambiato negli ultimi 7 giorni: Velto offre solo quelli più vecchi, questo resta: /var/log/syslog.2.bz2"},
    };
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
        const std::string riga = c.motivo.empty() ? "tolto /var/log/" + c.nome + ": " : "NON tolto /var/log/" + c.nome + ": " + c.motivo;
        EXPECT_TRUE(std::any_of(registro.begin(), registro.end(), [&](const std::string& l) { return l.starts_with(riga); }))
            << riga;
    }
    EXPECT_EQ(registro.back().substr(0, 34), "rapporti tolti in /var/log: 2 · 8");
}

TEST(PuliziaAiutante, NessunRapportoNessunErrore) {
    prova::AiutanteDiProva f;
    const auto r = f.aiutante().cancellaRapporti(1, {});
    EXPECT_EQ(r, RispostaAiutante{});
    EXPECT_EQ(f.registro(), std::vector<std::string>{"rapporti tolti in /var/log: 0 · 0 byte"});
}

TEST(PuliziaAiutante, IResiduiDInstallazioneQuiNonSiToccano) {
    // The list names another system's installer folders: here a folder of
    // that name is nobody's leftover, whatever its age; root says so in words
    // true on this system, naming no such folder.
    prova::AiutanteDiProva f;
    const fs::path residuo = f / "macOS Install Data";
    scriviFile(residuo / "vecchio", std::string(4000, 'v'));
    invecchia(residuo, 30);
    scriviFile(f / ".adobeTemp/t", "t");
    auto a = f.aiutante();
    for (std::int64_t k = 0; k < 3; ++k) {
        const auto r = a.cancellaResiduiInstallazione(k);
        EXPECT_EQ(r.errore, "su questo sistema non ci sono resti d'installazione del sistema da togliere");
        EXPECT_EQ(r.byte, 0);
        EXPECT_EQ(f.registro().back(), "NON tolti i resti d'installazione: " + *r.errore);
        EXPECT_EQ(r.errore->find("macOS"), std::string::npos);
    }
    EXPECT_TRUE(fs::exists(residuo / "vecchio"));
    EXPECT_TRUE(fs::exists(f / ".adobeTemp/t"));
}

TEST(PuliziaAiutante, PesaSetteCartelleConMenoUnoPerLeMancanti) {
    prova::AiutanteDiProva f;
    scriviFile(f / "System/Library/Caches/com.apple.coresymbolicationd/a", std::string(9000, 'a'));
    fs::create_directories(f / "Library/Caches/com.apple.iconservices.store");
    fs::create_directories(f / "Library/Caches/com.apple.InferenceProviderService");
    scriviFile(f / ".DocumentRevisions-V100/v", std::string(20000, 'v'));
    scriviFile(f / ".adobeTemp/t", "t");
    const auto r = f.aiutante().pesaSistema();
    ASSERT_EQ(r.pesi.size(), ListeAiutante::cartelleDaPesare.size());
    ASSERT_EQ(r.pesi.size(), 7u);
    EXPECT_EQ(ListeAiutante::cartelleDaPesare[3], "/System/Volumes/Data/.DocumentRevisions-V100");
    EXPECT_EQ(r.pesi[0], prova::allocatiDi(f / "System/Library/Caches/com.apple.coresymbolicationd") +
                             prova::allocatiDi(f / "System/Library/Caches/com.apple.coresymbolicationd/a"));
    EXPECT_GE(r.pesi[1], 0);
    EXPECT_GT(r.pesi[3], 20000);
    EXPECT_EQ(r.pesi[4], -1);
    EXPECT_EQ(r.pesi[5], -1);
    EXPECT_GT(r.pesi[6], 0);
    EXPECT_TRUE(f.registro().empty());
}

TEST(NomiAiutante, NessunaRadiceDeiRestiContieneUnAltra) {
    for (const auto a : NomiAiutante::radiciResti) {
        EXPECT_TRUE(a.ends_with('/'));
        for (const auto b : NomiAiutante::radiciResti) {
            if (a != b) {
                EXPECT_FALSE(b.starts_with(a)) << a << " " << b;
            }
        }
    }
    EXPECT_EQ(NomiAiutante::suQuestoSistema("/private/tmp/"), "/tmp/");
    // The helper's own files are where the places say.
    prova::LuoghiDiProva l;
    EXPECT_EQ(l.radice() / std::string(NomiAiutante::cartellaQuarantena).substr(1), luoghi().quarantenaAiutante());
    EXPECT_EQ(l.radice() / std::string(NomiAiutante::fileRegistro).substr(1), luoghi().logAiutante());
    EXPECT_EQ(l.radice() / std::string(NomiAiutante::installazione).substr(1), luoghi().installazione());
    // The log folder the report rule leaves alone is the helper's own.
    EXPECT_TRUE(std::string(NomiAiutante::fileRegistro)
                    .starts_with(NomiAiutante::suQuestoSistema(ListeAiutante::cartelleRapporti[ListeAiutante::indiceLogDiSistema]) +
                                 "/" + std::string(ListeAiutante::cartellaLogAiutante) + "/"));
    // The socket unit listens where the app will knock.
    const std::string unita = prova::leggiFile(fs::path(VELTO_CARTELLA_AIUTANTE) / "systemd" / NomiAiutante::unitaPresa);
    EXPECT_NE(unita.find("ListenStream=/run/velto/aiutante.sock\n"), std::string::npos);
    EXPECT_EQ(l.radice() / "run/velto/aiutante.sock", luoghi().socketAiutante());
    EXPECT_NE(prova::leggiFile(fs::path(VELTO_CARTELLA_AIUTANTE) / "systemd" / NomiAiutante::unitaServizio)
                  .find("ExecStart=/opt/velto/libexec/velto/velto-aiutante\n"),
              std::string::npos);
    EXPECT_EQ(NomiAiutante::suQuestoSistema("/private/var/log"), "/var/log");
}

}  // namespace
}  // namespace velto
