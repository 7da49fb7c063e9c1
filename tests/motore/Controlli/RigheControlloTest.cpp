/*
 * Checks the text, value and level of the rows that sum up the space analysis, the system
 * protections and the antivirus scan. Readings are built by hand and passed to free functions that
 * return rows, so no engine or clock is involved. The space and antivirus cases look rows up by
 * position, which makes row order part of what is checked. The language set for the thousands
 * cases is shared state, and it is reset inside the same test before the later texts are compared.
 */
#include "motore/Controlli/RigheControllo.h"

#include <gtest/gtest.h>

#include "motore/Formato/Lingua.h"

#include <cmath>

#include "supporto/Fixture.h"

namespace velto {
namespace {

using Livello = RigaRisultato::Livello;

// Builds a space item from the fields the row totals depend on. Both byte and contato get the same
// figure, so these cases cannot tell which of the two a row adds up.
VoceSpazio voce(std::string id, std::int64_t byte, bool consigliato, int grado = 1,
                std::optional<std::string> app = std::nullopt, bool esclusa = false) {
    VoceSpazio v;
    v.id = std::move(id);
    v.percorsi = {"/casa/" + v.id};
    v.byte = byte;
    v.contato = byte;
    v.consigliato = consigliato;
    v.grado = grado;
    v.app = std::move(app);
    v.esclusa = esclusa;
    return v;
}

TEST(RigheSpazio, DaTogliereEDaScegliereContanoLeVociGiuste) {
    AnalisiSpazio a;
    a.accessoCompleto = true;
    // Item b is recommended but has grade 3, d names an app, and e is excluded.
    a.voci = {voce("a", 2000, true), voce("b", 5000, true, 3), voce("c", 3000, false),
              voce("d", 7000, false, 1, "Claude Desktop"), voce("e", 9000, false, 1, std::nullopt, true)};
    // Only a (2000) reaches the first row and only c (3000) the second. Adding b would give 7 KB
    // in the first row, and adding d would give 10 KB in the second.
    const auto r = righeRisultatoSpazio(a);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].valore, "2 KB");
    EXPECT_EQ(r[0].livello, Livello::attenzione);
    EXPECT_EQ(r[1].valore, "3 KB");
    // Empty totals are worded "niente" rather than shown as a zero size, and the first row turns
    // from warning to good.
    a.voci = {};
    const auto vuota = righeRisultatoSpazio(a);
    EXPECT_EQ(vuota[0].valore, "niente");
    EXPECT_EQ(vuota[0].livello, Livello::bene);
    EXPECT_EQ(vuota[1].valore, "niente");
}

// The third row takes the first case that applies: missing access, then an app of at least 10 GiB,
// then at least 1 GiB the system can free, then the analysis time. The fourth row appears from 100
// MiB of languages inside the apps.
TEST(RigheSpazio, LaTerzaEQuartaRigaSeguonoLeSoglie) {
    struct Caso {
        bool accesso;
        std::int64_t appByte, macOS, dentro;
        double durata;
        std::string terza, valoreTerza;
        bool quarta;
    };
    const std::int64_t gib = 1073741824, mib = 1048576;
    // Thresholds are binary while the text is decimal: 10 GiB is 10,737,418,240 bytes, shown as
    // 10,74 GB. One byte less falls through to the next case. A duration of 2.5 rounds up to 3
    // seconds, and NaN must come out as 0 instead of reaching an integer conversion.
    const std::vector<Caso> casi{
        {true, 10 * gib, 0, 0, 1, "Foto tiene", "10,74 GB", false},
        {true, 10 * gib - 1, gib, 100 * mib, 1, "Il sistema libera da solo", "1,07 GB", true},
        {true, 0, gib - 1, 100 * mib - 1, 2.5, "Analisi", "3 secondi", false},
        {true, 0, 0, 0, std::nan(""), "Analisi", "0 secondi", false},
        {true, 0, 0, 0, 1.2, "Analisi", "1 secondo", false},
        {false, 20 * gib, 0, 0, 1, "Non vedo senza accesso", "Zero KB", false},
    };
    for (const Caso& c : casi) {
        AnalisiSpazio a;
        a.accessoCompleto = c.accesso;
        a.datiApp = {DatoApp{"Foto", c.appByte, "", "", std::nullopt}};
        a.eliminabileDaMacOS = c.macOS;
        a.lingueNelleApp = c.dentro;
        a.durata = c.durata;
        // More is seen than used, so the row for missing access has to show "Zero KB" and not a
        // negative size.
        a.usato = 10;
        a.visto = 20;
        const auto r = righeRisultatoSpazio(a);
        // A fatal check, because the next lines index the third row.
        ASSERT_EQ(r.size(), c.quarta ? 4u : 3u) << c.terza;
        EXPECT_EQ(r[2].testo, c.terza);
        EXPECT_EQ(r[2].valore, c.valoreTerza);
    }
}

TEST(RigheSicurezza, ProtezioniSpenteOAccese) {
    // The stand-in is named for what it is, also when nothing answered.
    EXPECT_EQ(rigaProtezioneSistema({}).testo, "Protezione di sistema (AppArmor o SELinux)");
    EXPECT_EQ(rigaProtezioneSistema({}).valore, "spenta");
    EXPECT_EQ(rigaProtezioneSistema({}).livello, Livello::attenzione);
    EXPECT_EQ(rigaProtezioneSistema({true, "AppArmor"}).testo, "Protezione di sistema (AppArmor)");
    EXPECT_EQ(rigaProtezioneSistema({true, "AppArmor"}).valore, "attiva");
    EXPECT_EQ(rigaCifraturaDisco({false, ""}).valore, "spenta");
    EXPECT_EQ(rigaFirewall({true, "ufw"}).testo, "Firewall (ufw)");
    EXPECT_EQ(rigaFirewall({true, "ufw"}).valore, "attivo");
    EXPECT_EQ(rigaFirewall({true, "ufw"}).livello, Livello::bene);
    // Nothing readable told: grey, never "spento", with what could not be read.
    const RigaRisultato nonLetto = rigaFirewall({false, "nftables", false});
    EXPECT_EQ(nonLetto.testo, "Firewall (nftables)");
    EXPECT_EQ(nonLetto.valore, "non leggibile");
    EXPECT_EQ(nonLetto.livello, Livello::info);
    EXPECT_EQ(rigaCifraturaDisco({false, "", false}).valore, "non leggibile");
    EXPECT_EQ(rigaProtezioneSistema({false, "", false}).livello, Livello::info);
}

TEST(RigheSicurezza, LeRegoleDopoLaScansione) {
    const RigaRisultato lette = rigaRegoleMalware({std::nullopt, 13, std::nullopt});
    // Applies one scan result to the same starting row each time, so the cases differ only in what
    // the scan reported.
    const auto dopo = [&](std::optional<EsitoScansioneControllo> e) { return rigaRegoleDopoLaScansione(lette, e); };
    EXPECT_EQ(dopo(std::nullopt).valore, "non caricate");
    EXPECT_EQ(dopo(std::nullopt).livello, Livello::attenzione);
    // This result carries no rule count, so the row read before the scan has to come back
    // unchanged.
    EsitoScansioneControllo e{10, 0, false, {}};
    EXPECT_EQ(dopo(e), lette);
    e.regole = 9;
    EXPECT_EQ(dopo(e).valore, "9 regole installate");
    EXPECT_EQ(dopo(e).livello, Livello::bene);
    // The scan's own figures, each source apart.
    e.regole = 16;
    // Downloaded rules are part of the total: 16 in all less 3 downloaded leaves 13 installed.
    e.regoleScaricate = 3;
    EXPECT_EQ(dopo(e).valore, "13 regole installate e 3 scaricate");
    // The flag outweighs the counts: the row becomes a warning although 16 rules were loaded.
    e.senzaTutteLeRegole = true;
    EXPECT_EQ(dopo(e).livello, Livello::attenzione);
    // Another row is left as it is.
    const RigaRisultato firewall = rigaFirewall({true, "ufw"});
    EXPECT_EQ(rigaRegoleDopoLaScansione(firewall, std::nullopt), firewall);
}

TEST(RigheSicurezza, RigheDellAntivirus) {
    using L = ControlloMacEsito::Livello;
    // A count in thousands never strays far from the count: whole below ten
    // thousand, then the nearest thousand.
    impostaLingua(Lingua{"it_IT", "Europe/Rome"});
    // Exact halves round up, so 12,500 becomes 13 thousand. 999,499 is the largest count that
    // still rounds to 999 thousand.
    const std::vector<std::pair<int, std::string>> file{
        {999, "999 file"},         {1000, "1.000 file"},      {1999, "1.999 file"},     {2999, "2.999 file"},
        {9999, "9.999 file"},      {10'000, "10 mila file"},  {12'345, "12 mila file"}, {12'500, "13 mila file"},
        {999'499, "999 mila file"}};
    for (const auto& [n, testo] : file) EXPECT_EQ(testoFile(n), testo) << n;
    // The language outlives this call, so it is put back before texts written without a set locale
    // are compared.
    impostaLingua(std::nullopt);
    const auto nessuna = righeAntivirus(std::nullopt, 0, 0);
    ASSERT_EQ(nessuna.size(), 1u);
    EXPECT_EQ(nessuna[0].valore, "non è partito");
    // The second argument is the number of files moved to quarantine, and when it is not zero it
    // takes over the first row's value.
    EXPECT_EQ(righeAntivirus(EsitoScansioneControllo{10, 0, false, {}}, 2, 0)[0].valore, "2 in quarantena");
    // Nothing found in files not all read whole is not "nessuno", and not good.
    const auto nonLetti = righeAntivirus(EsitoScansioneControllo{10, 0, false, {}, false, 3}, 0, 0);
    EXPECT_EQ(nonLetti[0].valore, "non tutti letti");
    EXPECT_EQ(nonLetti[0].livello, Livello::attenzione);
    // The third field marks a stopped scan: the title changes too, and no findings in the part
    // that was read does not count as good.
    const auto ferma = righeAntivirus(EsitoScansioneControllo{10, 0, true, {}}, 0, 0);
    EXPECT_EQ(ferma[0].testo, "Fermato · 10 file");
    EXPECT_EQ(ferma[0].valore, "a metà");
    EXPECT_EQ(ferma[0].livello, Livello::attenzione);
    // Nothing found with fewer rules than Velto's own is not green.
    const auto senzaRegole = righeAntivirus(EsitoScansioneControllo{10, 0, false, {}, true}, 0, 0);
    EXPECT_EQ(senzaRegole[0].valore, "senza tutte le regole");
    EXPECT_EQ(senzaRegole[0].livello, Livello::attenzione);
    EXPECT_EQ(righeAntivirus(EsitoScansioneControllo{10, 0, false, {}}, 0, 0)[0].livello, Livello::bene);
    // One finding per treatment: the problem shows only in the count of 3, the startup service to
    // watch gets its own row, the network fingerprint gets none, and the unchecked item closes the
    // list. The last argument, 1, adds the sentinel's row.
    const auto piena = righeAntivirus(
        EsitoScansioneControllo{5, 3, false,
                                {{GruppoControllo::serviziAllAvvio, "Servizio strano", L::problema, "1"},
                                 {GruppoControllo::serviziAllAvvio, "Servizio nuovo", L::attenzione, "2"},
                                 {GruppoControllo::impronteInRete, "Impronta", L::attenzione, "3"},
                                 {GruppoControllo::nonControllato, "Estensioni", L::info, "4"}}},
        0, 1);
    std::vector<std::string> testi;
    // Joining title and value lets a single comparison cover the rows, their order and the absence
    // of extra ones.
    for (const auto& r : piena) testi.push_back(r.testo + "=" + r.valore);
    EXPECT_EQ(testi, (std::vector<std::string>{"Virus e malware · 5 file=3 da togliere", "La sentinella ha trovato=1 cosa",
                                               "Servizio nuovo=2", "Estensioni=4"}));
    EXPECT_EQ(piena.back().livello, Livello::info);
}

}  // namespace
}  // namespace velto
