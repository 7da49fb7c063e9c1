#include "motore/Antivirus/Archivi.h"

#include <gtest/gtest.h>

#include <archive.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>

#include "motore/Antivirus/ArchiviDiProva.h"
#include "motore/Antivirus/LimitiAntivirus.h"
#include "motore/Antivirus/MotoreAntivirus.h"
#include "motore/Antivirus/ProtocolloScansione.h"
#include "motore/Antivirus/RegoleDiProva.h"
#include "piattaforma/Argomenti.h"
#include "supporto/InFiglio.h"

namespace velto {
namespace {
namespace fs = std::filesystem;
using prova::CartellaTemporanea;
using prova::scriviFile;
using prova::VoceDiProva;
using prova::zipDiProva;
using prova::zipDiZeri;
constexpr std::int64_t MiB = 1 << 20;

// The mark the rule looks for, put together at run time so that this test
// program, which a real scan reads among the running programs, does not hold it.
const std::string segno = std::string("segno-") + "velto";

// An engine whose one rule looks for the mark.
class ConMotore : public ::testing::Test {
protected:
    void SetUp() override {
        prova::scriviPacchetto(risorse_.risorse() / "XProtect.bundle",
                               "rule Segno { meta: description = \"segno\" strings: $a = \"" + segno + "\" condition: $a }",
                               "", "1");
        motore_ = MotoreAntivirus::crea();
        ASSERT_TRUE(motore_);
    }

    EsameArchivio esamina(const std::string& byte) {
        scriviFile(t_ / "archivio", byte);
        const int fd = open((t_ / "archivio").c_str(), O_RDONLY | O_CLOEXEC);
        EsameArchivio e = esaminaArchivioDalDescrittore(fd, *motore_);
        close(fd);
        return e;
    }

    prova::RisorseDiProva risorse_;
    CartellaTemporanea t_;
    std::unique_ptr<MotoreAntivirus> motore_;
};

TEST_F(ConMotore, TrovaNelloZipENelloZipDentro) {
    const std::string terzo = zipDiProva({{"profondo.txt", segno}});
    const std::string secondo = zipDiProva({{"dentro.txt", "qui " + segno}, {"terzo.zip", terzo}});
    const std::string primo = zipDiProva({{"cartella/", "", false, true},
                                          {"cartella/a.txt", segno},
                                          {"b.txt", "niente"},
                                          {"secondo.zip", secondo}});
    const EsameArchivio e = esamina(primo);
    EXPECT_FALSE(e.errore);
    EXPECT_FALSE(e.parziale);
    // Every level is opened: the third zip's entry is found too.
    EXPECT_EQ(e.voci, 7);
    EXPECT_EQ(e.trovati, (std::vector<Archivi::Trovato>{{"cartella/a.txt", {{"Segno", "segno"}}},
                                                         {"secondo.zip › dentro.txt", {{"Segno", "segno"}}},
                                                         {"secondo.zip › terzo.zip › profondo.txt", {{"Segno", "segno"}}}}));
}

// Zips one inside the other down to the deepest level are all read; one level
// more is left shut, and the walk says it was cut short. A 42-style bomb
// (zips of zips of huge entries) stops at its limits the same way.
TEST_F(ConMotore, ArchiviUnoDentroLAltroFinoAlLimite) {
    const auto annidati = [](int livelli) {
        std::string byte = zipDiProva({{"fondo.txt", segno}});
        for (int i = 1; i < livelli; ++i) byte = zipDiProva({{"livello" + std::to_string(i) + ".zip", byte}});
        return byte;
    };
    const EsameArchivio alLimite = esamina(annidati(limitiAntivirus::massimaProfonditaArchivio));
    EXPECT_FALSE(alLimite.parziale);
    ASSERT_EQ(alLimite.trovati.size(), 1u);
    EXPECT_TRUE(alLimite.trovati[0].dentro.ends_with("livello1.zip › fondo.txt")) << alLimite.trovati[0].dentro;

    const EsameArchivio oltre = esamina(annidati(limitiAntivirus::massimaProfonditaArchivio + 1));
    EXPECT_TRUE(oltre.parziale);
    EXPECT_TRUE(oltre.trovati.empty());

    const std::string foglia = zipDiZeri(2, 100 * MiB, false);
    std::vector<VoceDiProva> libri;
    for (int i = 0; i < 4; ++i) libri.push_back({"libro" + std::to_string(i) + ".zip", foglia});
    const EsameArchivio bomba = esamina(zipDiProva({{"biblioteca.zip", zipDiProva(libri)}}));
    EXPECT_TRUE(bomba.parziale);
    EXPECT_FALSE(bomba.errore);
}

TEST_F(ConMotore, FileDiRegoleSoloSeProgrammi) {
    const EsameArchivio e = esamina(zipDiProva({{"regole.yar", "rule " + segno},
                                                {"programma.YAR", std::string("\xCF\xFA\xED\xFE ", 5) + segno}}));
    ASSERT_EQ(e.trovati.size(), 1u);
    EXPECT_EQ(e.trovati[0].dentro, "programma.YAR");
}

TEST_F(ConMotore, ArchiviRottiOCifrati) {
    // Bytes that do not compress, so that a cut lands inside the second entry's data.
    std::string rumore(100000, '\0');
    std::uint32_t x = 2463534242u;
    for (char& c : rumore) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        c = static_cast<char>(x);
    }
    const std::string buono = zipDiProva({{"a.txt", segno}, {"b.bin", rumore}});
    struct Caso {
        const char* come;
        std::string byte;
        int voci;
        int cifrati;
        bool errore;
    };
    const Caso casi[] = {
        {"testo chiamato zip", "questo non è un archivio\n", 0, 0, true},
        {"troncato", buono.substr(0, buono.size() / 2), 2, 0, true},
        {"cifrato", zipDiProva({{"a.txt", segno}, {"b.txt", "x"}}, "parola"), 2, 2, false},
    };
    for (const Caso& c : casi) {
        const EsameArchivio e = esamina(c.byte);
        EXPECT_EQ(e.voci, c.voci) << c.come;
        EXPECT_EQ(e.cifrati, c.cifrati) << c.come;
        EXPECT_EQ(e.errore.has_value(), c.errore) << c.come << ": " << e.errore.value_or("");
        if (c.cifrati) {
            EXPECT_TRUE(e.trovati.empty()) << c.come;
        }
    }
}

TEST_F(ConMotore, ILimitiDiUnArchivio) {
    std::vector<VoceDiProva> tante;
    for (int i = 0; i < 6000; ++i) tante.push_back({"f" + std::to_string(i), "x"});
    tante.push_back({"ultimo", segno});
    const EsameArchivio molte = esamina(zipDiProva(tante));
    EXPECT_EQ(molte.voci, limitiAntivirus::massimoVociArchivio + 1);
    EXPECT_TRUE(molte.parziale);
    EXPECT_TRUE(molte.trovati.empty());

    struct Caso {
        const char* come;
        std::int64_t byte;
        bool senzaMisura;
        bool parziale;
    };
    const Caso casi[] = {
        {"dichiara 100 MiB", 100 * MiB, false, true},
        {"100 MiB senza misura", 100 * MiB, true, true},
        {"esattamente 64 MiB", 64 * MiB, false, true},
        {"64 MiB meno un byte", 64 * MiB - 1, false, false},
    };
    for (const Caso& c : casi) {
        const EsameArchivio e = esamina(zipDiZeri(1, c.byte, c.senzaMisura));
        EXPECT_EQ(e.voci, 1) << c.come;
        EXPECT_EQ(e.parziale, c.parziale) << c.come;
        EXPECT_FALSE(e.errore) << c.come;
    }
}

// A bomb: many entries of zeros without stated sizes; the walk stops at the
// archive's byte budget and never holds more than one entry.
TEST_F(ConMotore, LaBombaSiFermaAlTetto) {
    const EsameArchivio e = esamina(zipDiZeri(10, 60 * MiB, true));
    EXPECT_TRUE(e.parziale);
    EXPECT_EQ(e.voci, 10);   // the ninth entry reaches 512 MiB; the tenth header ends the walk
}

// A lone .gz, .bz2 or .xz is one stream, looked into as one entry; an ordinary
// compressed text (a changelog.gz) is read, not counted unreadable.
TEST_F(ConMotore, FlussiCompressiDaSoli) {
    for (const int filtro : {ARCHIVE_FILTER_GZIP, ARCHIVE_FILTER_BZIP2, ARCHIVE_FILTER_XZ}) {
        SCOPED_TRACE(filtro);
        const EsameArchivio e = esamina(prova::flussoDiProva("testo e poi " + segno, filtro));
        EXPECT_FALSE(e.errore);
        EXPECT_EQ(e.voci, 1);
        ASSERT_EQ(e.trovati.size(), 1u);
        EXPECT_EQ(e.trovati[0].dentro, "contenuto");
    }
    const EsameArchivio changelog = esamina(prova::flussoDiProva("pacchetto (1.0-1) unstable; urgency=low\n", ARCHIVE_FILTER_GZIP));
    EXPECT_FALSE(changelog.errore);
    EXPECT_TRUE(changelog.trovati.empty());
    // A zip inside a compressed stream is read as the archive it is.
    const EsameArchivio annidato = esamina(prova::flussoDiProva(zipDiProva({{"dentro.txt", segno}}), ARCHIVE_FILTER_GZIP));
    ASSERT_EQ(annidato.trovati.size(), 1u);
    EXPECT_EQ(annidato.trovati[0].dentro, "dentro.txt");
    // A file of no known kind stays unreadable: never read as it stands.
    EXPECT_TRUE(esamina("solo testo " + segno).errore);
}

// A .gz bomb (256 MiB of one byte in a quarter of a megabyte) is read only up to the entry limit.
TEST_F(ConMotore, LaBombaGzSiFermaAlLimiteDellaVoce) {
    const auto inizio = std::chrono::steady_clock::now();
    const EsameArchivio e = esamina(prova::flussoDiByteUguali(256 * MiB, ARCHIVE_FILTER_GZIP));
    EXPECT_TRUE(e.parziale);
    EXPECT_FALSE(e.errore);
    EXPECT_LT(std::chrono::steady_clock::now() - inizio, std::chrono::seconds(60));
}

TEST(ArchiviDaGuardare, PostiEtaEScrivania) {
    prova::LuoghiDiProva l;
    const auto impostaEta = [](const fs::path& p, int giorni) {
        fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::hours(24 * giorni));
    };
    scriviFile(l.casa() / "Downloads/nuovo.zip", "x");
    scriviFile(l.casa() / "Downloads/vecchio.ZIP", "x");
    impostaEta(l.casa() / "Downloads/vecchio.ZIP", 40);
    scriviFile(l.casa() / "Downloads/sotto/pacchetto.pkg", "x");
    scriviFile(l.casa() / "Downloads/nota.txt", "x");
    scriviFile(l.radice() / "tmp/t.tgz", "x");
    scriviFile(l.casa() / "Desktop/scrivania.7z", "x");
    scriviFile(l.casa() / "Desktop/sotto/nascosto.zip", "x");
    // Links: one to an archive elsewhere in the home is looked into by its
    // real path; one to an archive outside the places Velto reads is not.
    scriviFile(l.casa() / "altrove/pacco.zip", "x");
    scriviFile(l.radice() / "etc/fuori.zip", "x");
    fs::create_symlink(l.casa() / "altrove/pacco.zip", l.casa() / "Downloads/a-pacco.zip");
    fs::create_symlink(l.radice() / "etc/fuori.zip", l.casa() / "Downloads/a-fuori.zip");
    const std::string pacco = (l.casa() / "altrove/pacco.zip").string();

    auto ordinati = [](std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    const std::string d = (l.casa() / "Downloads").string();
    EXPECT_EQ(ordinati(archiviDaGuardare(ModoAntivirus::veloce, std::nullopt)),
              ordinati({d + "/nuovo.zip", d + "/vecchio.ZIP", d + "/sotto/pacchetto.pkg", pacco,
                        (l.radice() / "tmp/t.tgz").string(), (l.casa() / "Desktop/scrivania.7z").string()}));
    EXPECT_EQ(ordinati(archiviDaGuardare(ModoAntivirus::arrivi, std::nullopt)),
              ordinati({d + "/nuovo.zip", d + "/sotto/pacchetto.pkg", pacco, (l.radice() / "tmp/t.tgz").string(),
                        (l.casa() / "Desktop/scrivania.7z").string()}));
    EXPECT_EQ(archiviDaGuardare(ModoAntivirus::veloce, std::vector<std::string>{(l.casa() / "Desktop").string()})
                  .size(),
              2u);
}

TEST(ControllaArchivi, SenzaArchiviNessunaRiga) {
    prova::LuoghiDiProva l;
    std::vector<std::string> righe;
    const auto esito = controllaArchivi(ModoAntivirus::veloce, std::nullopt,
                                        [&](std::string_view r) { righe.emplace_back(r); });
    EXPECT_TRUE(esito.trovati.empty());
    EXPECT_FALSE(esito.riga);
    EXPECT_TRUE(righe.empty());
}

// Outside a scan child no sandbox can be had: the archives stay shut, and the
// row says their insides were not looked at.
TEST(ControllaArchivi, SenzaSabbieraGliArchiviNonSiApronoELoDice) {
    prova::LuoghiDiProva l;
    scriviFile(l.casa() / "Downloads/eicar.zip", zipDiProva({{"eicar.com", prova::eicar()}}));
    const auto esito = controllaArchivi(ModoAntivirus::veloce, std::nullopt, [](std::string_view) {});
    EXPECT_TRUE(esito.trovati.empty());
    ASSERT_TRUE(esito.riga);
    EXPECT_EQ(esito.riga->livello, ControlloMac::Livello::attenzione);
    EXPECT_EQ(esito.riga->valore, "non aperti");
}

// The whole check as the scan child runs it: Velto's own rules, the archives
// opened first, then read inside the sandbox. The child hands back what it
// found as a result line on a pipe opened before the sandbox closed.
TEST(ControllaArchivi, EicarNelloZipDentroLoZipNellaSabbiera) {
    prova::LuoghiDiProva l;
    const std::string interno = zipDiProva({{"leggimi.txt", "ciao"}, {"eicar.com", prova::eicar()}});
    scriviFile(l.casa() / "Downloads/esterno.zip", zipDiProva({{"interno.zip", interno}}));
    scriviFile(l.casa() / "Downloads/cifrato.zip", zipDiProva({{"segreto.txt", "x"}}, "parola"));
    scriviFile(l.casa() / "Desktop/finto.zip", "solo testo\n");
    std::vector<VoceDiProva> tante;
    for (int i = 0; i < 6000; ++i) tante.push_back({"f" + std::to_string(i), "x"});
    scriviFile(l.casa() / "Downloads/tante/molte.zip", zipDiProva(tante));
    int tubo[2];
    ASSERT_EQ(pipe2(tubo, O_CLOEXEC), 0);
    const int stato = prova::inFiglio([&] {
        impostaArgomentiProcesso({"Velto", "--scansione-antivirus", "veloce"});
        std::string righe;
        const auto c = controllaArchivi(ModoAntivirus::veloce, std::nullopt,
                                        [&](std::string_view r) { righe += std::string(r) + "\n"; });
        EsitoAntivirus e;
        e.trovati = c.trovati;
        if (c.riga) e.controlli.push_back(*c.riga);
        righe += ScansioneFiglia::rigaEsito(e) + "\n";
        const bool chiusa = open("/etc/hosts", O_RDONLY | O_CLOEXEC) < 0;
        return write(tubo[1], righe.data(), righe.size()) == static_cast<ssize_t>(righe.size()) && chiusa ? 0 : 1;
    });
    close(tubo[1]);
    std::string letto;
    char blocco[4096];
    for (ssize_t n; (n = read(tubo[0], blocco, sizeof blocco)) > 0;) letto.append(blocco, static_cast<size_t>(n));
    close(tubo[0]);
    ASSERT_EQ(stato, 0) << letto;

    const auto a_capo = letto.find('\n');
    EXPECT_EQ(letto.substr(0, a_capo), "P\t0\t0\tGuardo dentro 4 archivi");
    const auto letta = ScansioneFiglia::leggiRiga(letto.substr(a_capo + 1, letto.size() - a_capo - 2));
    ASSERT_TRUE(std::holds_alternative<EsitoAntivirus>(letta)) << letto;
    const auto& e = std::get<EsitoAntivirus>(letta);
    ASSERT_EQ(e.trovati.size(), 1u);
    EXPECT_EQ(e.trovati[0].percorso, (l.casa() / "Downloads/esterno.zip").string());
    EXPECT_EQ(e.trovati[0].byte, static_cast<std::int64_t>(fs::file_size(l.casa() / "Downloads/esterno.zip")));
    EXPECT_EQ(e.trovati[0].regole,
              (std::vector<RegolaTrovata>{
                  {"EICAR", "File di prova EICAR (innocuo) · dentro l'archivio: interno.zip › eicar.com"}}));
    ASSERT_EQ(e.controlli.size(), 1u);
    const ControlloMac& r = e.controlli[0];
    EXPECT_EQ(r.identita(), "Archivi|Dentro gli archivi scaricati");
    EXPECT_EQ(r.livello, ControlloMac::Livello::problema);
    EXPECT_EQ(r.valore, "1 con malware");
    EXPECT_EQ(r.dettagli, (std::vector<std::string>{"4 archivi, 5005 file guardati dentro, in memoria",
                                                     "Con file cifrati (non leggibili): cifrato.zip",
                                                     "1 guardato solo in parte (oltre i limiti: troppo grandi, troppi file o troppi archivi uno dentro l'altro)", "1 non leggibile"}));
}

}  // namespace
}  // namespace velto
