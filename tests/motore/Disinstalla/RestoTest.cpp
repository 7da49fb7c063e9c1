/*
 * Pins down the value types that carry an uninstallation: equality, hashing, identity, total size
 * and the name taken from a bundle path. Equality and hash are tested together, because these
 * values are kept in unordered sets, while id() is looser and leaves some fields out. Optional
 * fields get special care, since an empty or zero value must differ from no value at all.
 */
#include "motore/Disinstalla/Resto.h"

#include <gtest/gtest.h>

#include <limits>
#include <unordered_set>

#include "supporto/Fixture.h"

namespace velto {
namespace {

Resto restoDi(std::string percorso, std::int64_t byte) {
    return Resto{std::move(percorso), std::string(categorieResto::cache), byte, false, false,
                 std::nullopt, false, std::nullopt, false, std::nullopt};
}

TEST(Resto, OgniCampoContaPerUguaglianzaEHash) {
    const Resto senza = restoDi("/h/Library/Preferences/com.v.helper.plist", 10);
    // The copy differs in usatoDa alone, so each inequality below rests on that field. The ids
    // still agree: two versions of one leftover share an id without being equal.
    Resto con = senza;
    con.usatoDa = "Altra";
    EXPECT_NE(senza, con);
    EXPECT_NE(std::hash<Resto>{}(senza), std::hash<Resto>{}(con));
    const std::unordered_set<Resto> insieme{senza, con};
    EXPECT_EQ(insieme.size(), 2u);
    EXPECT_EQ(senza.id(), con.id());

    Resto ricevuta = senza;
    ricevuta.pacchetto = "";   // an empty package identifier is still a package
    EXPECT_NE(senza, ricevuta);
    EXPECT_NE(std::hash<Resto>{}(senza), std::hash<Resto>{}(ricevuta));
}

TEST(AppDaTogliere, StessiCampiAltroPercorsoSonoAppDiverse) {
    AppDaTogliere a{"/Applications/Foo.app", "Foo", "com.v.foo", "1.0", 5, std::nullopt, false, false, "", std::nullopt};
    AppDaTogliere b = a;
    b.percorso = "/home/u/Applications/Foo.app";
    EXPECT_NE(a, b);
    EXPECT_EQ(std::unordered_set<AppDaTogliere>({a, b}).size(), 2u);
    AppDaTogliere usata = a;
    usata.ultimoUso = Momento{0};   // a use at the epoch is a date, not its absence
    EXPECT_NE(std::hash<AppDaTogliere>{}(a), std::hash<AppDaTogliere>{}(usata));
}

TEST(Disinstallazione, ByteTotaliSommaAppEResti) {
    Disinstallazione d{AppDaTogliere{"/Applications/Foo.app", "Foo", "com.v.foo", "", 1000, {}, false, false, "", std::nullopt}, {}};
    EXPECT_EQ(d.byteTotali(), 1000);
    EXPECT_EQ(d.id(), "/Applications/Foo.app");
    // 1000 for the app plus 24, 0 and 4096 gives 5120.
    d.resti = {restoDi("/a", 24), restoDi("/b", 0), restoDi("/c", 4096)};
    EXPECT_EQ(d.byteTotali(), 5120);
}

TEST(DisinstallazioneDeathTest, ByteTotaliFermaIlProcessoAlTraboccare) {
    // The app already holds the largest 64-bit value, so a single byte more overflows. The sum
    // must stop the process here and not wrap to a negative total.
    Disinstallazione d{AppDaTogliere{"/A.app", "A", "a.b", "", std::numeric_limits<std::int64_t>::max(), {}, false,
                                     false, "", std::nullopt},
                       {restoDi("/a", 1)}};
    // EXPECT_DEATH runs the call in a child process, and the empty pattern accepts whatever it
    // prints.
    EXPECT_DEATH((void)d.byteTotali(), "");
}

TEST(NomeDaPercorsoApp, TogliLaSoloEstensione) {
    // Repeated suffixes at the end all go, so "Doppio.app.app" gives "Doppio". In
    // "My.application.app" the inner ".app" is followed by more letters, and it survives.
    const std::pair<const char*, const char*> casi[] = {
        {"/Applications/Foo Bar.app", "Foo Bar"},
        {"Solo.app", "Solo"},                        // no "/": the whole text is the name
        {"/x/Doppio.app.app", "Doppio"},
        {"/x/My.application.app", "My.application"},   // a name's own ".app" stays
        {"/x/Gestore.appunti.app", "Gestore.appunti"},
        {"/x/", ""},
    };
    for (const auto& [dentro, fuori] : casi) EXPECT_EQ(nomeDaPercorsoApp(dentro), fuori) << dentro;
}

TEST(CartellaLibreria, SegueLaCasaDelProcesso) {
    const prova::LuoghiDiProva fixture;
    EXPECT_EQ(cartellaLibreria(), fixture.casa() / "Library");
}

}  // namespace
}  // namespace velto
