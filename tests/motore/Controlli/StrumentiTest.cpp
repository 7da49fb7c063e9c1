// The short measurement of known programs over a fixture process table, with
// a clock and a wait the test drives: processor share of all cores, own
// memory, programs that vanish meanwhile, and a clock that goes back.
#include "motore/Controlli/Strumenti.h"

#include <gtest/gtest.h>

#include "motore/Disinstalla/AppInstallate.h"
#include "supporto/Fixture.h"
#include "supporto/ProcDiProva.h"

namespace velto {
namespace {

namespace fs = std::filesystem;

// Each test fills proc with processes and sets duranteLAttesa to what must change between the two
// readings. The fake wait moves adesso first and runs the hook after, so the second reading sees
// both the new time and the new table.
class MisuraStrumenti : public ::testing::Test {
protected:
    prova::CartellaTemporanea proc;
    // Five seconds, so that a step of minus one second still leaves a positive time
    // (4'000'000'000) in an unsigned clock.
    std::uint64_t adesso = 5'000'000'000;
    std::int64_t passoNano = 1'000'000'000;   // what the wait adds to the clock
    std::function<void()> duranteLAttesa;

    Strumenti::Fonti fonti() {
        Strumenti::Fonti f;
        f.tabella = TabellaProcessi(proc.percorso());
        f.adessoNano = [this] { return adesso; };
        // The requested duration is ignored: time passes only by passoNano, so the test takes no
        // real time and can run the clock backwards.
        f.attendi = [this](std::chrono::nanoseconds) {
            adesso = static_cast<std::uint64_t>(static_cast<std::int64_t>(adesso) + passoNano);
            // The hook is optional, and calling an empty std::function would throw.
            if (duranteLAttesa) duranteLAttesa();
        };
        // A fixed number of cores keeps the expected percentages the same on every machine.
        f.core = 2;
        return f;
    }
    // secondi is the processor time used since the start, not in an interval. The start time is
    // fixed at 50, so writing the same pid again with more seconds reads as the same process
    // having worked on.
    void processo(int pid, const std::string& eseguibile, double secondi, std::uint64_t residenti = 300) {
        prova::scriviProcesso(proc.percorso(), {.pid = pid, .nome = "p", .avvio = 50, .utente = prova::ticchiPerSecondi(secondi),
                                                .residenti = residenti, .condivise = 100, .eseguibile = eseguibile});
    }
};

TEST_F(MisuraStrumenti, QuotaDiTuttiICoreEMemoriaPropria) {
    const std::string strumento = "/opt/" + AppDelProduttore::nomi().front() + ".app/Contents/MacOS/x";
    processo(10, "/usr/bin/whatsapp-for-linux", 1);
    processo(11, "/opt/WhatsApp.app/Contents/MacOS/helper", 2);
    processo(12, "/usr/bin/telegram-desktop", 1);
    processo(13, strumento, 3);
    processo(14, "/usr/bin/altro", 1);
    prova::scriviProcesso(proc.percorso(), {.pid = 2, .nome = "kthreadd", .delKernel = true});
    // Processes 10 and 11 each work half a second more. Process 13 is not rewritten, so its share
    // must come out as 0 even though it already has 3 seconds behind it.
    duranteLAttesa = [&] {
        processo(10, "/usr/bin/whatsapp-for-linux", 1.5);
        processo(11, "/opt/WhatsApp.app/Contents/MacOS/helper", 2.5);
        fs::remove_all(proc / "12");   // Telegram quits meanwhile
    };
    const auto [strumenti, chat] = Strumenti::misura(1, fonti());
    // Own memory is the resident pages less the shared ones: 300 - 100 = 200 pages for each
    // process, hence twice that for the two WhatsApp ones below.
    const std::uint64_t propria = 200 * prova::bytePagina();
    ASSERT_EQ(strumenti.size(), 1u);
    EXPECT_EQ(strumenti[0], (Strumenti::Misura{AppDelProduttore::nomi().front(), 1, 0, propria, 0}));
    ASSERT_EQ(chat.size(), 1u) << "a chat app whose processes all ended is left out";
    EXPECT_EQ(chat[0].nome, "WhatsApp");
    EXPECT_EQ(chat[0].processi, 2);
    // 0.5 s + 0.5 s of work over 1 s on 2 cores is 1 / 2, or 50%. The tolerance leaves room for
    // seconds turned into whole ticks.
    EXPECT_NEAR(chat[0].cpu, 50, 0.5) << "one second of work in one second on two cores";
    EXPECT_EQ(chat[0].memoria, 2 * propria);
}

TEST_F(MisuraStrumenti, OrologioIndietroNumeroRiusatoETabellaVuota) {
    processo(10, "/usr/bin/whatsapp-for-linux", 5);
    passoNano = -1'000'000'000;
    // Four more seconds of work, from 5 to 9, set against an interval of minus one second: the app
    // stays in the list and only its share falls to 0.
    duranteLAttesa = [&] { processo(10, "/usr/bin/whatsapp-for-linux", 9); };
    auto chat = Strumenti::misura(1, fonti()).second;
    ASSERT_EQ(chat.size(), 1u);
    EXPECT_EQ(chat[0].cpu, 0) << "a clock that went back measures nothing";

    passoNano = 1'000'000'000;
    duranteLAttesa = [&] {
        // Same pid, same program and same processor time as the first reading; only the start time
        // differs, 999 against 50, and that alone must tell the two apart.
        prova::scriviProcesso(proc.percorso(), {.pid = 10, .nome = "p", .avvio = 999, .utente = prova::ticchiPerSecondi(9),
                                                .eseguibile = "/usr/bin/whatsapp-for-linux"});
    };
    EXPECT_TRUE(Strumenti::misura(1, fonti()).second.empty()) << "a number reused meanwhile is another program";

    // The hook above is still set and would write process 10 back during a wait. A process found
    // only by the second reading has nothing to be compared with, so both lists must stay empty.
    fs::remove_all(proc / "10");
    const auto vuota = Strumenti::misura(1, fonti());
    EXPECT_TRUE(vuota.first.empty());
    EXPECT_TRUE(vuota.second.empty());
}

// A tool written as a script is known by the script an interpreter runs; a
// program that is no interpreter is known by its own path only.
TEST_F(MisuraStrumenti, LoScriptDiUnInterprete) {
    const std::string nome = AppDelProduttore::nomi().back();
    const std::string script = std::string("/opt/") + nome + ".app/Contents/Resources/main.py";
    processo(20, "/usr/bin/python3", 1);
    processo(21, "/usr/bin/editor", 1);
    for (const int pid : {20, 21}) {
        // Arguments in cmdline are each closed by a NUL. It is appended as a char because a "\0"
        // literal would count as an empty string and add nothing.
        const std::string argomenti = std::string(pid == 20 ? "python3" : "editor") + '\0' + script + '\0';
        prova::scriviFile(proc / std::to_string(pid) / "cmdline", argomenti);
    }
    const auto strumenti = Strumenti::misura(1, fonti()).first;
    ASSERT_EQ(strumenti.size(), 1u);
    EXPECT_EQ(strumenti[0].nome, nome);
    EXPECT_EQ(strumenti[0].processi, 1) << "the editor that opened the script is not the tool";
}

}  // namespace
}  // namespace velto
