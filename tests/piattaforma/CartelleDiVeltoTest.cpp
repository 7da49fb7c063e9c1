#include "piattaforma/CartelleDiVelto.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "piattaforma/Luoghi.h"
#include "supporto/Fixture.h"

namespace velto {
namespace {
namespace fs = std::filesystem;

std::uint32_t modoDi(const fs::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Each folder of Velto's is a folder of this user's, reached without a link:
// whatever stood in its place (a link to a folder others write, another
// user's folder) is set aside whole by the person's copy, which makes its own
// there; a child leaves it and then reads and writes nothing of Velto's
// there. A folder of Velto's open to others is closed.
TEST(CartelleDiVelto, OgniCartellaEDellUtenteESenzaCollegamenti) {
    struct Caso {
        const char* come;
        std::function<fs::path(const Luoghi&)> cartella;   // the folder the fault is put in
        std::function<void(const fs::path& cartella, const fs::path& altrui)> guasta;
        bool messaDaParte;   // something stood there and goes aside
    };
    const auto cache = [](const Luoghi& l) { return l.cacheApp(); };
    const auto quarantena = [](const Luoghi& l) { return l.quarantenaUtente(); };
    const auto collega = [](const fs::path& c, const fs::path& altrui) {
        fs::create_directories(c.parent_path());
        fs::create_directory_symlink(altrui, c);
    };
    const Caso casi[] = {
        {"la nostra",
         cache,
         [](const fs::path& c, const fs::path&) {
             fs::create_directories(c);
             fs::permissions(c, fs::perms::owner_all);
         },
         false},
        {"la cache, collegamento a una cartella aperta di un altro", cache, collega, true},
        {"la quarantena, collegamento a una cartella aperta di un altro", quarantena, collega, true},
        {"la cache, una cartella di un altro",
         cache,
         [](const fs::path& c, const fs::path&) {
             fs::create_directories(c);
             ASSERT_EQ(::chown(c.c_str(), 65534, 65534), 0);
         },
         true},
        {"le impostazioni, un file al posto della cartella",
         [](const Luoghi& l) { return l.preferenze().parent_path(); },
         [](const fs::path& c, const fs::path&) { prova::scriviFile(c, "non una cartella"); }, true},
    };
    for (const bool persona : {true, false}) {
        for (const Caso& c : casi) {
            SCOPED_TRACE(std::string(c.come) + (persona ? " (la copia della persona)" : " (un figlio)"));
            prova::LuoghiDiProva l;
            prova::CartellaTemporanea altrui;
            ASSERT_EQ(::chmod(altrui.percorso().c_str(), 0777), 0);
            ASSERT_EQ(::chown(altrui.percorso().c_str(), 65534, 65534), 0);
            const fs::path cartella = c.cartella(luoghi());
            c.guasta(cartella, altrui.percorso());
            const auto trovate = assicuraCartelleDiVelto(persona);
            ASSERT_EQ(trovate.size(), c.messaDaParte ? 1u : 0u);
            if (c.messaDaParte) {
                EXPECT_EQ(trovate[0].cartella, cartella);
                EXPECT_EQ(trovate[0].altrove.empty(), !persona);
            }
            if (persona || !c.messaDaParte) {
                // Velto's own folder stands there now, and what stood there is kept beside it.
                const auto stato = fs::symlink_status(cartella);
                EXPECT_EQ(stato.type(), fs::file_type::directory);
                EXPECT_EQ(modoDi(cartella), 0700u);
                if (c.messaDaParte) {
                    EXPECT_TRUE(fs::exists(fs::symlink_status(trovate[0].altrove)));
                }
            } else {
                // A child uses none of it: nothing lands where another user writes.
                const fs::path ora = c.cartella(luoghi());
                EXPECT_NE(ora, cartella);
                EXPECT_FALSE(std::ofstream(ora / "x") << "x") << ora;
            }
            for (const auto& v : fs::directory_iterator(altrui.percorso())) ADD_FAILURE() << v.path();
        }
    }
}

// Velto's own folder that others may write is closed to them.
TEST(CartelleDiVelto, UnaCartellaApertaSiChiude) {
    prova::LuoghiDiProva l;
    fs::create_directories(luoghi().supportoApp());
    ASSERT_EQ(::chmod(luoghi().supportoApp().c_str(), 0777), 0);
    EXPECT_TRUE(assicuraCartelleDiVelto(false).empty());
    EXPECT_EQ(modoDi(luoghi().supportoApp()), 0700u);
}

// A link in the place of Velto's data folder is the person's own arrangement
// (the folder moved to another disk) when it leads to a folder of this user's
// that nobody else can write, through folders of this user's or root's in
// which no other user can rename what they hold: it is followed and
// everything in it stays in use. Anything else is set aside whole,
// and this start remembers where it went, for the window to say.
TEST(CartelleDiVelto, UnCollegamentoAllaPropriaCartellaSiSegue) {
    struct Caso {
        const char* come;
        std::function<fs::path(const fs::path& disco)> prepara;   // the folder the link leads to
        bool seguito;
    };
    const auto propria = [](const fs::path& disco) {
        fs::create_directories(disco / "velto");
        fs::permissions(disco / "velto", fs::perms::owner_all);
        return disco / "velto";
    };
    const Caso casi[] = {
        {"propria, chiusa agli altri", propria, true},
        {"propria, scrivibile dal gruppo",
         [&](const fs::path& disco) {
             const fs::path c = propria(disco);
             fs::permissions(c, fs::perms::owner_all | fs::perms::group_all);
             return c;
         },
         false},
        {"propria, dentro una cartella di un altro",
         [&](const fs::path& disco) {
             const fs::path c = propria(disco / "altrui");
             EXPECT_EQ(::chown((disco / "altrui").c_str(), 65534, 65534), 0);
             return c;
         },
         false},
        {"di un altro",
         [&](const fs::path& disco) {
             const fs::path c = propria(disco);
             EXPECT_EQ(::chown(c.c_str(), 65534, 65534), 0);
             return c;
         },
         false},
        // Anyone may rename what such a folder holds, and put their own in its place.
        {"propria, dentro una cartella di root che tutti scrivono, senza sticky",
         [&](const fs::path& disco) {
             const fs::path c = propria(disco / "comune");
             EXPECT_EQ(::chmod((disco / "comune").c_str(), 0777), 0);
             return c;
         },
         false},
        {"propria, più su una cartella che tutti scrivono, senza sticky",
         [&](const fs::path& disco) {
             const fs::path c = propria(disco / "comune/mia");
             EXPECT_EQ(::chmod((disco / "comune").c_str(), 0777), 0);
             return c;
         },
         false},
        {"propria, dentro una cartella che tutti scrivono, con lo sticky (come /tmp)",
         [&](const fs::path& disco) {
             const fs::path c = propria(disco / "comune");
             EXPECT_EQ(::chmod((disco / "comune").c_str(), 01777), 0);
             return c;
         },
         true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.come);
        prova::LuoghiDiProva l;
        prova::CartellaTemporanea disco;
        const fs::path destinazione = c.prepara(disco.percorso());
        prova::scriviFile(destinazione / "arrivi.json", "[]");
        const fs::path dati = luoghi().supportoApp();
        fs::create_directories(dati.parent_path());
        fs::create_directory_symlink(destinazione, dati);
        const std::size_t primaMesse = cartelleMesseDaParte().size();
        const auto trovate = assicuraCartelleDiVelto(true);
        EXPECT_TRUE(fs::exists(destinazione / "arrivi.json")) << "nothing of it is lost either way";
        EXPECT_EQ(std::distance(fs::directory_iterator(destinazione), fs::directory_iterator()), 1)
            << "nothing written there";
        if (c.seguito) {
            EXPECT_TRUE(trovate.empty());
            EXPECT_TRUE(fs::is_symlink(dati));
            EXPECT_TRUE(fs::exists(luoghi().supportoApp() / "arrivi.json"));
            EXPECT_EQ(cartelleMesseDaParte().size(), primaMesse);
        } else {
            ASSERT_EQ(trovate.size(), 1u);
            EXPECT_EQ(fs::symlink_status(dati).type(), fs::file_type::directory);
            EXPECT_FALSE(fs::exists(dati / "arrivi.json"));
            EXPECT_TRUE(fs::is_symlink(trovate[0].altrove));
            ASSERT_EQ(cartelleMesseDaParte().size(), primaMesse + 1);
            EXPECT_EQ(cartelleMesseDaParte().back().altrove, trovate[0].altrove);
        }
    }
}

// The way to Velto's own folders passes a folder that every user may write
// (with no sticky bit): another user could rename the folder Velto made there
// and put his own in its place. Velto uses none of it and writes nothing
// there, whichever copy starts, and the person's copy remembers it for the
// window to say; with the sticky bit the same way is Velto's.
TEST(CartelleDiVelto, UnaViaCheAltriCambianoSiRifiuta) {
    for (const bool sticky : {false, true}) {
        for (const bool persona : {true, false}) {
            SCOPED_TRACE(std::string(sticky ? "con lo sticky" : "senza sticky") + (persona ? ", la persona" : ", un figlio"));
            prova::LuoghiDiProva l;
            prova::CartellaTemporanea disco;
            const fs::path comune = disco / "comune";
            fs::create_directories(comune / "dati/velto");
            ASSERT_EQ(::chmod(comune.c_str(), sticky ? 01777 : 0777), 0);
            Luoghi conDati = luoghi();
            conDati.datiUtente = comune / "dati";
            impostaLuoghi(conDati);
            const std::size_t primaMesse = cartelleMesseDaParte().size();
            const auto trovate = assicuraCartelleDiVelto(persona);
            if (sticky) {
                EXPECT_TRUE(trovate.empty());
                EXPECT_EQ(luoghi().supportoApp(), comune / "dati/velto");
                continue;
            }
            ASSERT_EQ(trovate.size(), 1u);
            EXPECT_EQ(trovate[0].cartella, comune / "dati/velto");
            EXPECT_TRUE(trovate[0].altrove.empty());
            EXPECT_EQ(trovate[0].viaAperta, comune);
            EXPECT_TRUE(luoghi().datiRifiutati);
            EXPECT_FALSE(std::ofstream(luoghi().supportoApp() / "arrivi.json") << "x");
            EXPECT_TRUE(fs::is_empty(comune / "dati/velto")) << "nothing written there";
            EXPECT_EQ(cartelleMesseDaParte().size(), primaMesse + (persona ? 1 : 0));
        }
    }
}

// Velto deletes only in a folder of its own reached without a link: the
// single-instance notes' folder made a link (even one start would follow), or
// another user's, has nothing removed; a link to a folder others write is set
// aside at start.
TEST(CartelleDiVelto, SiCancellaSoloInUnaCartellaPropriaSenzaCollegamenti) {
    prova::LuoghiDiProva l;
    const fs::path schermi = luoghi().cacheApp() / "schermi";
    const auto tutti = [](const std::string&) { return true; };
    prova::CartellaTemporanea altrove;   // open to others
    ASSERT_EQ(::chmod(altrove.percorso().c_str(), 0777), 0);
    prova::scriviFile(altrove.percorso() / "1-2", "x");
    fs::create_directories(schermi.parent_path());
    fs::create_directory_symlink(altrove.percorso(), schermi);
    EXPECT_FALSE(togliNellaCartellaDiVelto(schermi, tutti));
    EXPECT_TRUE(fs::exists(altrove.percorso() / "1-2"));
    const auto trovate = assicuraCartelleDiVelto(true);
    ASSERT_EQ(trovate.size(), 1u);
    EXPECT_EQ(trovate[0].cartella, schermi);
    EXPECT_EQ(fs::symlink_status(schermi).type(), fs::file_type::directory);

    prova::scriviFile(schermi / "vecchia", "x");
    prova::scriviFile(schermi / "viva", "x");
    EXPECT_TRUE(togliNellaCartellaDiVelto(schermi, [](const std::string& n) { return n == "vecchia"; }));
    EXPECT_FALSE(fs::exists(schermi / "vecchia"));
    EXPECT_TRUE(fs::exists(schermi / "viva"));
    ASSERT_EQ(::chown(schermi.c_str(), 65534, 65534), 0);
    EXPECT_FALSE(togliNellaCartellaDiVelto(schermi, tutti));
    EXPECT_TRUE(fs::exists(schermi / "viva"));
}

}  // namespace
}  // namespace velto
