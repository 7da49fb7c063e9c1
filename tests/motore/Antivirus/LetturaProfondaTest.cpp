/*
 * Checks a deep system reading that runs in the background through a pair of injected functions,
 * one telling whether the helper is available and one returning its answer. A reading is started
 * with avvia, waited for with attendi, and then asked for its state, for the sections of the
 * answer or for a row saying why nothing was checked. Stops are tested with a reader held back by
 * a promise, so the order of stop and answer is set by the test and not by timing.
 */
#include "motore/Antivirus/LetturaProfonda.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

namespace velto {
namespace {

const AvanzamentoScansione muto = [](std::string_view, std::int64_t, std::int64_t) {};

// An empty optional stands for a reading that failed, while an empty string is a valid answer.
LetturaSistema risponde(std::optional<std::string> risposta) {
    return {[] { return true; }, [risposta](double) { return risposta; }};
}
// The reading function stays empty because it must not be called once the first one says no.
const LetturaSistema senzaAiutante{[] { return false; }, {}};

// A reader that answers `risposta` only once the test lets it.
LetturaSistema rispondeQuando(std::shared_future<void> via, std::string risposta) {
    // The shared future is captured by value, so the reader keeps its own handle on the state it
    // waits for.
    return {[] { return true; }, [via, risposta](double) {
                via.wait();
                return std::optional<std::string>(risposta);
            }};
}

std::shared_ptr<LetturaProfonda> conRisposta(const std::string& risposta) {
    auto l = std::make_shared<LetturaProfonda>(risponde(risposta));
    l->avvia();
    l->attendi(muto);
    return l;
}

TEST(LetturaProfonda, SezioniDellaRisposta) {
    // Text before the first marker is the login section. Each other section starts right after its
    // marker, line feed included, and runs to the next marker or the end.
    auto l = conRisposta("dump\n@@PROFILI@@\n\n@@PORTE@@\nporte");
    EXPECT_EQ(l->sezione("login"), "dump\n");
    EXPECT_EQ(l->sezione("PROFILI"), "\n\n");
    EXPECT_EQ(l->sezione("PORTE"), "\nporte");
    l = conRisposta("dump\n@@PROFILI@@\nprofili");
    EXPECT_EQ(l->sezione("PORTE"), "");
    EXPECT_EQ(l->sezione("PROFILI"), "\nprofili");
}

TEST(LetturaProfonda, StatiDellaLetturaERigheNonControllate) {
    auto l = std::make_shared<LetturaProfonda>(senzaAiutante);
    l->avvia();
    EXPECT_EQ(l->esito(), LetturaProfonda::senzaAiutante);
    bool avanzato = false;
    // Without a helper the state is already decided, so attendi has nothing to wait for and
    // reports no progress.
    l->attendi([&](std::string_view, std::int64_t, std::int64_t) { avanzato = true; });
    EXPECT_FALSE(avanzato);
    EXPECT_FALSE(l->riuscita());
    EXPECT_EQ(l->rigaNonControllata("X").valore, "aiutante di sistema non approvato");
    EXPECT_EQ(l->rigaNonControllata("X").gruppo, GruppoControllo::nonControllato);

    l = conRisposta("");
    EXPECT_EQ(l->esito(), LetturaProfonda::fatto);
    EXPECT_TRUE(l->riuscita());
    l = std::make_shared<LetturaProfonda>(risponde(std::nullopt));
    l->avvia();
    l->attendi(muto);
    EXPECT_EQ(l->esito(), LetturaProfonda::errore);
    EXPECT_EQ(l->rigaNonControllata("X").valore, "non riuscito");
}

TEST(LetturaProfonda, UnaRispostaTardivaSostituisceLaFermata) {
    std::promise<void> via;
    auto l = std::make_shared<LetturaProfonda>(rispondeQuando(via.get_future().share(), "tardi"));
    l->avvia();
    l->ferma();
    EXPECT_EQ(l->rigaNonControllata("X").valore, "controllo fermato");
    l->attendi(muto);   // returns at once, and a decided state is kept
    EXPECT_EQ(l->esito(), LetturaProfonda::fermato);
    // The answer is released only after the stopped state has been checked; attendiLaFine then
    // lets it replace that state.
    via.set_value();
    l->attendiLaFine();
    EXPECT_EQ(l->esito(), LetturaProfonda::fatto);
    EXPECT_EQ(l->sezione("login"), "tardi");
}

// A stop while the scan waits for the helper ends the wait: the scan child
// must still write its result before the parent's grace runs out.
TEST(LetturaProfonda, UnaFermataDuranteLAttesaLaFinisce) {
    std::promise<void> via;
    auto l = std::make_shared<LetturaProfonda>(rispondeQuando(via.get_future().share(), "tardi"));
    l->avvia();
    std::promise<void> inAttesa;
    auto attesa = std::async(std::launch::async, [&] {
        l->attendi([&](std::string_view, std::int64_t, std::int64_t) { inAttesa.set_value(); });
    });
    // The first progress call proves that attendi is really waiting, so the stop arrives during
    // the wait and not before it.
    inAttesa.get_future().wait();
    l->ferma();
    // The outcome is taken while the reader is still blocked, so only the stop can have ended the
    // wait. Releasing the reader before the check lets the test finish even when that fails.
    const bool finita = attesa.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    via.set_value();
    EXPECT_TRUE(finita);
    attesa.wait();
    l->attendiLaFine();
}

}  // namespace
}  // namespace velto
