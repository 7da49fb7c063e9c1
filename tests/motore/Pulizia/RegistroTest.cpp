#include "motore/Pulizia/Registro.h"

#include <sys/resource.h>
#include <sys/wait.h>

#include <csignal>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "motore/Formato/Lingua.h"
#include "piattaforma/Orologio.h"
#include "supporto/Fixture.h"

namespace velto {
namespace {

namespace fs = std::filesystem;

// 2026-12-16 04:17:42 in Rome is 03:17:42 UTC.
const Orologio::Istante inizio = istanteDaSecondi(1797391062);

class Registro : public ::testing::Test {
protected:
    void SetUp() override {
        orologio_ = std::make_shared<OrologioFinto>(inizio);
        impostaOrologio(orologio_);
        impostaLingua(Lingua{"it_IT", "Europe/Rome"});
    }
    void TearDown() override {
        impostaOrologio(nullptr);
        impostaLingua(std::nullopt);
    }
    fs::path file() const { return luoghi_.luoghi().registroPulizie(); }
    std::string golden(const char* nome) const {
        return prova::leggiFile(fs::path(VELTO_CARTELLA_DATI_PROVE) / "Registro" / nome);
    }
    void avanza(std::chrono::minutes m) { orologio_->avanza(m); }

    prova::LuoghiDiProva luoghi_;
    std::shared_ptr<OrologioFinto> orologio_;
};

EsitoSpazio esitoDiProva() {
    EsitoSpazio e;
    e.prima = 12'345'678'901;
    e.dopo = 15'678'901'234;
    e.nelCestino = 2'500'000'000;
    e.rimossi = 4'040'000'000;
    e.fatte = {"Cache di Safari · 1,2 GB", "Log di sistema · 340 MB (pesato con la password)"};
    e.saltate = {"Xcode è aperta"};
    return e;
}

TEST_F(Registro, PrimaPuliziaCreaCartellaEIntestazione) {
    ASSERT_FALSE(fs::exists(file().parent_path()));
    scriviRegistroPulizia(esitoDiProva(), "analisi profonda dello spazio");
    avanza(std::chrono::minutes(2));
    scriviNelRegistroAntivirus("in quarantena: /Users/io/Downloads/Installa.app");
    avanza(std::chrono::minutes(1));
    scriviNelRegistro("Disinstallate: Zoom, Slack", {"Zoom · 412 MB", "SALTATA: Slack è aperta"});
    EXPECT_EQ(prova::leggiFile(file()), golden("prima-pulizia.md"));
}

TEST_F(Registro, AntivirusPrimaSenzaIntestazione) {
    scriviNelRegistroAntivirus("scansione veloce finita: nessuna minaccia");
    avanza(std::chrono::hours(24 * 20));
    // Other programs wrote more than the run removed: "Liberati" is still what
    // went, and the free space's fall is named as the disk's.
    EsitoSpazio calato;
    calato.prima = 5'000'000'000;
    calato.dopo = 4'900'000'000;
    calato.rimossi = 74'500'000;
    scriviRegistroPulizia(calato, "Spazzatura AI");
    scriviRegistroPulizia(EsitoSpazio{}, "analisi profonda dello spazio");
    scriviNelRegistro("Svuota la cache DNS", {"Fatto."});
    EXPECT_EQ(prova::leggiFile(file()), golden("antivirus-prima.md"));
}

TEST_F(Registro, UnNomeConACapoNonApreUnaSezione) {
    scriviNelRegistro("Privacy", {"Cronologia di \"Safari\n\n## falso · titolo\""});
    scriviNelRegistroAntivirus("rimesso a posto: /tmp/a\nb");
    EXPECT_EQ(prova::leggiFile(file()), golden("a-capo.md"));
}

// A name cannot pass itself off as another in the log: what turns the order of
// the text or draws nothing shows as the window shows it.
TEST_F(Registro, UnNomeNonSiTraveste) {
    scriviNelRegistro("App tolte dall'accesso", {"Non si apre più da sola: \xE2\x80\xAEtxt.exe\x07"});
    const std::string r = prova::leggiFile(file());
    EXPECT_NE(r.find("\n- Non si apre più da sola: \\u{202E}txt.exe\\x07\n"), std::string::npos) << r;
    EXPECT_EQ(r.find("\xE2\x80\xAE"), std::string::npos);
}

// The log is Markdown: a name that is markup, a heading, emphasis or code
// reads as its characters, its specials escaped, the rest as typed.
TEST_F(Registro, UnNomeNonDiventaMarkdown) {
    scriviNelRegistro("Disinstallate: <u>Elaboratore</u>", {"# Titolo · *stella* · `codice` · [link](x) · Velto_Prova",
                                                            "_corsivo_ · ~~via~~ · ~/Scaricati · a\\\\u{202E} · &amp;"});
    const std::string r = prova::leggiFile(file());
    EXPECT_NE(r.find(" · Disinstallate: \\<u>Elaboratore\\</u>\n"), std::string::npos) << r;
    EXPECT_NE(r.find("\n- \\# Titolo · \\*stella\\* · \\`codice\\` · \\[link\\](x) · Velto_Prova\n"), std::string::npos) << r;
    EXPECT_NE(r.find("\n- \\_corsivo\\_ · \\~\\~via\\~\\~ · ~/Scaricati · a\\\\\\u{202E} · \\&amp;\n"), std::string::npos)
        << r;
}

TEST_F(Registro, ListaVuotaNonToccaNulla) {
    scriviNelRegistro("Servizi in background", {});
    EXPECT_FALSE(fs::exists(file().parent_path()));
}

TEST_F(Registro, UnRegistroEsistenteNonVieneMaiSostituito) {
    prova::scriviFile(file(), "vecchie righe\n");
    scriviRegistroPulizia(EsitoSpazio{}, "analisi profonda dello spazio");
    const std::string letto = prova::leggiFile(file());
    EXPECT_TRUE(letto.starts_with("vecchie righe\n\n## ")) << letto;
    EXPECT_EQ(letto.find("# Registro delle pulizie"), std::string::npos);

    // A log that is a link is left alone, and so is what it points to.
    fs::remove(file());
    prova::scriviFile(luoghi_.casa() / "altrove.txt", "non mio\n");
    fs::create_symlink(luoghi_.casa() / "altrove.txt", file());
    scriviNelRegistroAntivirus("prova");
    scriviRegistroPulizia(EsitoSpazio{}, "analisi profonda dello spazio");
    EXPECT_EQ(prova::leggiFile(luoghi_.casa() / "altrove.txt"), "non mio\n");
}

// Writers in several processes at once: every section arrives whole, none is
// replaced, and the header is written once, at the top.
TEST_F(Registro, ScrittoriInsiemeNonSiCancellano) {
    constexpr int processi = 4;
    constexpr int sezioni = 50;
    std::vector<pid_t> figli;
    for (int p = 0; p < processi; ++p) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int s = 0; s < sezioni; ++s) {
                EsitoSpazio e;
                e.fatte = {"processo " + std::to_string(p) + " sezione " + std::to_string(s)};
                if (s % 2 == 0) scriviRegistroPulizia(e, "analisi profonda dello spazio");
                else scriviNelRegistro("Privacy", e.fatte);
            }
            _exit(0);
        }
        figli.push_back(pid);
    }
    for (pid_t pid : figli) {
        int stato = 0;
        waitpid(pid, &stato, 0);
        EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0);
    }
    const std::string letto = prova::leggiFile(file());
    for (int p = 0; p < processi; ++p) {
        for (int s = 0; s < sezioni; ++s) {
            const std::string riga = "\n- processo " + std::to_string(p) + " sezione " + std::to_string(s) + "\n";
            EXPECT_NE(letto.find(riga), std::string::npos) << riga;
        }
    }
    std::size_t sezioniTrovate = 0;
    for (std::size_t i = letto.find("\n## "); i != std::string::npos; i = letto.find("\n## ", i + 1)) ++sezioniTrovate;
    EXPECT_EQ(sezioniTrovate, std::size_t{processi * sezioni});
    const std::string intestazione = intestazioneRegistro;
    EXPECT_EQ(letto.rfind(intestazione), letto.find(intestazione));
    EXPECT_TRUE(letto.starts_with(intestazione));   // every process begins with a cleaning run
}

TEST_F(Registro, UnaRigaNonScrittaSiDice) {
    EXPECT_TRUE(scriviNelRegistroAntivirus("scritta"));
    // A log that is a link, or a folder, takes no line: the writer says so.
    fs::remove(file());
    fs::create_directory(file());
    EXPECT_FALSE(scriviNelRegistroAntivirus("persa"));
    EXPECT_FALSE(scriviRegistroPulizia(esitoDiProva(), "analisi profonda dello spazio"));
    fs::remove(file());
    // A write cut short (here by the file-size limit, in a child) is a failure too, never a silent loss.
    prova::scriviFile(file(), "");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limite{16, 16};
        ::setrlimit(RLIMIT_FSIZE, &limite);
        ::_exit(scriviNelRegistro("Lunga", {std::string(200, 'x')}) ? 1 : 0);
    }
    int stato = 0;
    ASSERT_EQ(::waitpid(pid, &stato, 0), pid);
    EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0);
}

}  // namespace
}  // namespace velto
