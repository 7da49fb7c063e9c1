// Fingerprints asked of the malware-hash registry over DNS: the answers read,
// the candidates chosen, the switch that keeps everything off the network,
// and a registry that never answers.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "motore/Antivirus/Impronte.h"
#include "motore/Antivirus/ImpronteInRete.h"
#include "piattaforma/Impostazioni.h"
#include "supporto/DnsDiProva.h"
#include "supporto/Fixture.h"

namespace velto::prova {
namespace {

namespace fs = std::filesystem;
using Livello = ControlloMac::Livello;
const std::string zona = zonaRegistroImpronte;

std::string nomeDi(const std::string& contenuto) {
    const std::string h = sha256Esadecimale(contenuto);
    return h.substr(0, 32) + "." + h.substr(32) + "." + zona;
}

EsitoImpronte controlla(const std::vector<std::string>& file = {}, const std::set<std::string>& giaTrovati = {},
                        std::size_t massimo = massimoCandidatiImpronte) {
    ScansioneAntivirus scansione(ModoAntivirus::veloce, true);
    return controlloImpronteInRete(file, giaTrovati, {}, {}, massimo, scansione);
}

TEST(ImpronteInRete, RisposteDelRegistro) {
    DnsDiProva dns({{nomeDi("noto"), "1700000000 53"}, {nomeDi("strano"), "ieri"}}, zona);
    ASSERT_TRUE(dns.pronto());
    EXPECT_EQ(reputazioneHash(sha256Esadecimale("noto")), 53);
    EXPECT_EQ(reputazioneHash(sha256Esadecimale("ignoto")), -1);
    EXPECT_EQ(reputazioneHash(sha256Esadecimale("strano")), std::nullopt);
}

TEST(ImpronteInRete, ImprontaMalformataNonParte) {
    DnsMuto muto;
    const std::string h = sha256Esadecimale("x");
    EXPECT_EQ(reputazioneHash(h.substr(1)), std::nullopt);
    EXPECT_EQ(reputazioneHash(h + "0"), std::nullopt);
    EXPECT_EQ(muto.domande(), 0);
}

TEST(ImpronteInRete, CandidatiERisultati) {
    LuoghiDiProva luoghi;
    const fs::path scaricati = luoghi.casa() / "Downloads";
    scriviFile(scaricati / "noto.dmg", "noto");
    scriviFile(scaricati / "quasi.PKG", "quasi");
    scriviFile(scaricati / "nuovo.deb", "nuovo");
    scriviFile(scaricati / "trovato.sh", "#!/bin/sh\ntrovato");
    scriviFile(scaricati / "lettera.txt", "lettera");
    ::mkfifo((scaricati / "tubo.dmg").c_str(), 0600);   // never opened: it would block the check
    fs::create_symlink(scaricati / "noto.dmg", scaricati / "collegato.dmg");
    const std::string tmp = luoghi.luoghi().diSistema("/private/tmp").string();
    scriviFile(tmp + "/testo", "solo testo");
    DnsDiProva dns({{nomeDi("noto"), "1700000000 53"}, {nomeDi("quasi"), "1700000000 9"},
                    {nomeDi("#!/bin/sh\ntrovato"), "1700000000 99"}},
                   zona);
    ASSERT_TRUE(dns.pronto());
    const std::string trovato = (scaricati / "trovato.sh").string();
    const auto esito = controlla({trovato, tmp + "/testo", (scaricati / "lettera.txt").string()}, {trovato});
    ASSERT_EQ(esito.trovati.size(), 1u);
    EXPECT_EQ(esito.trovati[0].percorso, (scaricati / "noto.dmg").string());
    EXPECT_EQ(esito.trovati[0].regole,
              (std::vector<RegolaTrovata>{{"Team Cymru", "malware conosciuto: lo riconosce il 53% degli antivirus"}}));
    EXPECT_EQ(esito.trovati[0].byte, 4);
    ASSERT_TRUE(esito.riga);
    EXPECT_EQ(esito.riga->livello, Livello::problema);
    EXPECT_EQ(esito.riga->valore, "1 conosciuto");
    EXPECT_EQ(esito.riga->dettagli, std::vector<std::string>{(scaricati / "noto.dmg").string()});
}

TEST(ImpronteInRete, AlPiuIPiuRecenti) {
    LuoghiDiProva luoghi;
    for (int i = 0; i < 160; ++i) scriviFile(luoghi.casa() / ("Downloads/f" + std::to_string(i) + ".dmg"), std::to_string(i));
    DnsDiProva dns({}, zona);
    ASSERT_TRUE(dns.pronto());
    const auto esito = controlla({}, {}, 150);
    ASSERT_TRUE(esito.riga);
    EXPECT_EQ(esito.riga->livello, Livello::ok);
    EXPECT_EQ(esito.riga->valore, "150, nessuno conosciuto");
}

TEST(ImpronteInRete, SenzaReteOSpento) {
    LuoghiDiProva luoghi;
    EXPECT_FALSE(controlla().riga);   // no candidate: no row
    scriviFile(luoghi.casa() / "Downloads/a.dmg", "a");
    scriviFile(luoghi.casa() / "Downloads/b.dmg", "b");
    {
        DnsMuto muto;
        const auto esito = controlla();
        ASSERT_TRUE(esito.riga);
        EXPECT_EQ(esito.riga->valore, "senza rete");
        EXPECT_EQ(esito.riga->spiegazione, "Team Cymru non risponde: niente internet, oppure il DNS è bloccato.");
        EXPECT_EQ(muto.domande(), 1);   // the others are not asked
    }
    Impostazioni::condivise().scrivi("sentinella.rete", {false});
    DnsMuto muto;
    const auto esito = controlla();
    ASSERT_TRUE(esito.riga);
    EXPECT_EQ(esito.riga->valore, "spento");
    EXPECT_EQ(muto.domande(), 0);
}

// A server that never answers costs one wait: the next question (another
// process's too) does not wait for it again. The server counts what it was
// asked, so the proof does not hang on how fast a loaded machine runs; the
// first wait is only held to end at all.
TEST(ImpronteInRete, UnServerMutoSiRicorda) {
    LuoghiDiProva luoghi;
    DnsMuto muto;
    const auto inizio = std::chrono::steady_clock::now();
    EXPECT_EQ(chiediAlRegistro(sha256Esadecimale("a")).esito, RispostaRegistro::Esito::senzaRisposta);
    EXPECT_LT(std::chrono::steady_clock::now() - inizio, attesaRegistroMillisecondi + std::chrono::seconds(30));
    EXPECT_EQ(chiediAlRegistro(sha256Esadecimale("b")).esito, RispostaRegistro::Esito::senzaRisposta);
    EXPECT_EQ(muto.domande(), 1);
    EXPECT_TRUE(fs::exists(luoghi.luoghi().cacheApp() / "dns-muto"));
}

// A server that denies every name, even the registry's own zone, proves
// nothing by denying a fingerprint: "non verificabile", never a clean answer.
TEST(ImpronteInRete, UnServerCheNegaTuttoNonVerificabile) {
    LuoghiDiProva luoghi;
    {
        DnsDiProva onesto({}, zona);
        ASSERT_TRUE(onesto.pronto());
        EXPECT_EQ(chiediAlRegistro(sha256Esadecimale("ignoto")).esito, RispostaRegistro::Esito::sconosciuta);
    }
    scriviFile(luoghi.casa() / "Downloads/a.dmg", "a");
    DnsDiProva bugiardo({}, zona, true);
    ASSERT_TRUE(bugiardo.pronto());
    EXPECT_EQ(chiediAlRegistro(sha256Esadecimale("ignoto")).esito, RispostaRegistro::Esito::nonVerificabile);
    EXPECT_EQ(reputazioneHash(sha256Esadecimale("ignoto")), std::nullopt);
    const auto esito = controlla();
    ASSERT_TRUE(esito.riga);
    EXPECT_EQ(esito.riga->valore, "non verificabile");
    EXPECT_EQ(esito.riga->livello, Livello::info);
}

TEST(ImpronteInRete, ImprontaDelFile) {
    CartellaTemporanea t;
    scriviFile(t / "f", "abc");
    EXPECT_EQ(sha256DelFile((t / "f").string()), sha256Esadecimale("abc"));
    EXPECT_EQ(sha256DelFile((t / "manca").string()), std::nullopt);
    scriviFile(t / "grande", "");
    fs::resize_file(t / "grande", 2'000'000'001);   // sparse: its zeros are read, then abandoned past the limit
    EXPECT_EQ(improntaDelFile((t / "grande").string(), TipoImpronta::sha256, 1'000'000), std::nullopt);
}

}  // namespace
}  // namespace velto::prova
