/*
 * Runs the simulator source against a fake Xcode and reads the items it leaves in the run's
 * tables. A shell script stands in for simctl and prints two listing files, one for devices and
 * one for runtimes, while device folders with real allocated bytes give the sizes. A test installs
 * the script, writes the listings and lays out the folders before it calls the source, because the
 * script reads the files when it is run. Items gather in the same tables from call to call, so a
 * test that counts them again first builds new tables.
 */
#include "motore/Analisi/Sorgenti/Simulatori.h"

#include "motore/Analisi/Sorgenti/AiutiSorgenti.h"
#include "motore/Analisi/Sorgenti/ProvaSorgenti.h"
#include "motore/Formato/FormatoData.h"
#include "motore/Analisi/ComandoPermesso.h"

namespace velto::prova {
namespace {

// These have the full 8-4-4-4-12 form of an identifier; the tests set them against keys such as
// "all" or "a", which must give no item.
constexpr const char* uuidA = "AAAAAAAA-1111-2222-3333-444444444444";
constexpr const char* uuidB = "BBBBBBBB-1111-2222-3333-444444444444";
constexpr const char* uuidC = "CCCCCCCC-1111-2222-3333-444444444444";
constexpr const char* ios = "com.apple.CoreSimulator.SimRuntime.iOS-17-2";

// A fixture Xcode whose simulator tool prints the two listings from files.
class Simulatori : public ProvaSorgenti {
protected:
    // The same instant is asked for twice, once to age a folder and once for the expected date, so
    // time must not move between the two.
    OrologioFermo fermo;
    fs::path dispositivi() const { return casa() / "Library/Developer/CoreSimulator/Devices"; }
    fs::path sviluppo() const { return radice() / "Applications/Xcode.app/Contents/Developer"; }

    // The script chooses by its first argument: "list" prints the devices, "runtime" the runtimes,
    // and other words print nothing. A body passed in replaces the whole script, which is how a
    // failing tool is made.
    void xcode(const std::string& corpoSh = "") {
        const fs::path elenchi = casa() / "elenchi";
        scriviStrumentoFinto(sviluppo() / "usr/bin/simctl",
                             corpoSh.empty() ? "case \"$1\" in list) cat '" + (elenchi / "dispositivi").string() +
                                                   "';; runtime) cat '" + (elenchi / "runtime").string() + "';; esac"
                                             : corpoSh);
    }
    void elenchi(const std::string& dispositivi, const std::string& runtime) {
        scriviFile(casa() / "elenchi/dispositivi", dispositivi);
        scriviFile(casa() / "elenchi/runtime", runtime);
    }
    void dispositivo(const std::string& udid, long long byte) { fileAllocato(dispositivi() / udid / "data/img", byte); }
    void guarda() { guardaSimulatori(dispositivi().string(), a->voci); }
};

// Six devices are listed and two give items. A is unavailable, so it is deleted whole; B holds 200
// MiB, just enough to offer erasing its data; C, at 199 MiB, falls short.
TEST_F(Simulatori, DispositiviNonPiuUsabiliEDatiDiProva) {
    xcode();
    elenchi(std::string(R"({"devices": {")") + ios + R"(": [
        {"udid": ")" + uuidA + R"(", "name": "iPhone 15", "isAvailable": false, "lastBootedAt": "2024-03-05T10:20:30Z"},
        {"udid": ")" + uuidB + R"(", "name": "iPad", "isAvailable": true},
        {"udid": ")" + uuidC + R"(", "name": "Piccolo"},
        {"udid": "all", "name": "Tutti"},
        {"udid": "../../Documents", "name": "Fuori"},
        {"udid": 7, "name": "Numero"}]}})",
            "{}");
    dispositivo(uuidA, 300 * MiB);
    dispositivo(uuidB, 200 * MiB);
    dispositivo(uuidC, 199 * MiB);
    // simctl reads the word "all" as every device, so this entry must give no command, even with a
    // folder large enough to be offered.
    dispositivo("all", 300 * MiB);
    fileAllocato(casa() / "Documents/tesi", 300 * MiB);
    // Creating the file also stamped its folders with the present time, so all three levels are
    // set back and none is newer than the date expected below.
    for (const char* p : {"data/img", "data", ""}) impostaModifica(dispositivi() / uuidB / p, fermo.fa(giorni(3)));
    guarda();

    ASSERT_EQ(a->voci.elenco().size(), 2u) << titoli();
    const auto* guasto = voce("Simulatore iPhone 15 che Xcode non può più usare");
    ASSERT_NE(guasto, nullptr) << titoli();
    EXPECT_EQ(guasto->azione, VoceSpazio::Azione::comandoDi(std::string("xcrun simctl delete ") + uuidA));
    // The item names the tool and not the device folder, since the removal is a command and not a
    // deletion of paths.
    EXPECT_EQ(guasto->percorsi, std::vector<std::string>{"xcrun simctl"});
    EXPECT_GE(guasto->byte, 300 * MiB);
    EXPECT_EQ(guasto->contato, guasto->byte);
    EXPECT_TRUE(guasto->consigliato);
    EXPECT_FALSE(guasto->app);
    ASSERT_TRUE(guasto->data);
    // 2024-03-05T10:20:30Z in seconds since 1970.
    EXPECT_EQ(guasto->data->secondiDal1970(), 1709634030.0);

    // The runtime listing is empty here, so "iOS 17.2" can only come from the device list's key,
    // which ends in "iOS-17-2".
    const auto* dati = voce("Simulatore iPad (iOS 17.2): app di prova e dati");
    ASSERT_NE(dati, nullptr) << titoli();
    EXPECT_EQ(dati->app, "Simulator");
    EXPECT_TRUE(dati->appChiusa);
    EXPECT_FALSE(dati->consigliato);
    // Dated by the newest change inside the folder when the tool gives no boot date.
    EXPECT_EQ(dati->data, Momento::da(fermo.fa(giorni(3))));
    // The executor takes the command as a program with its arguments.
    const auto comando = comandoAmmesso(dati->azione.comando);
    ASSERT_TRUE(comando);
    EXPECT_EQ(comando->argomenti, (std::vector<std::string>{"simctl", "erase", uuidB}));
}

// Ten runtimes are listed and two give items. The others are refused for being marked not
// deletable, for a size that is zero, negative, too large for 64 signed bits, a string or absent,
// or for a key that is not an identifier.
TEST_F(Simulatori, RuntimeInOrdineConUtentiETaglieStrane) {
    xcode();
    // These devices have no folders and give no items of their own, but they still count as users
    // of the iOS runtime. No device is listed for watchOS, which leaves that runtime unused.
    std::string elenco = std::string(R"({"devices": {")") + ios + R"(": [
        {"udid": "1", "name": "Uno"}, {"udid": "2", "name": "Due"}, {"udid": "3", "name": "Tre"},
        {"udid": "4", "name": "Quattro"}]}})";
    const auto runtime = [](const char* chiave, const std::string& campi) {
        return std::string("\"") + chiave + "\": {" + campi + "}";
    };
    const std::string watch = R"("runtimeIdentifier": "com.apple.CoreSimulator.SimRuntime.watchOS-10-2", "version": "10.2")";
    elenchi(elenco,
            "{" + runtime(uuidB, R"("runtimeIdentifier": ")" + std::string(ios) +
                                     R"(", "version": "17.2", "sizeBytes": 7.5e9, "lastUsedAt": "2024-03-05T10:20:30+01:00")") +
                "," + runtime(uuidA, watch + R"(, "sizeBytes": 4000000000, "deletable": true)") +
                "," + runtime("00000000-0000-0000-0000-000000000001", watch + R"(, "sizeBytes": 5e9, "deletable": false)") +
                "," + runtime("00000000-0000-0000-0000-000000000002", watch + R"(, "sizeBytes": 0)") +
                "," + runtime("00000000-0000-0000-0000-000000000003", watch + R"(, "sizeBytes": -4000000000)") +
                "," + runtime("00000000-0000-0000-0000-000000000004", watch + R"(, "sizeBytes": 1e30)") +
                "," + runtime("00000000-0000-0000-0000-000000000005", watch + R"(, "sizeBytes": 18446744073709551615)") +
                "," + runtime("00000000-0000-0000-0000-000000000006", watch + R"(, "sizeBytes": "4000000000")") +
                "," + runtime("00000000-0000-0000-0000-000000000007", watch) +
                "," + runtime("com.apple.x all", watch + R"(, "sizeBytes": 4000000000)") + "}");
    guarda();

    ASSERT_EQ(a->voci.elenco().size(), 2u) << titoli();
    // The runtime never used comes first, though it is listed second and is the smaller of the
    // two.
    const auto& mai = a->voci.elenco()[0];
    EXPECT_EQ(mai.titolo, "Sistema watchOS 10.2 per i simulatori, mai usato");
    EXPECT_EQ(mai.spiegazione,
              "Il sistema che Xcode usa per far girare i simulatori di watchOS 10.2. Mai usato, nessun simulatore lo usa.");
    EXPECT_TRUE(mai.cosaPerdi.ends_with("). Nessun simulatore lo usa.")) << mai.cosaPerdi;
    EXPECT_EQ(mai.azione.comando, std::string("xcrun simctl runtime delete ") + uuidA);
    EXPECT_FALSE(mai.data);

    const auto& usato = a->voci.elenco()[1];
    EXPECT_EQ(usato.titolo, "Sistema iOS 17.2 per i simulatori");
    EXPECT_EQ(usato.byte, 7'500'000'000);
    EXPECT_EQ(usato.percorsi, std::vector<std::string>{"xcrun simctl runtime"});
    // Momento is built here from seconds of another epoch, hence the subtraction. With its +01:00
    // offset, 10:20:30 is 09:20:30 UTC, 3600 seconds before the same clock time with Z in the test
    // above.
    const Momento uso{1709630430.0 - Momento::differenza1970};
    EXPECT_EQ(usato.data, uso);
    // All four devices are counted, but only the first three are named.
    EXPECT_EQ(usato.spiegazione, "Il sistema che Xcode usa per far girare i simulatori di iOS 17.2. Usato l'ultima volta il " +
                                     giornoEMeseEsteso(uso.istante()) + " da 4 simulatori (Uno, Due, Tre).");
    // Sizes are shown in decimal units with a comma: 7.5e9 bytes become 7,5 GB.
    EXPECT_EQ(usato.cosaPerdi, "Per provare le app su iOS 17.2 Xcode lo riscarica (circa 7,5 GB). I simulatori che lo "
                               "usano restano, ma si accendono solo dopo averlo riscaricato.");
    EXPECT_FALSE(usato.consigliato);
}

TEST_F(Simulatori, StrumentoCheNonRispondeInJsonONonCE) {
    // This folder stays through the whole test, so an empty result comes from the tool's answer
    // and not from a lack of data on disk.
    dispositivo(uuidA, 300 * MiB);
    const std::string dispositivoGuasto = std::string(R"({"devices": {"r": [{"udid": ")") + uuidA +
                                          R"(", "name": "X", "isAvailable": false}]}})";
    guarda();
    EXPECT_TRUE(a->voci.elenco().empty()) << "no Xcode, no items";

    xcode("echo 'simctl: errore' >&2; exit 1");
    guarda();
    EXPECT_TRUE(a->voci.elenco().empty()) << titoli();

    xcode();
    const std::string unRuntime = std::string(R"({")") + uuidB + R"(": {"sizeBytes": 4000000000}})";
    // The two listings are read independently: whichever way the device list is malformed, the
    // valid runtime is still offered, even with no name or version.
    for (const std::string& sbagliato : {std::string(R"({"devices": [1, 2]})"), std::string(R"({"devices": {"r": [1]}})"),
                                         std::string("[]"), std::string("{\"devices\": {"), std::string("")}) {
        elenchi(sbagliato, unRuntime);
        guarda();
        ASSERT_EQ(a->voci.elenco().size(), 1u) << sbagliato << "\n" << titoli();
        EXPECT_TRUE(a->voci.elenco()[0].titolo.starts_with("Sistema ")) << titoli();
        // Without new tables the runtime of this round would still be there in the next, and the
        // count of one would fail.
        a = std::make_unique<TabelleCorsa>(tabelleDellaCorsa(GradoControllo::intermedio));
    }
    // The reverse case: the device list is good, while "a" is not an identifier and "b" is not an
    // object, so only the device is offered.
    elenchi(dispositivoGuasto, R"({"a": {"sizeBytes": 4000000000}, "b": 3})");
    guarda();
    ASSERT_EQ(a->voci.elenco().size(), 1u) << titoli();
    EXPECT_EQ(a->voci.elenco()[0].titolo, "Simulatore X che Xcode non può più usare");
}

TEST_F(Simulatori, SoloDopoLaCartellaDiXcode) {
    xcode();
    elenchi(std::string(R"({"devices": {"r": [{"udid": ")") + uuidA + R"(", "name": "X", "isAvailable": false}]}})", "{}");
    dispositivo(uuidA, 300 * MiB);
    // Goes through the Xcode source instead of calling the simulator one directly, which proves
    // that the first leads to the second.
    sorgentiAnalisi().guardaXcode(*a);
    EXPECT_NE(voce("Simulatore X che Xcode non può più usare"), nullptr) << titoli();

    // The tool and its listing remain in place; only the developer folder goes, and that alone
    // must leave the new tables empty.
    fs::remove_all(casa() / "Library/Developer");
    a = std::make_unique<TabelleCorsa>(tabelleDellaCorsa(GradoControllo::intermedio));
    sorgentiAnalisi().guardaXcode(*a);
    EXPECT_TRUE(a->voci.elenco().empty()) << titoli();
}

}  // namespace
}  // namespace velto::prova
