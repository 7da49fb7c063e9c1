// The watchdog's verdicts speak with one voice: Velto's, in the third person
// and the feminine, each sentence saying once what happened and why.
#include "motore/Sentinella/TestiSentinella.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace velto {
namespace {

// Every sentence an arrival's row, card or alert can show, with sample names.
std::vector<std::string> frasiDellaSentinella() {
    return {notaAppSuImmagineDisco,
            notaCopioneScaricato,
            notaNonLettoInTempo,
            notaControlloInterrotto,
            notaRegoleNonCaricateInTempo,
            notaServizioConCopione,
            notaNuovaEstensione,
            notaAppCambiataDopoLaFirma,
            notaAppSenzaFirma,
            notaProgrammaSenzaFirma,
            notaImmagineDiscoSenzaFirma,
            notaPacchettoFirmaNonLetta,
            notaRegoleMancanti,
            notaSenzaRegole,
            notaNonLetto,
            notaTroppoGrandePerLeRegole,
            notaArchivioNonGuardato,
            notaArchivioInParte,
            notaArchivioInterrotto,
            notaArchivioInEsame,
            notaVerdettoIlleggibile,
            notaScaricateNonFinite(2, true, "Lenta"),
            notaScaricateNonFinite(1, false, ""),
            notaScaricateSenzaTempo(true),
            notaInstallateNonFinite(20),
            notaFileDiProvaEicar,
            notaArchivioCifrato,
            notaChiusoSullaVia,
            notaCartellaChiusa,
            notaCartellaArrivata,
            notaEstensioneInListaNera("dirotta le ricerche"),
            notaRegolaMalware("Velto"),
            notaMalwareConosciuto(40),
            notaConosciutoDaTeamCymru(40),
            notaTrovatoNellArchivio("dentro/eicar.com"),
            notaCifratiNellArchivio(1),
            notaCifratiNellArchivio(3),
            notaCollegamentoA("/home/u/altrove/f"),
            notaCollegamentoDaGuardare("/home/u/altrove/f"),
            notaCollegamentoFuori("/etc/ombra"),
            notaCollegamentoRotto("/home/u/manca"),
            notaCollegamentoSpeciale("/home/u/tubo", "una FIFO"),
            notaCollegamentoCartella("/home/u/cartella"),
            notaVoceSpeciale("una FIFO"),
            notaAppNonControllata(motivoControlloFuoriTempo),
            notaAppNonControllata(motivoInfoPlistNonFile),
            testoAvvisoPericoloso("Scaricati", "eicar.com"),
            testoAvvisoDaGuardare("Scaricati", "strano.sh"),
            testoAvvisoTroppoGrande("Scaricati", "film.mkv"),
            rigaArriviTolti(1),
            rigaArriviTolti(4),
            rigaVerdettiIlleggibili(""),
            rigaVerdettiIlleggibili("a.zip, b.sh")};
}

TEST(TestiSentinella, OgniFraseEDiVeltoInTerzaPersonaFemminile) {
    // The first person ("non l'ho potuto leggere", "ho controllato", "non so").
    const std::regex primaPersona(R"((^|[\s(:,])(ho|Ho|l'ho|L'ho|li ho|ne ho|so|mi|Mi|mio|mia|posso|riesco)\s)");
    // Velto's participles with "essere" agree with her: "riuscita", never "riuscito".
    const std::regex veltoAlMaschile(R"(Velto (non )?(si )?è (stato|riuscito|potuto|fermato)\b)");
    // The same thing said twice: stopped, "so" not checked.
    const std::regex dettaDueVolte(R"(interrott[oa][^.]*quindi non)");
    for (const std::string& f : frasiDellaSentinella()) {
        SCOPED_TRACE(f);
        EXPECT_FALSE(std::regex_search(f, primaPersona));
        EXPECT_FALSE(std::regex_search(f, veltoAlMaschile));
        EXPECT_FALSE(std::regex_search(f, dettaDueVolte));
    }
}

// What left a file unread is said inside the sentence that says Velto did
// not read it, never in a second voice after it.
TEST(TestiSentinella, IlMotivoStaNellaFraseDiVelto) {
    struct Caso {
        std::string frase;
        const char* motivo;
    };
    for (const Caso& c : {Caso{notaChiusoSullaVia, "una cartella sulla sua strada è chiusa"},
                          Caso{notaCartellaChiusa, "manca il permesso"},
                          Caso{notaNonLetto, "manca il permesso"},
                          Caso{notaSenzaRegole, "mancano le regole"},
                          Caso{notaArchivioInParte, "va oltre i suoi limiti"},
                          Caso{notaArchivioInterrotto, "non si lascia più leggere"},
                          Caso{notaCollegamentoFuori("/etc/ombra"), "porta fuori dai posti che guarda"},
                          Caso{notaAppNonControllata(motivoControlloFuoriTempo), "il controllo non è finito in tempo"}}) {
        SCOPED_TRACE(c.frase);
        const auto velto = c.frase.find("Velto");
        ASSERT_NE(velto, std::string::npos);
        const auto motivo = c.frase.find(c.motivo);
        ASSERT_NE(motivo, std::string::npos);
        // Between Velto and its reason no sentence ends.
        EXPECT_EQ(c.frase.substr(std::min(velto, motivo), std::max(velto, motivo) - std::min(velto, motivo)).find(". "),
                  std::string::npos);
    }
}

}  // namespace
}  // namespace velto
