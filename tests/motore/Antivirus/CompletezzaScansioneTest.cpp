#include "motore/Antivirus/CompletezzaScansione.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "motore/Antivirus/TestiPaginaAntivirus.h"
#include "motore/Antivirus/TestiScansione.h"
#include "motore/Controlli/FonteStatoAntivirus.h"
#include "motore/Controlli/Resoconto.h"
#include "motore/Controlli/TestiFine.h"

namespace velto {
namespace {

ControlloMac rigaDiFile(const char* titolo, std::string valore) {
    ControlloMac c;
    c.gruppo = GruppoControllo::file;
    c.titolo = titolo;
    c.livello = ControlloMac::Livello::attenzione;
    c.valore = std::move(valore);
    return c;
}

// A scan is whole only with every rule source and every file read whole; the
// files it did not read whole are counted from what it skipped and from its
// rows of files read in part or not at all, never from other rows.
TEST(CompletezzaScansione, DaCioCheLaScansioneHaLetto) {
    EsitoAntivirus e;
    e.file = 10;
    EXPECT_TRUE(completezzaDi(e).piena());
    EXPECT_EQ(cosaMancava(completezzaDi(e)), "");
    EXPECT_EQ(titoloEsito(0, completezzaDi(e)), "Nessuna minaccia");

    ControlloMac altra = rigaDiFile(titoloFileNonLetti, "4");
    altra.gruppo = GruppoControllo::app;   // the same title in another group is not a file row
    e.controlli = {altra, rigaDiFile("Servizi", "9")};
    EXPECT_TRUE(completezzaDi(e).piena());

    e.saltati = 2;
    e.controlli.push_back(rigaDiFile(titoloFileInParte, "3"));
    e.controlli.push_back(rigaDiFile(titoloFileNonLetti, "?"));   // no count still tells of one
    EXPECT_EQ(completezzaDi(e), (CompletezzaScansione{false, 6}));
    EXPECT_EQ(cosaMancava(completezzaDi(e)), "6 file non letti per intero");
    EXPECT_EQ(titoloEsito(0, completezzaDi(e)), "Niente trovato nei file letti");
    EXPECT_EQ(titoloEsito(1, completezzaDi(e)), "Un file sospetto");

    e.senzaRegole = {"elastic"};
    EXPECT_EQ(cosaMancava(completezzaDi(e)), "mancavano alcune regole di Velto e 6 file non letti per intero");
    EXPECT_EQ(titoloEsito(0, completezzaDi(e)), "Mancavano alcune regole di Velto");
}

EsitoAntivirus scansioneSenzaTrovati() {
    EsitoAntivirus e;
    e.file = 1234;
    e.durata = 12;
    e.versioneRegole = "5321";
    e.numeroRegole = 300;
    return e;
}

// Every end a scan that found nothing has: the page's title and sentence,
// the log's line, the last-check card, and the general check's row, summary,
// end note and headlines. Each a text and, where it has one, whether it is green.
struct Fine {
    std::vector<std::pair<const char*, std::string>> testi;
    std::vector<std::pair<const char*, bool>> verdi;
};
Fine finiDi(const EsitoAntivirus& e) {
    const CompletezzaScansione k = completezzaDi(e);
    const UltimoAntivirus u{e.data, "veloce", e.file, e.durata, 0, k};
    const EsitoScansioneControllo c = esitoPerIlControllo(e);
    const RigaRisultato riga = righeAntivirus(c, 0, 0).front();
    const auto incompiuta = scansioneIncompiuta(true, c);
    return {{{"titolo", titoloEsito(0, k)},
             {"frase", fraseRisultato(0, 0, "Ada", k)},
             {"frase con una cosa da guardare", fraseRisultato(0, 1, "Ada", k)},
             {"registro", rigaRegistroScansione(e)},
             {"ultimo controllo", didascaliaUltimo(u)},
             {"riga del controllo", riga.valore},
             {"sommario del controllo", sommarioSicurezza(std::nullopt, c, {}).frasi.front()},
             {"nota della fine", notaSenzaMinacce(true, c)},
             {"titolo della fine", titoloFine({}, false, incompiuta)}},
            {{"ultimo controllo", rigaUltimo(u, "oggi").livello == LivelloRiga::bene},
             {"riga del controllo", riga.livello == LivelloRiga::bene}}};
}

bool diceTuttoBene(std::string t) {
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char x) { return static_cast<char>(std::tolower(x)); });
    for (const char* parole : {"nessuna minaccia", "nessun virus", "nessun file pericoloso", "è velto"})
        if (t.find(parole) != std::string::npos) return true;
    return false;
}

// Nothing found by a scan that lacked rules or left files unread is never
// told as no threat, nor shown green, anywhere: each end says what was
// missing. The whole scan beside them shows that the same ends do say so
// when it is true.
TEST(CompletezzaScansione, OgniFineDiceCosaMancava) {
    struct Caso {
        const char* come;
        EsitoAntivirus esito;
    };
    std::vector<Caso> casi;
    EsitoAntivirus e = scansioneSenzaTrovati();
    e.senzaRegole = {"apple", "copioni", "elastic"};
    e.numeroRegole = 0;
    casi.push_back({"nessuna regola di Velto caricata", e});
    e = scansioneSenzaTrovati();
    e.senzaRegole = {"elastic"};
    casi.push_back({"un insieme di regole mancante", e});
    e = scansioneSenzaTrovati();
    e.saltati = 2;
    casi.push_back({"file saltati per la misura", e});
    e = scansioneSenzaTrovati();
    e.controlli = {rigaDiFile(titoloFileNonLetti, "3")};
    casi.push_back({"file che non si sono lasciati leggere", e});
    e = scansioneSenzaTrovati();
    e.controlli = {rigaDiFile(titoloFileInParte, "1")};
    casi.push_back({"un file letto solo in parte", e});

    for (const Caso& c : casi) {
        SCOPED_TRACE(c.come);
        const std::string manca = cosaMancava(completezzaDi(c.esito));
        ASSERT_FALSE(manca.empty());
        const Fine f = finiDi(c.esito);
        for (const auto& [dove, testo] : f.testi) EXPECT_FALSE(diceTuttoBene(testo)) << dove << ": " << testo;
        for (const auto& [dove, verde] : f.verdi) EXPECT_FALSE(verde) << dove;
        for (const char* dove : {"frase con una cosa da guardare", "registro", "ultimo controllo"}) {
            const auto it = std::find_if(f.testi.begin(), f.testi.end(), [&](const auto& t) { return t.first == std::string(dove); });
            EXPECT_NE(it->second.find(manca), std::string::npos) << dove << ": " << it->second;
        }
    }

    const Fine intera = finiDi(scansioneSenzaTrovati());
    for (const auto& [dove, testo] : intera.testi) {
        if (std::string(dove) == "registro" || std::string(dove) == "riga del controllo") continue;
        EXPECT_TRUE(diceTuttoBene(testo)) << dove << ": " << testo;
    }
    for (const auto& [dove, verde] : intera.verdi) EXPECT_TRUE(verde) << dove;
    EXPECT_EQ(rigaRegistroScansione(scansioneSenzaTrovati()), "scansione veloce: 1234 file in 12 secondi, regole di Velto 5321, 0 trovati");
}

}  // namespace
}  // namespace velto
