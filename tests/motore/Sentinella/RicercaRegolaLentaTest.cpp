#include "motore/Sentinella/RicercaRegolaLenta.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <functional>

#include "motore/Antivirus/CartellaRegole.h"
#include "motore/Antivirus/Impronte.h"
#include "motore/Antivirus/RegoleDiProva.h"
#include "motore/Antivirus/RegoleLente.h"
#include "motore/Antivirus/RegolePreparate.h"
#include "motore/Antivirus/RegoleScaricate.h"
#include "motore/Sentinella/FlussoArrivi.h"
#include "motore/Sentinella/LottiArrivi.h"
#include "piattaforma/InsiemeInMemoria.h"
#include "supporto/Fixture.h"
#include "supporto/ProcessiDiProva.h"

namespace velto::prova {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Livello = EsitoArrivo::Livello;

const std::string nonFinite = "Le regole scaricate non hanno finito su questo file";

// `regole` rules that each know one mark, with one among them that takes
// minutes on any file: a download as large as a test can compile quickly.
std::string conUnaLenta(int regole) {
    std::string t;
    for (int i = 0; i < regole; ++i) {
        if (i == regole / 2)
            t += "rule Lenta { condition: for all i in (0..8000000) : ( for all j in (0..100) : ( i + j >= 0 ) ) }\n";
        t += "rule Linux_Generata_" + std::to_string(i) + " { strings: $a = \"segno-generato-" + std::to_string(i) +
             "-fine\" condition: $a }\n";
    }
    return t;
}

// The download recorded as the updater records it, and its set as this run's
// preparation leaves it with the store of prepared sets.
ScaricatePerIFigli preparata(const std::string& testo) {
    scriviFile(RegoleAggiornate::fileElastic(), testo);
    RegoleAggiornate::Stato stato;
    stato.sha256Elastic = sha256Esadecimale(testo);
    RegoleAggiornate::salvaStato(stato);
    const auto regole = compilaScaricate(testo);
    const auto byte = regole ? regole->inByte() : std::nullopt;
    Descrittore fd = creaInsiemeDaRiempire();
    if (!byte || ::write(fd.get(), byte->data(), byte->size()) != static_cast<ssize_t>(byte->size())) return {};
    CompilazioneRegole fatti;
    fatti.conScaricate = true;
    fatti.scaricate = static_cast<std::int64_t>(regole->regolePubbliche().size());
    fatti.improntaInsieme = sha256Esadecimale(*byte);
    fatti.byteInsieme = byte->size();
    RegolePreparate::condivise().dimentica();
    if (!RegolePreparate::condivise().ricevi(RegolePreparate::chiaveAttuale(), fatti, std::move(fd))) return {};
    return RegolePreparate::condivise().scaricate();
}

bool dice(const std::string& testo, const std::string& parte) { return testo.find(parte) != std::string::npos; }

// The product's child with the fixture's places, behind a path as the watchdog names it.
std::string figlioDelleProve(const LuoghiDiProva& l) {
    const RichiestaProcesso base = richiestaVeltoDiProva({}, l.casa(), l.radice());
    std::string ambiente;
    for (const auto& v : *base.ambiente) ambiente += " '" + v + "'";
    const fs::path figlio = l.radice() / "figlio-arrivi";
    scriviStrumentoFinto(figlio, "exec env -i" + ambiente + " '" + base.eseguibile.string() + "' \"$@\"");
    return figlio.string();
}

// A slow rule among the download's: the first batch's child runs out of time
// on its files, says so and ends, its installed verdicts out (the EICAR
// dangerous); the watchdog looks for the rule in a child of its own, records
// it with the set's SHA-256 and names it beside the download and in the log.
// The second batch's child reads the record and switches the rule off from
// the start: no file runs out of time, no search is started again, the
// installed verdicts come out and the download's other rules still find
// their mark.
TEST(RicercaRegolaLenta, UnaRegolaLentaCostaUnaRicercaNonOgniLotto) {
    LuoghiDiProva luoghi;
    Impostazioni::condivise().scrivi("sentinella.rete", {false});
    const ScaricatePerIFigli scaricate = preparata(conUnaLenta(250));
    ASSERT_EQ(scaricate.stato, StatoScaricate::pronte);
    const std::string figlio = figlioDelleProve(luoghi);
    const fs::path d = luoghi.casa() / "Downloads";
    const auto lotto = [&](const std::string& n) {
        scriviFile(d / ("eicar" + n + ".com"), eicar());
        scriviFile(d / ("lettera" + n + ".txt"), "Cara Anna, a domani.\n");
        scriviFile(d / ("segno" + n + ".bin"), "segno-generato-7-fine");
        return std::vector<std::string>{(d / ("eicar" + n + ".com")).string(), (d / ("lettera" + n + ".txt")).string(),
                                        (d / ("segno" + n + ".bin")).string()};
    };
    const std::size_t primaRicerca = RicercaRegolaLenta::ricercheAvviate();

    const auto primo = LottiArrivi::controllaLotto(figlio, lotto("1"), scaricate);
    ASSERT_EQ(primo.size(), 3u);
    EXPECT_EQ(primo[0].livello, Livello::pericoloso) << primo[0].spiegazione;
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_NE(primo[i].livello, Livello::pericoloso) << primo[i].spiegazione;
        EXPECT_TRUE(dice(primo[i].spiegazione, nonFinite)) << primo[i].spiegazione;
    }
    EXPECT_EQ(RicercaRegolaLenta::ricercheAvviate(), primaRicerca + 1);
    ASSERT_TRUE(aspettaChe([&] { return RegoleLente::di(scaricate.impronta) == std::vector<std::string>{"Lenta"}; }, 120s));
    ASSERT_TRUE(aspettaChe(
        [&] {
            const auto fatti = RegolePreparate::condivise().fatti();
            return fatti && fatti->regoleLente == std::vector<std::string>{"Lenta"};
        },
        10s));
    const fs::path registro = luoghi.luoghi().registroPulizie();
    EXPECT_TRUE(aspettaChe(
        [&] { return fs::exists(registro) && dice(leggiFile(registro), "«Lenta» da sola non finisce un file in 2 s"); },
        10s));

    const auto secondo = LottiArrivi::controllaLotto(figlio, lotto("2"), RegolePreparate::condivise().scaricate());
    ASSERT_EQ(secondo.size(), 3u);
    EXPECT_EQ(secondo[0].livello, Livello::pericoloso) << secondo[0].spiegazione;
    EXPECT_EQ(secondo[1].livello, Livello::pulito) << secondo[1].spiegazione;
    EXPECT_EQ(secondo[2].livello, Livello::pericoloso) << secondo[2].spiegazione;
    EXPECT_TRUE(dice(secondo[2].spiegazione, "«Linux_Generata_7»")) << secondo[2].spiegazione;
    for (const auto& e : secondo) EXPECT_FALSE(dice(e.spiegazione, nonFinite)) << e.percorso;
    EXPECT_EQ(RicercaRegolaLenta::ricercheAvviate(), primaRicerca + 1);
    RegolePreparate::condivise().dimentica();
}

// Whatever a program of the user writes in the record, the check child's
// installed verdicts are the same (the EICAR dangerous) and the download's
// rules are only what the set holds: a record of another set, a name the set
// does not hold or an installed rule's name switches nothing off (the slow
// rule still runs out of time); only this set's own record of its slow rule
// does (the download's pass then finds its mark).
TEST(RicercaRegolaLenta, UnRegistroFalsoNonCambiaNiente) {
    LuoghiDiProva luoghi;
    Impostazioni::condivise().scrivi("sentinella.rete", {false});
    const ScaricatePerIFigli scaricate = preparata(conUnaLenta(250));
    ASSERT_EQ(scaricate.stato, StatoScaricate::pronte);
    const fs::path eicarCom = luoghi.casa() / "Downloads/eicar.com", segno = luoghi.casa() / "Downloads/segno.bin";
    scriviFile(eicarCom, eicar());
    scriviFile(segno, "segno-generato-7-fine");
    struct Caso {
        const char* come;
        std::function<void()> scrivi;
        bool spenta;   // the slow rule is off in the child
    };
    const std::string altro = sha256Esadecimale("un altro insieme");
    const Caso casi[] = {
        {"nessun registro", [] {}, false},
        {"il registro di un altro insieme", [&] { RegoleLente::ricorda(altro, "Lenta"); }, false},
        {"nomi che l'insieme non ha, e uno delle regole installate",
         [&] {
             RegoleLente::ricorda(scaricate.impronta, "Nessuna_Tale");
             RegoleLente::ricorda(scaricate.impronta, "EICAR");
         },
         false},
        {"il registro vero di questo insieme", [&] { RegoleLente::ricorda(scaricate.impronta, "Lenta"); }, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.come);
        fs::remove(RegoleLente::file());
        c.scrivi();
        RichiestaProcesso q = richiestaVeltoDiProva({"--controlla-arrivi", eicarCom.string(), segno.string()},
                                                    luoghi.casa(), luoghi.radice());
        consegnaAlFiglio(scaricate, q);
        const EsitoProcesso e = eseguiProcesso(q);
        const std::vector<std::string> lotto = {eicarCom.string(), segno.string()};
        FlussoArrivi::Lettore u(lotto);
        u.ricevi(e.uscita);
        ASSERT_TRUE(u.finito() && !u.rotto() && u.esito(0) && u.esito(1)) << e.uscita << e.errore;
        EXPECT_EQ(u.esito(0)->livello, Livello::pericoloso) << u.esito(0)->spiegazione;
        EXPECT_EQ(u.esito(1)->livello == Livello::pericoloso, c.spenta) << u.esito(1)->spiegazione;
        // The file the download ran out of time on is the one handed to the search.
        ASSERT_EQ(u.fuoriTempo().size(), c.spenta ? 0u : 1u);
        if (!c.spenta) {
            EXPECT_EQ(u.fuoriTempo()[0], 1u);
        }
    }
    RegolePreparate::condivise().dimentica();
}

}  // namespace
}  // namespace velto::prova
