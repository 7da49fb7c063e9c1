// A whole check as a new user runs it, on a fixture home: "Controlla", the
// report with the recommended items chosen, "Rendi velto", "Sì, rendi velto",
// then the result with the free space before and after. The dry run, the
// cleaning and its log are the product's own; the free space is the
// fixture's (a fixed volume minus what the home holds), so it moves only
// with what the tidy-up removed.
#include <gtest/gtest.h>

#include <filesystem>

#include "motore/AiutanteVelto/Pianificatore.h"
#include "motore/Controlli/MotoreControlli.h"
#include "motore/Pulizia/PreparaPassi.h"
#include "supporto/Fixture.h"
#include "supporto/PianificatoreFinto.h"

namespace velto {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Far larger than the 4.2 MB written below, so the free space stays positive.
constexpr std::int64_t voluminoByte = 1'000'000'000;

// Walks the home again at each call, so a reading reflects the files on disk at that moment. Only
// regular files count; folders add nothing.
std::int64_t liberoNellaCasa(const fs::path& casa) {
    std::int64_t usati = 0;
    for (const auto& e : fs::recursive_directory_iterator(casa))
        if (e.is_regular_file()) usati += static_cast<std::int64_t>(e.file_size());
    return voluminoByte - usati;
}

// Recommended items get grade 1 and the others grade 3. The caller passes the size, which must
// match the files on disk for the freed total to agree with the measured free space.
VoceSpazio voceDi(const std::string& id, const fs::path& percorso, std::int64_t byte, bool consigliata) {
    VoceSpazio v;
    v.id = id;
    v.grado = consigliata ? 1 : 3;
    v.gruppo = "Cache delle app";
    v.titolo = "Voce " + id;
    v.percorsi = {percorso.string()};
    v.byte = byte;
    v.contato = byte;
    v.azione = VoceSpazio::Azione::elimina();
    v.consigliato = consigliata;
    return v;
}

TEST(RiordinoSullaCasa, UnControlloInteroFinisceColRisultatoPrimaEDopo) {
    const prova::LuoghiDiProva luoghi;
    const fs::path casa = luoghi.casa();
    // Two things to clean and one to keep, with different sizes, so a wrong removal would show in
    // the total.
    prova::scriviFile(casa / ".cache/app/a.bin", std::string(2'000'000, 'a'));
    prova::scriviFile(casa / "Library/Logs/x.log", std::string(1'500'000, 'c'));
    prova::scriviFile(casa / "Documenti/tenere.txt", std::string(700'000, 'd'));
    AnalisiSpazio analisi;
    analisi.voci = {voceDi("cache", casa / ".cache/app", 2'000'000, true),
                    voceDi("log", casa / "Library/Logs/x.log", 1'500'000, true),
                    voceDi("documenti", casa / "Documenti", 700'000, false)};

    // The scheduler is built on the same clock, so moving it forward also moves the time the
    // engine reads. Both are installed globally and must be taken out at the end.
    auto orologio = std::make_shared<OrologioFinto>(Orologio::Istante{} + 1000h);
    auto pianificatore = std::make_shared<prova::PianificatoreFinto>(orologio);
    impostaOrologio(orologio);
    impostaPianificatore(pianificatore);
    PassiVelto passi;
    MotoreControlli m{ServiziControlli{}};
    ServiziControlli s;
    // Background work runs at once on the calling thread, which makes the order of events fixed.
    s.sfondo = [](std::function<void()> lavoro) { lavoro(); };
    // The result is delivered before the call returns, so the cancel function handed back has
    // nothing left to stop.
    s.analizzaSpazio = [&](GradoControllo, Avanzamento, ServiziControlli::FineAnalisi fine) {
        fine(analisi);
        return std::function<void()>([] {});
    };
    s.prestazioni = [](GradoControllo, ServiziControlli::FineSezione fine) { fine({}); };
    s.preparaPassi = [](const std::vector<VoceSpazio>& v, const std::set<std::string>& n) { return preparaPassiPulizia(v, n); };
    s.nomiAppAperte = [] { return std::set<std::string>{}; };
    s.appAncoraAperte = [](const std::vector<VoceSpazio>&) { return std::vector<std::string>{}; };
    // The real cleaning takes its free space from this context, so its log and the check's own
    // measurements read the same fixture volume.
    ContestoPulizia contesto;
    contesto.spazioLibero = [&] { return liberoNellaCasa(casa); };
    // The pace asked for by the engine is dropped and 0 is passed in its place, so no real time is
    // spent waiting between steps.
    s.eseguiPulizia = [&](const std::vector<PassoPulizia>& p, const std::string& o, const EventoPulizia& e, double) {
        return eseguiPulizia(p, o, e, 0, contesto);
    };
    s.libero = [&] { return std::optional<std::int64_t>(liberoNellaCasa(casa)); };
    s.memoria = [] { return std::pair<std::uint64_t, std::uint64_t>{8'000'000'000, 4'000'000'000}; };
    s.passiVelto = &passi;
    m.impostaServizi(std::move(s));

    m.giro().controllaTutto();
    // A minute on the fake clock, enough for the check to reach its report.
    pianificatore->scorri(60s);
    ASSERT_EQ(m.giro().fase(), Fase::di(FaseControllo::resoconto));
    // The documents were not recommended, so they are not preselected and must survive to the end.
    EXPECT_EQ(m.spazio().scelteSpazio(), (std::set<std::string>{"cache", "log"}));

    m.riordino().chiediConferma();
    m.riordino().confermaScelte();
    ASSERT_EQ(m.riordino().rifinitura(), Rifinitura::lavoro);
    std::vector<PassoVelto::Stato> visti;
    // The cleaning ran inside the confirmation, so both steps are already done while the run still
    // shows as working. It ends only once its minimum time of 3.6 seconds has passed.
    for (const auto& p : passi.passi()) visti.push_back(p.stato);
    EXPECT_EQ(visti, (std::vector<PassoVelto::Stato>{PassoVelto::Stato::fatto, PassoVelto::Stato::fatto}));
    pianificatore->scorri(3600ms);
    ASSERT_EQ(m.riordino().rifinitura(), Rifinitura::fatta);
    // The second measurement is taken some seconds after the end, and without this wait misuraDopo
    // would still be empty.
    pianificatore->scorri(4s);

    EXPECT_FALSE(fs::exists(casa / ".cache/app/a.bin"));
    EXPECT_FALSE(fs::exists(casa / "Library/Logs/x.log"));
    EXPECT_TRUE(fs::exists(casa / "Documenti/tenere.txt"));
    ASSERT_TRUE(m.misure().misuraPrima() && m.misure().misuraDopo());
    // What was removed, less the few bytes the cleaning log itself took in the home.
    EXPECT_NEAR(m.misure().misuraDopo()->libero - m.misure().misuraPrima()->libero, 3'500'000, 4096);
    // 2,000,000 plus 1,500,000 bytes: the line gives what was removed, not the change in free
    // space, which the log makes slightly smaller.
    EXPECT_EQ(m.riordino().esitoFinale().at(Sezione::spazio).at(0).testo, "Liberati 3,5 MB di disco. Scritto nel Registro di Velto.");
    const std::string registro = prova::leggiFile(luoghi.luoghi().registroPulizie());
    EXPECT_NE(registro.find(" · analisi intermedia dello spazio\n"), std::string::npos) << registro;
    EXPECT_NE(registro.find("Voce log"), std::string::npos) << registro;
    // Cleaned items leave the analysis, so the one never chosen is all that remains.
    ASSERT_EQ(m.spazio().analisi()->voci.size(), 1u);
    EXPECT_EQ(m.spazio().analisi()->voci[0].id, "documenti");

    // Both are global, and later tests must not inherit a clock that stands still.
    impostaPianificatore(nullptr);
    impostaOrologio(nullptr);
}

}  // namespace
}  // namespace velto
