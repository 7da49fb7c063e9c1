// The arrival verdict's record: its JSON form (optional keys left out, whole
// seconds), its identity and the order of its levels.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "motore/Sentinella/EsitoArrivo.h"
#include "piattaforma/LimitiLettura.h"

namespace velto::prova {
namespace {

using Livello = EsitoArrivo::Livello;

// Sets only the fields a plain verdict carries and leaves the optional ones empty, so a test that
// needs an optional key has to add it itself.
EsitoArrivo esempio() {
    EsitoArrivo e;
    e.percorso = "/home/anna/Downloads/x.zip";
    // Rounding to the nearest second would give 00:00:01, so the date and id checks below pass
    // only if the fraction is cut off.
    e.data = Orologio::Istante{} + std::chrono::milliseconds(1'767'225'600'900);   // .9 s past a whole second
    e.tipo = EsitoArrivo::Tipo::file;
    e.livello = Livello::info;
    e.titolo = "x.zip";
    e.spiegazione = "Nessuna regola scatta.";
    e.byte = 12;
    return e;
}

TEST(EsitoArrivo, JsonEIdentita) {
    EsitoArrivo e = esempio();
    const std::string json = esitiInJson({e});
    // Counts the keys exactly: an empty optional written as null, instead of being left out, would
    // raise the number past eight.
    EXPECT_EQ(nlohmann::json::parse(json)[0].size(), 8u);
    // The child's stream puts this JSON on a single line, where a line break would end the verdict
    // early.
    EXPECT_EQ(json.find('\n'), std::string::npos);
    EXPECT_NE(json.find("\"data\":\"2026-01-01T00:00:00Z\""), std::string::npos) << json;
    EXPECT_EQ(e.id(), "/home/anna/Downloads/x.zip|1767225600");
    const auto letti = esitiDaJson(json);
    ASSERT_TRUE(letti);
    // The record read back has lost its 0.9 s, yet both ids agree because the id counts whole
    // seconds: 1767225600900 ms gives 1767225600.
    EXPECT_EQ(letti->front().id(), e.id());

    e.rete = -1;
    e.sito = "esempio.org";
    e.inQuarantena = "abc";
    e.lasciato = true;
    // The two times are near 1.77e18, far above 2^53 (about 9.0e15), so passing through a double
    // would lose their last digits and fail the equality below.
    e.identita = IdentitaArrivo{2049, 1234567, 12, 1'767'225'600'123'456'789, 1'767'225'601'000'000'001};
    // The JSON keeps no fraction of a second, so without this floor the record read back could not
    // equal the one written.
    e.data = std::chrono::floor<std::chrono::seconds>(e.data);
    const auto tondo = esitiDaJson(esitiInJson({e, esempio()}));
    ASSERT_TRUE(tondo);
    ASSERT_EQ(tondo->size(), 2u);
    EXPECT_EQ(tondo->front(), e);
    EXPECT_EQ(esitiInJson({}), "[]");

    // A row of an older Velto kept no change time: it reads, and its identity matches no file.
    auto vecchia = nlohmann::json::parse(esitiInJson({e}));
    vecchia[0]["identita"].erase("cambio");
    const auto letta = esitiDaJson(vecchia.dump());
    ASSERT_TRUE(letta);
    ASSERT_TRUE(letta->front().identita);
    EXPECT_FALSE(letta->front().identita->cambioNs);
    // Even compared with itself the identity does not match: two missing change times do not count
    // as equal, though two empty optionals would.
    EXPECT_FALSE(stessoFile(letta->front().identita, letta->front().identita));
    EXPECT_TRUE(stessoFile(e.identita, tondo->front().identita));
}

TEST(EsitoArrivo, DocumentiIlleggibili) {
    // Each document below starts from this readable one and changes one thing, so a refusal points
    // to that change.
    const std::string buono = esitiInJson({esempio()});
    auto conLivello = nlohmann::json::parse(buono);
    // The bad level goes in the second row, after a good one: one unreadable row refuses the whole
    // document, not just itself.
    conLivello.push_back(conLivello[0]);
    conLivello[1]["livello"] = "grave";
    auto senzaByte = nlohmann::json::parse(buono);
    senzaByte[0].erase("byte");
    auto reteTesto = nlohmann::json::parse(buono);
    reteTesto[0]["rete"] = "53";
    auto identita = nlohmann::json::parse(buono);
    identita[0]["identita"] = {{"dispositivo", 1}, {"inode", "2"}, {"byte", 3}, {"modifica", 4}};
    auto lontana = nlohmann::json::parse(buono);
    // The text is a well-formed date, so it takes a range check to refuse it.
    lontana[0]["data"] = "4052-03-05T14:07:31Z";   // past what the clock holds
    auto cambioTesto = nlohmann::json::parse(buono);
    // A missing change time is accepted, but one present with the wrong type is not.
    cambioTesto[0]["identita"] = {{"dispositivo", 1}, {"inode", 2}, {"byte", 3}, {"modifica", 4}, {"cambio", "5"}};
    auto extra = nlohmann::json::parse(buono);
    extra[0]["nuovo"] = 1;   // unknown keys are ignored
    EXPECT_FALSE(esitiDaJson(conLivello.dump()));
    EXPECT_FALSE(esitiDaJson(senzaByte.dump()));
    EXPECT_FALSE(esitiDaJson(reteTesto.dump()));
    EXPECT_FALSE(esitiDaJson(identita.dump()));
    EXPECT_FALSE(esitiDaJson(lontana.dump()));
    EXPECT_FALSE(esitiDaJson(cambioTesto.dump()));
    EXPECT_FALSE(esitiDaJson("{}"));
    EXPECT_FALSE(esitiDaJson("[rotto"));
    EXPECT_TRUE(esitiDaJson(extra.dump()));
}

// A path that is not UTF-8 comes back byte for byte; a document nested past
// the limit does not read.
TEST(EsitoArrivo, PercorsoNonUtf8EAnnidamento) {
    EsitoArrivo e = esempio();
    // None of these three bytes can appear in UTF-8, and the JSON library's dump throws on such
    // text by default, so the writer must carry them in another form.
    e.percorso = "/home/anna/Downloads/\xff\xfe\xC0.app";
    e.data = std::chrono::floor<std::chrono::seconds>(e.data);
    const auto tondo = esitiDaJson(esitiInJson({e}));
    ASSERT_TRUE(tondo);
    EXPECT_EQ(tondo->front(), e);
    // The outer array and the object add two levels to annidamentoMassimo, and the brackets
    // balance, so this is valid JSON that is too deep.
    const std::string dentro = "{\"x\":" + std::string(annidamentoMassimo, '[') + std::string(annidamentoMassimo, ']') + "}";
    EXPECT_FALSE(esitiDaJson("[" + dentro + "]"));
    EXPECT_FALSE(esitiDaJson(std::string(100000, '[')));
}

TEST(EsitoArrivo, OrdineDeiLivelli) {
    std::vector<Livello> l{Livello::info, Livello::pericoloso, Livello::pulito, Livello::sospetto};
    // Sorts from the highest grade down. The expected order is fixed only because the four grades
    // differ, with info above pulito.
    std::sort(l.begin(), l.end(), [](Livello a, Livello b) { return gradoDelLivello(a) > gradoDelLivello(b); });
    EXPECT_EQ(l, (std::vector<Livello>{Livello::pericoloso, Livello::sospetto, Livello::info, Livello::pulito}));
    // almeno returns the graver of its two levels: it can raise a verdict to a floor but does not
    // lower one already above it.
    EXPECT_EQ(almeno(Livello::pericoloso, Livello::sospetto), Livello::pericoloso);
    EXPECT_EQ(almeno(Livello::pulito, Livello::sospetto), Livello::sospetto);
}

}  // namespace
}  // namespace velto::prova
