// The watchdog's queue: batches, the child's limit and its failures, the merge
// into the history, and the entries of a mounted volume.
#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include "motore/Sentinella/FlussoArrivi.h"
#include "motore/Sentinella/LimitiSentinella.h"
#include "motore/Sentinella/LottiArrivi.h"
#include "motore/Sentinella/TestiSentinella.h"
#include "supporto/FiglioArriviDiProva.h"
#include "supporto/Fixture.h"
#include "supporto/ProcessiDiProva.h"

namespace velto::prova {
namespace {

namespace fs = std::filesystem;
using namespace LottiArrivi;
using LimitiSentinella::massimoArrivi;
using LimitiSentinella::massimoArriviDaGuardare;
using namespace std::chrono_literals;
using Livello = EsitoArrivo::Livello;

EsitoArrivo verdetto(const std::string& percorso, Livello livello, std::int64_t byte, Orologio::Istante data) {
    EsitoArrivo e;
    e.percorso = percorso;
    e.livello = livello;
    e.byte = byte;
    e.data = data;
    e.titolo = "Copione scaricato: " + percorso;
    return e;
}

TEST(LottiArrivi, LimiteCresceConIlLottoFinoASessanta) {
    for (const auto& [n, secondi] : std::vector<std::pair<std::size_t, int>>{{1, 10}, {2, 12}, {3, 14}, {25, 58}, {26, 60}, {40, 60}}) {
        EXPECT_EQ(LimitiSentinella::limiteSecondiDelLotto(n), secondi) << n;
    }
}

TEST(LottiArrivi, QuarantunoPercorsiFannoDueLotti) {
    std::vector<std::string> inFila;
    std::vector<std::string> arrivati;
    for (int i = 0; i < 41; ++i) arrivati.push_back("/d/" + std::to_string(i));
    accogli(inFila, arrivati);
    accogli(inFila, {"/d/0", "/d/5"});   // already waiting
    ASSERT_EQ(inFila.size(), 41u);
    const auto primo = prendiLotto(inFila);
    EXPECT_EQ(primo.size(), 40u);
    EXPECT_EQ(primo.front(), "/d/0");
    EXPECT_EQ(prendiLotto(inFila), std::vector<std::string>{"/d/40"});
    EXPECT_TRUE(prendiLotto(inFila).empty());
}

TEST(LottiArrivi, UnioneTieneUnVerdettoPerPercorsoEIPiuNuovi) {
    const auto t0 = Orologio::Istante{} + std::chrono::hours(500000);
    std::vector<EsitoArrivo> arrivi{verdetto("/a", Livello::sospetto, 10, t0)};
    // Same file, same level, within ten minutes: kept as it was, nothing notified.
    auto u = riceviEsiti(arrivi, {verdetto("/a", Livello::sospetto, 10, t0 + 5min)});
    ASSERT_EQ(arrivi.size(), 1u);
    EXPECT_EQ(arrivi[0].data, t0);
    EXPECT_TRUE(u.daNotificare.empty());
    EXPECT_TRUE(u.salvare);
    // Another size, or after ten minutes: replaced at the front.
    for (const auto& nuovo : {verdetto("/a", Livello::sospetto, 11, t0 + 1min), verdetto("/a", Livello::sospetto, 11, t0 + 12min)}) {
        riceviEsiti(arrivi, {verdetto("/b", Livello::pulito, 1, t0), nuovo});
        ASSERT_EQ(arrivi.size(), 2u);
        EXPECT_EQ(arrivi[0], nuovo);
    }
    u = riceviEsiti(arrivi, {verdetto("/c", Livello::pericoloso, 1, t0), verdetto("/d", Livello::info, 1, t0)});
    ASSERT_EQ(u.daNotificare.size(), 1u);
    EXPECT_EQ(u.daNotificare[0].percorso, "/c");
    // Too large for the rules, it is told though only to know about: nothing else would say it was not read.
    EsitoArrivo grande = verdetto("/film.mkv", Livello::info, 250'000'000, t0);
    grande.spiegazione = std::string(notaTroppoGrandePerLeRegole).substr(1);
    u = riceviEsiti(arrivi, {grande});
    ASSERT_EQ(u.daNotificare.size(), 1u);
    EXPECT_EQ(u.daNotificare[0].percorso, "/film.mkv");
    EXPECT_FALSE(riceviEsiti(arrivi, {}).salvare);
}

// The verdicts the rules did not weigh in time are the ones judged again once the rules are ready.
TEST(LottiArrivi, SiRifannoSoloQuelliSenzaRegoleInTempo) {
    EsitoArrivo tardi, pesato, altro;
    tardi.percorso = "/d/tardi.sh";
    tardi.spiegazione = std::string("Un copione.") + notaRegoleNonCaricateInTempo;
    pesato.percorso = "/d/pesato.sh";
    pesato.spiegazione = notaNessunaRegola;
    altro.percorso = "/d/solo.txt";
    altro.spiegazione = std::string(notaRegoleNonCaricateInTempo).substr(1);
    EXPECT_EQ(senzaRegoleInTempo({tardi, pesato, altro}), (std::vector<std::string>{"/d/tardi.sh", "/d/solo.txt"}));
    EXPECT_TRUE(senzaRegoleInTempo({pesato}).empty());
}

TEST(LottiArrivi, IlSessantunesimoPercorsoFaUscireIlPiuVecchio) {
    const auto t0 = Orologio::Istante{} + std::chrono::hours(500000);
    std::vector<EsitoArrivo> arrivi;
    for (int i = 0; i < 61; ++i) riceviEsiti(arrivi, {verdetto("/p" + std::to_string(i), Livello::pulito, 1, t0)});
    ASSERT_EQ(arrivi.size(), 60u);
    EXPECT_EQ(arrivi.front().percorso, "/p60");
    EXPECT_EQ(arrivi.back().percorso, "/p1");
}

// A flood of 100 arrivals, 40 of them dangerous: the newest 60 stay whatever
// they say, so the newest clean arrival is still seen; older than those, every
// dangerous one stays until the person handles it, and one let be whose file
// is gone leaves like the clean. Past the safety bound the oldest go, counted.
TEST(LottiArrivi, UnaPienaNonFaUscireNienteDaGuardare) {
    const auto t0 = Orologio::Istante{} + std::chrono::hours(500000);
    std::vector<EsitoArrivo> arrivi;
    for (int i = 0; i < 100; ++i) {
        const Livello l = i % 5 < 2 ? Livello::pericoloso : i % 5 == 2 ? Livello::info : Livello::pulito;
        const auto u = riceviEsiti(arrivi, {verdetto("/p" + std::to_string(i), l, 1, t0)});
        EXPECT_EQ(u.toltiDaGuardare, 0u);
    }
    const auto quanti = [&](Livello l) {
        return std::count_if(arrivi.begin(), arrivi.end(), [&](const EsitoArrivo& a) { return a.livello == l; });
    };
    EXPECT_EQ(quanti(Livello::pericoloso), 40);
    EXPECT_EQ(arrivi.front().percorso, "/p99");
    EXPECT_EQ(arrivi[massimoArrivi - 1].percorso, "/p40");
    ASSERT_EQ(arrivi.size(), massimoArrivi + 16);
    for (std::size_t i = massimoArrivi; i < arrivi.size(); ++i) EXPECT_EQ(arrivi[i].livello, Livello::pericoloso);

    // Let be, a dangerous arrival whose file is gone since is like any other.
    for (auto& a : arrivi)
        if (a.livello == Livello::pericoloso) a.lasciato = true;
    riceviEsiti(arrivi, {verdetto("/nuovo", Livello::pulito, 1, t0)});
    EXPECT_EQ(arrivi.size(), massimoArrivi);
    EXPECT_EQ(arrivi.front().percorso, "/nuovo");
    EXPECT_EQ(arrivi.back().percorso, "/p41");

    std::vector<EsitoArrivo> piena;
    std::size_t tolti = 0;
    for (std::size_t i = 0; i < massimoArriviDaGuardare + 5; ++i)
        tolti += riceviEsiti(piena, {verdetto("/q" + std::to_string(i), Livello::sospetto, 1, t0)}).toltiDaGuardare;
    EXPECT_EQ(piena.size(), massimoArriviDaGuardare);
    EXPECT_EQ(tolti, 5u);
    EXPECT_EQ(piena.back().percorso, "/q5");
}

// Past the safety bound a dangerous verdict never goes to make room for a
// lesser one: a thousand shut folders (suspicious) arriving after ten
// dangerous files push out the oldest suspicious ones, and the ten stay.
TEST(LottiArrivi, UnPericolosoNonEsceMaiPerFarePostoAUnSospetto) {
    const auto t0 = Orologio::Istante{} + std::chrono::hours(500000);
    std::vector<EsitoArrivo> arrivi;
    for (int i = 0; i < 10; ++i) riceviEsiti(arrivi, {verdetto("/pericoloso" + std::to_string(i), Livello::pericoloso, 1, t0)});
    std::size_t tolti = 0;
    for (std::size_t i = 0; i < massimoArriviDaGuardare + 20; ++i)
        tolti += riceviEsiti(arrivi, {verdetto("/chiusa" + std::to_string(i), Livello::sospetto, 1, t0)}).toltiDaGuardare;
    EXPECT_EQ(arrivi.size(), massimoArriviDaGuardare);
    EXPECT_EQ(tolti, 30u);
    EXPECT_EQ(std::count_if(arrivi.begin(), arrivi.end(), [](const EsitoArrivo& a) { return a.livello == Livello::pericoloso; }),
              10);
    EXPECT_EQ(arrivi.front().percorso, "/chiusa" + std::to_string(massimoArriviDaGuardare + 19));
    // Only dangerous ones past the bound: the oldest of them go.
    std::vector<EsitoArrivo> tutti;
    for (std::size_t i = 0; i < massimoArriviDaGuardare + 1; ++i)
        riceviEsiti(tutti, {verdetto("/p" + std::to_string(i), Livello::pericoloso, 1, t0)});
    EXPECT_EQ(tutti.size(), massimoArriviDaGuardare);
    EXPECT_EQ(tutti.back().percorso, "/p1");
}

// Past the safety bound the EICAR test file, harmless, goes before a real
// malware: one malware among a thousand EICAR copies, before and after it, stays.
TEST(LottiArrivi, OltreIlLimiteIFileDiProvaEsconoPrimaDelMalware) {
    const auto t0 = Orologio::Istante{} + std::chrono::hours(500000);
    std::vector<EsitoArrivo> arrivi;
    const auto copia = [&](const std::string& nome) {
        EsitoArrivo e = verdetto(nome, Livello::pericoloso, 68, t0);
        e.titolo = titoloFileDiProvaEicar;
        e.regole = {"EICAR (File di prova EICAR)"};
        return e;
    };
    std::size_t tolti = 0;
    for (int i = 0; i < 3; ++i) riceviEsiti(arrivi, {copia("/prima" + std::to_string(i) + ".com")});
    EsitoArrivo malware = verdetto("/minatore", Livello::pericoloso, 1, t0);
    malware.regole = {"Linux_Trojan_Miner (Programma che mina criptovalute di nascosto)"};
    riceviEsiti(arrivi, {malware});
    for (std::size_t i = 0; i < massimoArriviDaGuardare + 5; ++i)
        tolti += riceviEsiti(arrivi, {copia("/eicar" + std::to_string(i) + ".com")}).toltiDaGuardare;
    EXPECT_EQ(arrivi.size(), massimoArriviDaGuardare);
    EXPECT_EQ(tolti, 9u);
    EXPECT_EQ(arrivi.back().percorso, "/minatore");
    EXPECT_EQ(arrivi.front().percorso, "/eicar" + std::to_string(massimoArriviDaGuardare + 4) + ".com");
    EXPECT_EQ(arrivi[arrivi.size() - 2].percorso, "/eicar6.com") << "the oldest copies went";
}

// A record read back from the history shows only its path and arrival until
// its file is judged again; that verdict keeps the arrival's date, and the
// person's «lascia» only for the very file let be: not for another file in
// its place, one rewritten in place since (its change time tells, whatever
// its size and modification time), nor one saved without a change time.
TEST(LottiArrivi, UnaRigaRilettaVieneGiudicataDiNuovo) {
    const auto t0 = Orologio::Istante{} + std::chrono::hours(500000);
    EsitoArrivo scritta = verdetto("/opt/tool", Livello::pericoloso, 1, t0);
    scritta.titolo = "tool · Trojan.Linux.Miner nel file scaricato";
    scritta.spiegazione = "Pericoloso. Velto l'ha riconosciuto: è un programma che ruba dati.";
    scritta.regole = {"Linux_Trojan_Miner (x)"};
    scritta.sito = "esempio.org";
    struct Caso {
        const char* come;
        std::string percorso;
        IdentitaArrivo salvata, adesso;
        bool lasciato;
    };
    const Caso casi[] = {
        {"lo stesso file", "/opt/tool", {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, true},
        {"un altro file al suo posto", "/d/altro", {1, 9, 3, 4, 5}, {1, 10, 3, 4, 5}, false},
        {"riscritto con dimensione e data di prima", "/d/riscritto", {1, 11, 3, 4, 5}, {1, 11, 3, 4, 6}, false},
        {"salvato senza l'ora del cambio", "/d/vecchio", {1, 12, 3, 4}, {1, 12, 3, 4, 7}, false},
    };
    std::vector<EsitoArrivo> arrivi;
    std::vector<EsitoArrivo> esiti;
    for (const Caso& c : casi) {
        EsitoArrivo e = c.percorso == scritta.percorso ? scritta : verdetto(c.percorso, Livello::pericoloso, 1, t0);
        e.lasciato = true;
        e.identita = c.salvata;
        arrivi.push_back(e);
        EsitoArrivo ora = verdetto(c.percorso, Livello::pericoloso, 1, t0 + 1h);
        ora.identita = c.adesso;
        esiti.push_back(ora);
    }
    daGiudicareDiNuovo(arrivi);
    EXPECT_FALSE(arrivi[0].giudicato);
    EXPECT_EQ(arrivi[0].livello, Livello::info);
    EXPECT_EQ(arrivi[0].titolo, "tool");
    EXPECT_EQ(arrivi[0].spiegazione, notaDaGiudicareDiNuovo);
    EXPECT_TRUE(arrivi[0].regole.empty());
    EXPECT_FALSE(arrivi[0].sito);
    EXPECT_EQ(arrivi[0].data, t0);

    const auto u = riceviEsiti(arrivi, esiti);
    ASSERT_EQ(arrivi.size(), std::size(casi));
    std::vector<std::string> avvisati;
    for (const auto& e : u.daNotificare) avvisati.push_back(e.percorso);
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.come);
        const auto a = std::find_if(arrivi.begin(), arrivi.end(), [&](const EsitoArrivo& x) { return x.percorso == c.percorso; });
        ASSERT_NE(a, arrivi.end());
        EXPECT_TRUE(a->giudicato);
        EXPECT_EQ(a->data, t0);
        EXPECT_EQ(a->livello, Livello::pericoloso);
        EXPECT_EQ(a->lasciato.value_or(false), c.lasciato);
        // Let be or not, a malware judged again this run is told once.
        EXPECT_EQ(std::count(avvisati.begin(), avvisati.end(), c.percorso), 1);
    }
}

// 100 saved rows (five old EICAR copies the person let be, 95 newer clean
// files) and one new arrival, judged again in the watchdog's batches of 40 in
// the order it queues them, first before the download's rules are ready and
// then again with them: nothing that waits to be judged leaves the history,
// the five keep their «lascia» and their arrival dates, and the bound keeps
// the newest arrivals, not the last judged.
TEST(LottiArrivi, CentoRigheSalvateTengonoLeSceltePiuNuoveEDate) {
    CartellaTemporanea d;
    const auto t0 = std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now()) - 300h;
    std::vector<EsitoArrivo> arrivi;   // newest first, as the history keeps them
    const auto pulito = [&](int i) { return (d / ("pulito-" + std::to_string(i) + ".txt")).string(); };
    const auto provaEicar = [&](int i) { return (d / ("eicar-" + std::to_string(i) + ".com")).string(); };
    for (int i = 94; i >= 0; --i) {
        scriviFile(pulito(i), "testo " + std::to_string(i));
        arrivi.push_back(verdetto(pulito(i), Livello::pulito, 1, t0 + 10h + std::chrono::minutes(i)));
    }
    for (int i = 4; i >= 0; --i) {
        scriviFile(provaEicar(i), "copia di prova " + std::to_string(i));
        EsitoArrivo e = verdetto(provaEicar(i), Livello::pericoloso, 1, t0 + std::chrono::minutes(i));
        e.regole = {"EICAR (File di prova EICAR)"};
        e.titolo = titoloFileDiProvaEicar;
        e.lasciato = true;
        e.identita = identitaDi(provaEicar(i));
        arrivi.push_back(e);
    }
    const std::vector<EsitoArrivo> salvati = arrivi;
    daGiudicareDiNuovo(arrivi);
    const std::string nuovo = (d / "nuovo.pdf").string();
    scriviFile(nuovo, "%PDF");
    std::vector<std::string> inFila;
    for (const auto& a : arrivi) inFila.push_back(a.percorso);
    inFila.push_back(nuovo);
    const std::size_t giro = inFila.size();
    const auto adesso = t0 + 300h;
    std::size_t avvisati = 0;
    // Judged again once the download's rules are ready, every one of them.
    for (const auto& a : arrivi) inFila.push_back(a.percorso);
    inFila.push_back(nuovo);
    while (!inFila.empty()) {
        const bool senzaLeScaricate = inFila.size() > giro;
        std::vector<EsitoArrivo> esiti;
        for (const auto& p : prendiLotto(inFila)) {
            const bool dannoso = p.find("eicar-") != std::string::npos;
            EsitoArrivo e = verdetto(p, dannoso ? Livello::pericoloso : Livello::pulito, 1, adesso);
            if (dannoso) {
                e.regole = {"EICAR (File di prova EICAR)"};
                e.titolo = titoloFileDiProvaEicar;
            }
            e.identita = identitaDi(p);
            if (senzaLeScaricate) e.spiegazione = std::string("Installate.") + notaScaricateNonPronte;
            esiti.push_back(e);
        }
        avvisati += riceviEsiti(arrivi, esiti).daNotificare.size();
        for (const auto& p : inFila)
            EXPECT_TRUE(std::any_of(arrivi.begin(), arrivi.end(), [&](const EsitoArrivo& a) { return a.percorso == p; }) ||
                        (p == nuovo && inFila.size() > giro))
                << p << " left before it was judged";
    }
    EXPECT_EQ(avvisati, 0u) << "the test files let be are the very files let be";
    ASSERT_EQ(arrivi.size(), massimoArrivi + 5);
    EXPECT_EQ(arrivi.front().percorso, nuovo);
    for (int i = 94; i >= 36; --i) EXPECT_EQ(arrivi[static_cast<std::size_t>(95 - i)].percorso, pulito(i));
    for (std::size_t k = 0; k < 5; ++k) {
        const EsitoArrivo& e = arrivi[massimoArrivi + k];
        const EsitoArrivo& prima = salvati[95 + k];
        EXPECT_EQ(e.percorso, prima.percorso);
        EXPECT_EQ(e.data, prima.data) << "its arrival date stays";
        EXPECT_EQ(e.livello, Livello::pericoloso);
        EXPECT_EQ(e.lasciato, true);
        EXPECT_TRUE(e.giudicato);
    }
}

class FiglioArrivi : public ::testing::Test {
protected:
    // A stand-in for the app's executable in its check mode.
    std::string figlio(const std::string& corpo) {
        const fs::path p = luoghi_.radice() / "figlio";
        scriviStrumentoFinto(p, corpo);
        return p.string();
    }
    std::string registro() const {
        return fs::exists(luoghi_.luoghi().registroPulizie()) ? leggiFile(luoghi_.luoghi().registroPulizie()) : "";
    }
    std::string file(const std::string& nome, const std::string& contenuto) {
        scriviFile(luoghi_.casa() / "Downloads" / nome, contenuto);
        return (luoghi_.casa() / "Downloads" / nome).string();
    }
    LuoghiDiProva luoghi_;
};

// The child's verdicts come back as it wrote them, each beside the identity
// its file had throughout the check: none for a file changed meanwhile.
TEST_F(FiglioArrivi, IVerdettiDelFiglioTornanoComeLiHaScritti) {
    const std::string a = file("a.sh", "#!/bin/sh\n"), b = file("b.sh", "#!/bin/sh\n");
    const auto adesso = std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
    const EsitoArrivo ea = verdetto(a, Livello::sospetto, 10, adesso), eb = verdetto(b, Livello::sospetto, 10, adesso);
    const auto esiti = controllaLotto(figlio("[ \"$1\" = --controlla-arrivi ] && [ \"$2\" = '" + a + "' ] || exit 3\n"
                                             "echo cambiato >> \"$3\"\n"
                                             "printf '%s' '" + righeDelFiglio({ea, eb}) + "'\n"),
                                      {a, b});
    ASSERT_EQ(esiti.size(), 2u);
    EXPECT_EQ(esiti[0].identita, identitaDi(a));
    ASSERT_TRUE(esiti[0].identita);
    EXPECT_EQ(esiti[0].identita->byte, 10);
    EXPECT_FALSE(esiti[1].identita) << "changed during its check";
    EsitoArrivo senza = esiti[0];
    senza.identita.reset();
    EXPECT_EQ(senza, ea);
}

TEST_F(FiglioArrivi, UnFiglioAssenteNonDaVerdetti) {
    const std::string a = file("a.sh", "x");
    EXPECT_TRUE(controllaLotto((luoghi_.radice() / "manca").string(), {a}).empty());
    EXPECT_EQ(registro(), "");
}

// Whatever the watchdog cannot read of a child (a line that is not its, an
// archive still being looked into when the child ended, a line past the
// bound, an end that never came) leaves the paths it had not read whole
// unchecked, to be checked again, with a line in the log: never clean, never
// nothing. A verdict read before stands; a line past the bound is told at once.
TEST_F(FiglioArrivi, CioCheNonSiLeggeNonEMaiPulito) {
    const std::string a = file("a.sh", "x"), z = file("z.zip", "PK");
    const auto adesso = std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
    const EsitoArrivo pericoloso = verdetto(a, Livello::pericoloso, 1, adesso);
    EsitoArrivo inEsame = verdetto(z, Livello::info, 2, adesso), pulito = verdetto(z, Livello::pulito, 2, adesso);
    scriviFile(luoghi_.radice() / "oltre", "V\t1\t" + esitiInJson({pulito}) +
                                               std::string(LimitiSentinella::massimoByteRigaFlusso, ' ') + "\n");
    const std::string prima = FlussoArrivi::rigaEsito(0, pericoloso) + FlussoArrivi::rigaInEsame(1, inEsame);
    struct Caso {
        const char* come;
        std::string corpo;
        std::string parole;        // of the archive's verdict
        bool subito;               // handed on while the child still ran
    };
    const Caso casi[] = {
        {"una riga estranea", "printf '%s' '" + prima + "[]\n" + FlussoArrivi::rigaEsito(1, pulito) + "F\n'\n",
         notaVerdettoIlleggibile, false},
        {"l'archivio ancora da guardare alla fine", "printf '%s' '" + prima + "F\n'\n", notaVerdettoIlleggibile, false},
        {"senza la fine", "printf '%s' '" + prima + "'\n", notaVerdettoIlleggibile, false},
        {"fermato fra le due righe", "printf '%s' '" + prima + "'\nkill -SEGV $$\n", notaControlloInterrotto, false},
        {"una riga oltre il limite", "printf '%s' '" + prima + "'\ncat '" + (luoghi_.radice() / "oltre").string() +
                                         "'\nprintf 'F\\n'\n",
         notaVerdettoIlleggibile, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.come);
        std::error_code ec;
        fs::remove(luoghi_.luoghi().registroPulizie(), ec);
        std::vector<EsitoArrivo> dati;
        const auto esiti = controllaLotto(figlio(c.corpo), {a, z}, {}, [&](const EsitoArrivo& e) { dati.push_back(e); });
        ASSERT_EQ(esiti.size(), 2u);
        EXPECT_EQ(esiti[0].livello, Livello::pericoloso);
        EXPECT_EQ(esiti[1].percorso, z);
        EXPECT_EQ(esiti[1].livello, Livello::sospetto);
        EXPECT_EQ(esiti[1].titolo, "Non controllato: z.zip");
        EXPECT_EQ(esiti[1].spiegazione, c.parole);
        EXPECT_EQ(daLeggereDiNuovo(esiti), c.parole == notaVerdettoIlleggibile ? std::vector<std::string>{z}
                                                                               : std::vector<std::string>{});
        for (const EsitoArrivo& e : dati) EXPECT_NE(e.livello, Livello::pulito) << e.percorso;
        EXPECT_EQ(!dati.empty() && dati.back().spiegazione == c.parole, c.subito);
        EXPECT_NE(registro().find(c.parole == notaVerdettoIlleggibile ? "non controllati, da rifare, z.zip"
                                                                      : "il controllo si è interrotto (segnale 11): z.zip"),
                  std::string::npos)
            << registro();
    }
}

// A path left unchecked is a warning. A child that crashed says so, never a
// reason of time or permission that is not true.
TEST_F(FiglioArrivi, UnFiglioCheCadeLasciaINonControllatiEUnaRiga) {
    const std::string a = file("a.sh", "12345"), b = file("b.dmg", "1"), c = file("Lenta.app/Contents/Info.plist", "x");
    const std::string app = fs::path(c).parent_path().parent_path().string();
    const auto esiti = controllaLotto(figlio("printf 'R\\tin corso\\n'; kill -SEGV $$\n"), {a, b, app});
    ASSERT_EQ(esiti.size(), 3u);
    EXPECT_EQ(esiti[0].titolo, "Non controllato: a.sh");
    EXPECT_EQ(esiti[0].livello, Livello::sospetto);
    EXPECT_EQ(esiti[0].byte, 5);
    EXPECT_EQ(esiti[0].spiegazione, notaControlloInterrotto);
    EXPECT_EQ(esiti[1].percorso, b);
    EXPECT_EQ(esiti[2].titolo, "Non controllato: Lenta.app");
    EXPECT_EQ(esiti[2].tipo, EsitoArrivo::Tipo::app);
    EXPECT_EQ(esiti[2].livello, Livello::sospetto);
    EXPECT_EQ(esiti[2].spiegazione, notaControlloInterrotto);
    for (const auto& e : esiti) EXPECT_EQ(e.spiegazione.find("permesso"), std::string::npos) << e.spiegazione;
    EXPECT_NE(registro().find("- sentinella: non controllati, il controllo si è interrotto (segnale 11): a.sh, b.dmg, "
                              "Lenta.app\n"),
              std::string::npos)
        << registro();
    // Killed from outside, not by a crash of its own: the words say it stopped.
    const auto uccisi = controllaLotto(figlio("kill -KILL $$\n"), {a});
    ASSERT_EQ(uccisi.size(), 1u);
    EXPECT_EQ(uccisi[0].spiegazione, notaControlloInterrotto);
}

// A verdict the child wrote before it stuck stands, and was handed on as it
// came; only the path it never reached is a warning, and the log names it alone.
TEST_F(FiglioArrivi, UnFiglioBloccatoVieneUccisoAlLimiteAncheSeUnNipoteTieneIlTubo) {
    const std::string a = file("a.sh", "x"), b = file("b.sh", "y");
    const EsitoArrivo giudicato = verdetto(a, Livello::pericoloso, 1,
                                           std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now()));
    std::string righe = FlussoArrivi::rigaEsito(0, giudicato) + FlussoArrivi::rigaRegistro("una riga del figlio");
    // Handed on beside the identity its file kept all along.
    EsitoArrivo atteso = giudicato;
    atteso.identita = identitaDi(a);
    ASSERT_TRUE(atteso.identita);
    const auto inizio = std::chrono::steady_clock::now();
    std::atomic<bool> arrivato{false};
    // The grandchild keeps the output pipe open long after the limit.
    auto lotto = std::async(std::launch::async, [&] {
        return controllaLotto(figlio("printf '%s' '" + righe + "'\nsleep 300 &\nsleep 300\n"), {a, b}, {},
                              [&](const EsitoArrivo& e) { arrivato = e == atteso; });
    });
    EXPECT_TRUE(aspettaChe([&] { return arrivato.load(); }, 9s));
    EXPECT_EQ(lotto.wait_for(0s), std::future_status::timeout) << "handed on while the child still ran";
    const auto esiti = lotto.get();
    const auto durata = std::chrono::steady_clock::now() - inizio;
    ASSERT_EQ(esiti.size(), 2u);
    EXPECT_EQ(esiti[0], atteso);
    EXPECT_EQ(esiti[1].titolo, "Non controllato: b.sh");
    EXPECT_EQ(esiti[1].spiegazione.find("permesso"), std::string::npos) << esiti[1].spiegazione;
    EXPECT_GE(durata, 12s);
    EXPECT_LT(durata, 60s) << "well under the 300 s the grandchild holds the pipe";
    EXPECT_NE(registro().find("sentinella: non controllati in 12 s (il controllo si era fermato): b.sh\n"), std::string::npos)
        << registro();
    EXPECT_NE(registro().find("una riga del figlio"), std::string::npos);
}

TEST(LottiArriviVolume, SoloProgrammiEInstallatoriDiUnVolumeRimovibile) {
    CartellaTemporanea t;
    const fs::path media = t / "media/utente";
    const fs::path vol = media / "CHIAVETTA";
    fs::create_directories(vol / "Foo.app/Contents");
    fs::create_directories(vol / "cartella");
    scriviFile(vol / "documento.pdf", "%PDF");
    scriviFile(vol / "installa", "#!/bin/sh\necho\n");
    scriviFile(vol / "pacchetto.deb", "!<arch>");
    auto tenuti = alMontaggio(vol.string(), {media.string()});
    std::sort(tenuti.begin(), tenuti.end());
    EXPECT_EQ(tenuti, (std::vector<std::string>{(vol / "Foo.app").string(), (vol / "installa").string(),
                                                (vol / "pacchetto.deb").string()}));
    for (const std::string nome : {"Disco BackUp", "com.apple.TimeMachine"}) {
        fs::create_directories(media / nome);
        scriviFile(media / nome / "x.sh", "#!/bin/sh\n");
        EXPECT_TRUE(alMontaggio((media / nome).string(), {media.string()}).empty()) << nome;
    }
    EXPECT_TRUE(alMontaggio(vol.string(), {(t / "altrove").string()}).empty());
    for (int i = 0; i < 70; ++i) scriviFile(vol / ("s" + std::to_string(i) + ".sh"), "x");
    EXPECT_EQ(alMontaggio(vol.string(), {media.string()}).size(), 30u);
}

}  // namespace
}  // namespace velto::prova
