// The words of the antivirus page that show the arrival watchdog: its card's
// rows and the arrivals list.
#include "motore/Antivirus/NomiDeiLuoghi.h"
#include "motore/Sentinella/TestiPaginaSentinella.h"

#include <gtest/gtest.h>

#include "motore/Formato/Lingua.h"
#include "motore/Sentinella/TestiSentinella.h"
#include "supporto/Fixture.h"
#include "piattaforma/Testo.h"

namespace velto {
namespace {

class TestiPaginaSentinella : public ::testing::Test {
protected:
    void SetUp() override { impostaLingua(Lingua{"it_IT", "Europe/Rome"}); }
    void TearDown() override { impostaLingua(std::nullopt); }
};

TEST_F(TestiPaginaSentinella, LeRigheDellaScheda) {
    using A = Sentinella::Accesso;
    auto s = righeSentinella({true, true, 2, A::nonInstallata});
    EXPECT_EQ(s[0].valore, "controlla…");
    EXPECT_EQ(s[1].valore, "–");
    EXPECT_EQ(s[1].livello, LivelloRiga::attenzione);
    s = righeSentinella({false, false, 0, A::si});
    EXPECT_EQ(s[0].valore, "spenta");
    EXPECT_EQ(s[0].livello, LivelloRiga::attenzione);
    EXPECT_EQ(s[1].valore, "sì");
    EXPECT_EQ(s[2].livello, LivelloRiga::info);
}

EsitoArrivo arrivo(std::string percorso, int secondi, EsitoArrivo::Livello l = EsitoArrivo::Livello::pulito) {
    EsitoArrivo a;
    a.percorso = std::move(percorso);
    a.data = Orologio::Istante{} + std::chrono::seconds(secondi);
    a.livello = l;
    return a;
}

TEST_F(TestiPaginaSentinella, GliArriviDellaPagina) {
    using L = EsitoArrivo::Livello;
    std::vector<EsitoArrivo> arrivi;
    for (int i = 0; i < 7; ++i) arrivi.push_back(arrivo("/d/" + std::to_string(i), 100 + i));
    // Nobody to look at: the first four others.
    auto p = arriviDellaPagina(arrivi, {});
    EXPECT_EQ(p.altri.size(), 4u);
    // Two to look at among seven: three others, never the two again.
    arrivi[1].livello = arrivi[4].livello = L::pericoloso;
    p = arriviDellaPagina(arrivi, {arrivi[1], arrivi[4]});
    EXPECT_EQ(p.daGuardare.size(), 2u);
    ASSERT_EQ(p.altri.size(), 3u);
    EXPECT_EQ(p.altri[0].percorso, "/d/0");
    EXPECT_EQ(p.altri[1].percorso, "/d/2");
    // A duplicate of an arrival to look at (same path, same second) is that arrival.
    arrivi.insert(arrivi.begin(), arrivo("/d/1", 101));
    p = arriviDellaPagina(arrivi, {arrivi[0], arrivi[2]});
    EXPECT_EQ(p.daGuardare.size(), 1u);
    for (const auto& a : p.altri) EXPECT_NE(a.percorso, "/d/1");

    EsitoArrivo s = arrivo("/tmp/x.dmg", 1);
    EXPECT_EQ(lineaArrivo(s, "D"), "/tmp/x.dmg · D");
    s.sito = "esempio.it";
    EXPECT_EQ(lineaArrivo(s, "D"), "/tmp/x.dmg · scaricato da esempio.it · D");
    s.lasciato = true;
    EXPECT_EQ(statoArrivoBreve(s), "lasciato");
    s.inQuarantena = "id";
    EXPECT_EQ(statoArrivoBreve(s), "in quarantena");
    // As the quarantine's list says of an item that kept its permission to run.
    EXPECT_EQ(statoArrivoBreve(s, true), "in quarantena, può ancora partire");

    // "Lascia" marks only the first of two with the same identifier, and nothing when none has it.
    EXPECT_TRUE(lasciaArrivo(arrivi, arrivo("/d/1", 101).id()));
    EXPECT_EQ(arrivi[0].lasciato, true);
    EXPECT_FALSE(arrivi[2].lasciato.has_value());
    const auto prima = arrivi;
    EXPECT_FALSE(lasciaArrivo(arrivi, "/nessuno|1"));
    EXPECT_EQ(arrivi, prima);
}

// The move's outcome is read back from the history: an arrival whose record
// says it is in quarantine gets its line, with its file's name escaped, on a
// short row or pushed off the list by newer arrivals alike; no line before.
TEST_F(TestiPaginaSentinella, LArrivoMessoInQuarantenaHaLaSuaRiga) {
    using L = EsitoArrivo::Livello;
    auto eicar = arrivo("/d/eicar\ncom", 50, L::pericoloso);
    eicar.inQuarantena = "scheda-1";
    auto altro = arrivo("/d/altro", 200, L::sospetto);
    std::vector<EsitoArrivo> arrivi{altro, eicar};
    const std::string riga = nomeSenzaEquivoci("eicar\ncom") + " è in quarantena, lo stesso file che Velto ha controllato: si rimette a posto da Sicurezza › Quarantena.";
    EXPECT_EQ(arrivoMessoInQuarantena(arrivi, eicar.id()), riga) << "beside its short row";
    for (int i = 0; i < 3; ++i) arrivi.insert(arrivi.begin() + 1, arrivo("/d/nuovo" + std::to_string(i), 100 + i));
    EXPECT_EQ(arrivoMessoInQuarantena(arrivi, eicar.id()), riga) << "pushed off the short rows by newer arrivals";
    EXPECT_FALSE(arrivoMessoInQuarantena(arrivi, std::nullopt));
    EXPECT_FALSE(arrivoMessoInQuarantena(arrivi, altro.id())) << "another arrival, not moved";
    for (auto& a : arrivi) a.inQuarantena.reset();
    EXPECT_FALSE(arrivoMessoInQuarantena(arrivi, eicar.id())) << "the record does not say it moved: no such line";
}

// The headline counts what the list shows: never «tutti a posto» above a
// short row whose file is still there and that was not checked, is only to
// know about, or is a dangerous file the person let be; a row in quarantine,
// gone, clean or a suspicious one let be leaves it at «tutti a posto».
TEST_F(TestiPaginaSentinella, IlTitoloContaLeRigheCheMostra) {
    using L = EsitoArrivo::Livello;
    prova::CartellaTemporanea d;
    for (const char* n : {"eicar.com", "strano.sh", "tubo", "foto.jpg", "programma", "spostato.sh"})
        prova::scriviFile(d / n, "x");
    const auto riga = [&](const char* nome, L l, bool lasciato = false) {
        EsitoArrivo a = arrivo((d / nome).string(), 1, l);
        if (lasciato) a.lasciato = true;
        return a;
    };
    EsitoArrivo nonControllato = riga("tubo", L::info);
    nonControllato.titolo = titoloNonControllato("tubo");
    EsitoArrivo spostato = riga("spostato.sh", L::pericoloso);
    spostato.inQuarantena = "scheda";
    const EsitoArrivo lasciato = riga("eicar.com", L::pericoloso, true);
    const EsitoArrivo sparito = riga("cancellato.exe", L::pericoloso, true);   // no file of that name
    EsitoArrivo rilettoInQuarantena = riga("programma", L::info);
    rilettoInQuarantena.inQuarantena = "scheda";
    rilettoInQuarantena.giudicato = false;
    struct Caso {
        const char* cosa;
        ArriviDellaPagina p;
        const char* titolo;
    };
    const Caso casi[] = {
        {"an arrival to look at", {{riga("strano.sh", L::sospetto)}, {riga("foto.jpg", L::pulito)}}, "Arrivati e da guardare"},
        {"clean, moved, gone and a suspicious one let be",
         {{}, {riga("foto.jpg", L::pulito), spostato, sparito, riga("strano.sh", L::sospetto, true)}},
         "Ultimi arrivi, tutti a posto"},
        {"a dangerous one let be, twice on the list", {{}, {lasciato, lasciato, nonControllato}},
         "Ultimi arrivi: un file pericoloso che hai lasciato è ancora lì"},
        {"two dangerous ones let be", {{}, {lasciato, riga("programma", L::pericoloso, true)}},
         "Ultimi arrivi: 2 file pericolosi che hai lasciato sono ancora lì"},
        {"one not checked", {{}, {nonControllato, riga("foto.jpg", L::pulito)}}, "Ultimi arrivi: uno non controllato"},
        {"two not checked", {{}, {nonControllato, [&] {
                                      EsitoArrivo a = riga("foto.jpg", L::info);
                                      a.titolo = titoloNonControllato("foto.jpg");
                                      return a;
                                  }()}},
         "Ultimi arrivi: 2 non controllati"},
        {"one to know about", {{}, {riga("programma", L::info)}}, "Ultimi arrivi: una cosa da sapere"},
        {"two to know about", {{}, {riga("programma", L::info), riga("foto.jpg", L::info)}},
         "Ultimi arrivi: 2 cose da sapere"},
        {"a row read back saying «in quarantena» of a file still there", {{}, {rilettoInQuarantena}},
         "Ultimi arrivi: Velto li controlla di nuovo"},
    };
    for (const Caso& c : casi) EXPECT_EQ(titoloArrivi(c.p), c.titolo) << c.cosa;
    // What a row read back says of the person's choice waits for this run's verdict on the very file.
    EXPECT_EQ(statoArrivoBreve(rilettoInQuarantena), nomeDelLuogo(rilettoInQuarantena.percorso));
    EsitoArrivo rilettoLasciato = lasciato;
    rilettoLasciato.giudicato = false;
    EXPECT_EQ(statoArrivoBreve(rilettoLasciato), nomeDelLuogo(rilettoLasciato.percorso));
    // Gone from where it arrived, the row says so rather than its place.
    EXPECT_EQ(statoArrivoBreve(sparito, false, true), "non c'è più");
}

TEST_F(TestiPaginaSentinella, LeRigheBreviNominanoIlLoroFile) {
    EsitoArrivo a = arrivo("/home/u/Scaricati/eicar.com", 1);
    a.titolo = "File di prova EICAR (innocuo)";
    EXPECT_EQ(titoloArrivoBreve(a), "eicar.com · File di prova EICAR (innocuo)");
    a.percorso = "/home/u/Scaricati/brutto\xff\u202Egpj.exe";
    EXPECT_EQ(titoloArrivoBreve(a), "brutto\\xFF\\u{202E}gpj.exe · File di prova EICAR (innocuo)");
    a.titolo = "Non controllato: " + nomeSenzaEquivoci("brutto\xff\u202Egpj.exe");
    EXPECT_EQ(titoloArrivoBreve(a), a.titolo) << "a title that names the file already";
}

}  // namespace
}  // namespace velto
