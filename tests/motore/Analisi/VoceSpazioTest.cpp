/*
 * Checks how a VoceSpazio is shown, summed and stored. The tests build their items with one
 * helper, then compare the size text, the total over several items and the JSON form with fixed
 * expectations. The JSON tests work in both directions: a written item must read back equal, and
 * input of the wrong shape must throw ErroreDecodifica instead of yielding a half-filled item. The
 * cleaning action, a value nested in the item, gets its own test because its JSON is an object
 * whose key names the case.
 */
#include "motore/Analisi/VoceSpazio.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "motore/Analisi/ErroreDecodifica.h"
#include "motore/Analisi/GradoControllo.h"
#include "motore/Analisi/TestoByte.h"

namespace velto {
namespace {

using Json = nlohmann::ordered_json;

// Only the size and the twin groups vary between tests. `byte` and `contato` get the same number,
// so a test that needs them to differ must set one afterwards.
VoceSpazio voce(std::int64_t byte, MappaGemelle gemelle = {}) {
    VoceSpazio v;
    v.id = "2|Cache delle app|Prova|/a";
    v.grado = 2;
    v.percorsi = {"/a"};
    v.byte = byte;
    v.contato = byte;
    v.gemelle = std::move(gemelle);
    return v;
}

TEST(VoceSpazio, TestoByteConSogliaDaPesare) {
    VoceSpazio v = voce(1048575);
    EXPECT_EQ(v.testoByte(), testoByteFile(1048575));
    // An item still to be weighed shows a bare "da pesare" while its size is below 1 MiB
    // (1048576); from exactly that size on, the bytes found so far become a lower bound, here "più
    // di 1 MB".
    v.daPesare = true;
    EXPECT_EQ(v.testoByte(), "da pesare");
    v.byte = 1048576;
    EXPECT_EQ(v.testoByte(), "più di " + testoByteFile(1048576));
}

TEST(VoceSpazio, TestoByteFileTabella) {
    // Units are decimal, with a comma before the fraction. The pairs sit on the rounding edges:
    // 1499 goes down to 1 kB and 1500 up to 2 kB, while 999500 would round to 1000 kB and so moves
    // on to 1 MB. MB keep at most one decimal and GB two, with trailing zeros dropped.
    const std::pair<std::int64_t, const char*> casi[] = {
        {0, "Zero kB"},         {1, "1 byte"},         {999, "999 byte"},       {1000, "1 kB"},
        {1499, "1 kB"},         {1500, "2 kB"},        {999499, "999 kB"},      {999500, "1 MB"},
        {1048576, "1 MB"},      {1550000, "1,6 MB"},   {1073741824, "1,07 GB"}, {50000000000, "50 GB"},
        {3270000000000, "3,27 TB"},
    };
    for (const auto& [byte, atteso] : casi) EXPECT_EQ(testoByteFile(byte), atteso) << byte;
}

TEST(VoceSpazio, SommaByteContaLeGemelleUnaVolta) {
    EXPECT_EQ(sommaByteVoci({}), 0);
    // The first number is added up over the items of a group, and the shared 500 bytes count only
    // once it reaches the second. One item alone has 1 of 2, so its total stays 100 or 200;
    // together they have 2 of 2, giving 100 + 200 + 500 = 800.
    const Gemella meta{1, 2, 500};
    const VoceSpazio a = voce(100, {{7, meta}});
    const VoceSpazio b = voce(200, {{7, meta}});
    EXPECT_EQ(sommaByteVoci({a}), 100);
    EXPECT_EQ(sommaByteVoci({b}), 200);
    EXPECT_EQ(sommaByteVoci({a, b}), 800);
    // The same copy reached through three items: the shared part is still added once.
    EXPECT_EQ(sommaByteVoci({a, b, a}), 900);
    // Identifiers above 2^63 are groups like any other.
    const VoceSpazio c = voce(10, {{18446744073709551615ull, Gemella{2, 2, 40}}});
    // This single item already holds 2 of 2, so the shared part is added at once: 10 + 40 = 50.
    EXPECT_EQ(sommaByteVoci({c}), 50);
}

TEST(VoceSpazio, GradoDaTesto) {
    for (GradoControllo g : tuttiIGradi) EXPECT_EQ(gradoDaTesto(testoGrado(g)), g);
    // The round trip alone would pass with any set of distinct texts, so one is pinned. Reading is
    // case-sensitive, and an unknown text gives no grade instead of a default one.
    EXPECT_EQ(testoGrado(GradoControllo::intermedio), "intermedio");
    EXPECT_FALSE(gradoDaTesto("Profondo"));
    EXPECT_FALSE(gradoDaTesto(""));
}

TEST(VoceSpazio, JsonSenzaFacoltativiERitorno) {
    VoceSpazio v = voce(123, {{5, Gemella{1, 3, 9}}, {18446744073709551615ull, Gemella{1, 2, 4}}});
    const Json j = voceInJson(v);
    for (const char* k : {"data", "app", "tengo", "bloccata"}) EXPECT_FALSE(j.contains(k)) << k;
    // The full form has 21 keys; the four unset optionals are left out, not written as null.
    EXPECT_EQ(j.size(), 17u);
    ASSERT_TRUE(j["gemelle"].is_array());
    // The map is written as a flat array of key, value, key, value, so two groups give four
    // elements and index 2 is the second key. That key is the largest 64-bit unsigned value, which
    // a signed conversion would spoil.
    EXPECT_EQ(j["gemelle"].size(), 4u);
    EXPECT_EQ(j["gemelle"][2].get<std::uint64_t>(), 18446744073709551615ull);
    EXPECT_EQ(voceDaJson(Json::parse(j.dump())), v);

    // 789.125 has an exact binary form, so the equality after the round trip does not hinge on
    // rounding.
    v.data = Momento{789.125};
    v.app = "Xcode";
    v.tengo = "/b";
    v.bloccata = "in uso";
    v.azione = VoceSpazio::Azione::comandoDi("brew cleanup -s --prune=all");
    const Json pieno = voceInJson(v);
    std::vector<std::string> chiavi;
    for (const auto& [k, _] : pieno.items()) chiavi.push_back(k);
    // ordered_json keeps insertion order, so this pins the order in which the writer emits the
    // keys, optional ones included.
    const std::vector<std::string> ordine{"id",      "grado",    "gruppo",   "titolo",  "percorsi", "byte",
                                          "spiegazione", "cosaPerdi", "azione", "consigliato", "password",
                                          "data",    "app",      "appChiusa", "esclusa", "tengo",   "contato",
                                          "gemelle", "inUsoDa",  "bloccata", "daPesare"};
    EXPECT_EQ(chiavi, ordine);
    EXPECT_EQ(voceDaJson(Json::parse(pieno.dump())), v);
}

TEST(VoceSpazio, JsonNulliEChiaviMancanti) {
    Json j = voceInJson(voce(1));
    // For an optional key null means the same as absent, and an unknown key is ignored.
    for (const char* k : {"data", "app", "tengo", "bloccata"}) j[k] = nullptr;
    j["sconosciuta"] = 42;
    const VoceSpazio letta = voceDaJson(j);
    EXPECT_FALSE(letta.data);
    EXPECT_FALSE(letta.app);

    // These keys are required: dropping one and setting it to null must both throw.
    for (const char* k : {"contato", "gemelle", "azione", "inUsoDa", "daPesare", "id"}) {
        Json senza = voceInJson(voce(1));
        senza.erase(k);
        EXPECT_THROW(voceDaJson(senza), ErroreDecodifica) << k;
        Json nullo = voceInJson(voce(1));
        nullo[k] = nullptr;
        EXPECT_THROW(voceDaJson(nullo), ErroreDecodifica) << k;
    }
    // Each value breaks one rule: 9223372036854775808 is one more than a signed 64-bit integer
    // holds, 4294967296 is one more than 32 bits hold, an array of one element has a key without
    // its value, and a group key cannot be negative.
    const std::pair<const char*, Json> tipiErrati[] = {
        {"byte", "12"},
        {"byte", 9223372036854775808ull},
        {"grado", 1.5},
        {"consigliato", 1},
        {"percorsi", "/a"},
        {"gemelle", Json::array({1})},
        {"gemelle", Json::array({-1, {{"dentro", 1}, {"totale", 1}, {"condiviso", 1}}})},
        {"gemelle", Json::array({1, {{"dentro", 4294967296ull}, {"totale", 1}, {"condiviso", 1}}})},
    };
    for (const auto& [k, valore] : tipiErrati) {
        Json j2 = voceInJson(voce(1));
        j2[k] = valore;
        EXPECT_THROW(voceDaJson(j2), ErroreDecodifica) << k << " " << valore.dump();
    }
}

TEST(VoceSpazio, JsonAzioni) {
    using A = VoceSpazio::Azione;
    EXPECT_EQ(azioneDaJson(Json::parse(R"({"cestino":{}})")), A::cestino());
    // Only keys that name a case are counted, so "altro" does no harm, and the content under
    // "svuota" is not looked at.
    EXPECT_EQ(azioneDaJson(Json::parse(R"({"svuota":{"x":1},"altro":3})")), A::svuota());
    EXPECT_EQ(azioneDaJson(Json::parse(R"({"comando":{"_0":"brew cleanup -s --prune=all"}})")),
              A::comandoDi("brew cleanup -s --prune=all"));
    EXPECT_EQ(azioneInJson(A::comandoDi("xcrun simctl delete X")).dump(), R"({"comando":{"_0":"xcrun simctl delete X"}})");
    EXPECT_EQ(azioneInJson(A::alleggerisci()).dump(), R"({"alleggerisci":{}})");

    // Two known keys, none, and one in the wrong case, which counts as none, all end in the same
    // message.
    for (const char* cattiva : {R"({"cestino":{},"elimina":{}})", "{}", R"({"Cestino":{}})"}) {
        try {
            azioneDaJson(Json::parse(cattiva));
            ADD_FAILURE() << cattiva;
        } catch (const ErroreDecodifica& e) {
            EXPECT_STREQ(e.what(), "Invalid number of keys found, expected one.") << cattiva;
        }
    }
    for (const char* cattiva : {R"({"comando":{}})", R"({"comando":{"_0":3}})", R"({"elimina":true})", "[]"})
        EXPECT_THROW(azioneDaJson(Json::parse(cattiva)), ErroreDecodifica) << cattiva;

    EXPECT_NE(A::comandoDi("a"), A::comandoDi("b"));
    // The text takes no part in comparing an `elimina`, whereas two commands with different texts
    // differ.
    EXPECT_EQ(A::elimina(), (A{A::Caso::elimina, "ignorato"}));
}

}  // namespace
}  // namespace velto
