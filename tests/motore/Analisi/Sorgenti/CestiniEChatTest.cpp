// Bins; chat media of WhatsApp and Telegram.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include "AiutiSorgenti.h"
#include "motore/Analisi/SorgentiAnalisi.h"
#include "motore/Analisi/TabelleCorsa.h"
#include "motore/Analisi/Sorgenti/CestiniEBackup.h"
#include "motore/Analisi/Sorgenti/MediaChat.h"
#include "motore/Analisi/PesoPercorso.h"
#include "motore/Analisi/ValoriAnalisi.h"
#include "motore/Formato/Lingua.h"
#include "motore/Pulizia/AzioniPulizia.h"
#include "piattaforma/Impostazioni.h"
#include "piattaforma/Montaggi.h"
#include "supporto/Fixture.h"

namespace velto::prova {
namespace {

namespace fs = std::filesystem;

// Runs SQL on a database made by the test; the connection is handed back open when asked.
sqlite3* database(const fs::path& p, const std::string& sql, bool tieniAperto = false) {
    // SQLite creates a missing database file but not the folders above it.
    fs::create_directories(p.parent_path());
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
    // Runs all the statements in the string and stops at the first that fails. The checks here are
    // of the non-fatal kind, since the fatal ones cannot be used in a function that returns a
    // value.
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    // The caller now owns the connection and must close it; until then its locks and any open
    // transaction last.
    if (tieniAperto) return db;
    sqlite3_close(db);
    return nullptr;
}

// Sets up the same surroundings as a real run, with places, clock and tables renewed for each
// test. The tables collect items from every source called on them, so a test that scans more than
// once clears voci in between.
class CestiniEChat : public ::testing::Test {
protected:
    LuoghiDiProva luoghi;
    OrologioFermo orologio;
    TabelleCorsa analisi = tabelleDellaCorsa(GradoControllo::profondo);

    void SetUp() override {
        impostaLingua(Lingua{"it_IT", "UTC"});
        impostaPrimaPuliziaProfonda(false);
        impostaCartelleRiservate({});
        // No disks unless a test lists some, so the count of items does not depend on the machine.
        impostaFonteMontaggi([] { return std::vector<Montaggio>{}; });
    }
    void TearDown() override {
        // Drops the source a test may have set, whose captured references end with the test body.
        impostaFonteMontaggi({});
        impostaPrimaPuliziaProfonda(std::nullopt);
        impostaLingua(std::nullopt);
    }
    fs::path casa() const { return luoghi.casa(); }
    // The chat tests build the databases and the media folder under this one path, where the chat
    // source looks for them.
    fs::path whatsapp() const { return casa() / "Library/Group Containers/group.net.whatsapp.WhatsApp.shared"; }
};

TEST_F(CestiniEChat, cestinoDellUtenteEDeiDischi) {
    const fs::path cestino = luoghi.luoghi().cestino();
    scriviFile(cestino / "files/.DS_Store", "x");
    // First run with just a Finder file in the Trash: no item, so the tables are still empty for
    // the second run.
    sorgentiAnalisi().guardaCestiniEBackup(analisi);
    EXPECT_TRUE(analisi.voci.elenco().empty());

    fileAllocato(cestino / "files/vecchio.iso", 2 * MiB);
    scriviFile(cestino / "info/vecchio.iso.trashinfo", "[Trash Info]\nPath=/x/vecchio.iso\n");
    // A record whose item is gone: emptying the Trash takes it too.
    scriviFile(cestino / "info/sparito.txt.trashinfo", "[Trash Info]\nPath=/x/sparito.txt\n");
    // A local disk under the removable-media folder, one outside it, one over the network.
    const fs::path media = luoghi.luoghi().cartelleVolumi().front();
    const std::string uid = std::to_string(::getuid());
    const fs::path chiavetta = media / "Chiavetta Blu";
    fileAllocato(chiavetta / (".Trash-" + uid) / "files/a", 2 * MiB);
    // Two files, so that the title has to use the plural.
    fileAllocato(chiavetta / (".Trash-" + uid) / "files/b", 2 * MiB);
    const fs::path rete = media / "Rete";
    // The disk sits among the removable ones, but it is mounted as nfs4 below and is left alone.
    fileAllocato(rete / (".Trash-" + uid) / "files/a", 2 * MiB);
    // A shared ".Trash" counts only as a real folder with the sticky bit, never through a link.
    const fs::path condiviso = media / "Condiviso";
    fileAllocato(condiviso / ".Trash" / uid / "files/a", 2 * MiB);
    // Without the sticky bit the shared folder would not be accepted; the other permissions are
    // kept.
    fs::permissions(condiviso / ".Trash", fs::perms::sticky_bit, fs::perm_options::add);
    const fs::path trappola = media / "Trappola";
    fs::create_directories(trappola);
    // Leads to a folder that is valid in itself, so what is tested is the refusal of the link.
    fs::create_directory_symlink(condiviso / ".Trash", trappola / ".Trash");
    const fs::path fuori = luoghi.radice() / "mnt/Altro";
    // A local ext4 disk with the user's own Trash, kept out by its place alone.
    fileAllocato(fuori / (".Trash-" + uid) / "files/a", 2 * MiB);
    impostaFonteMontaggi([&] {
        return std::vector<Montaggio>{{"/", "ext4", "/dev/vda1"},
                                      {chiavetta.string(), "vfat", "/dev/sdb1"},
                                      {rete.string(), "nfs4", "server:/casa"},
                                      {fuori.string(), "ext4", "/dev/sdc1"},
                                      {condiviso.string(), "ext4", "/dev/sdd1"},
                                      {trappola.string(), "ext4", "/dev/sde1"}};
    });
    sorgentiAnalisi().guardaCestiniEBackup(analisi);
    // Stops here on a wrong count, since the lines below read positions 0 to 2.
    ASSERT_EQ(analisi.voci.elenco().size(), 3u);
    const VoceSpazio& mio = analisi.voci.elenco()[0];
    EXPECT_EQ(mio.titolo, "Svuota il Cestino (1 elemento)");
    EXPECT_EQ(mio.percorsi, (std::vector<std::string>{(cestino / "files/vecchio.iso").string(),
                                                      (cestino / "info/vecchio.iso.trashinfo").string(),
                                                      (cestino / "info/sparito.txt.trashinfo").string()}));
    EXPECT_EQ(mio.azione, VoceSpazio::Azione::elimina());
    // The Trash is offered but not chosen beforehand.
    EXPECT_FALSE(mio.consigliato);
    {
        EsitoSpazio esito;
        // Carries out the proposal for real, orphan record included: listing the paths is not
        // enough if a record stays behind.
        EXPECT_EQ(eseguiAzione(PassoPulizia{mio, mio.percorsi, std::nullopt}, esito), std::nullopt);
        EXPECT_TRUE(fs::is_empty(cestino / "info")) << "an emptied Trash keeps no record";
        EXPECT_FALSE(fs::exists(cestino / "files/vecchio.iso"));
    }
    EXPECT_EQ(analisi.voci.elenco()[1].titolo, "Svuota il Cestino del disco «Chiavetta Blu» (2 elementi)");
    EXPECT_EQ(analisi.voci.elenco()[2].titolo, "Svuota il Cestino del disco «Condiviso» (1 elemento)");
}

// A phone's backup and a photo library are the other system's: the Trash's
// step finds neither, and says nothing of them.
TEST_F(CestiniEChat, nessunBackupNeLibreriaFotoDellAltroSistema) {
    scriviFile(casa() / "Pictures/Foto.PhotosLibrary/x", "x");
    const fs::path backup = casa() / "Library/Application Support/MobileSync/Backup";
    fileAllocato(backup / "00008030-A/Manifest.db", 3 * MiB);
    ValoreImpostazione info{MappaImpostazioni{{"Device Name", {std::string("iPhone di Anna")}}}};
    // A well-formed description makes this look like a complete backup, so finding nothing is not
    // due to a read error.
    ASSERT_TRUE(scriviPlistAtomico(backup / "00008030-A/Info.plist", info));

    sorgentiAnalisi().guardaCestiniEBackup(analisi);
    EXPECT_TRUE(analisi.voci.avvisi().empty());
    EXPECT_TRUE(analisi.voci.elenco().empty());
}

TEST_F(CestiniEChat, chatDiWhatsAppConNomiDaCopiePrivate) {
    const fs::path media = whatsapp() / "Message/Media";
    // One chat with a name and one with an empty name: the second is on record and still has to be
    // treated as not found.
    database(whatsapp() / "ChatStorage.sqlite",
             "CREATE TABLE ZWACHATSESSION (Z_PK INTEGER PRIMARY KEY, ZCONTACTJID TEXT, ZPARTNERNAME TEXT);"
             "INSERT INTO ZWACHATSESSION VALUES (1, '391111@s.whatsapp.net', 'Mamma');"
             "INSERT INTO ZWACHATSESSION VALUES (2, '392222@s.whatsapp.net', '');");
    // Two ways from a linked identifier to a name: 777 leads to the number 391111 and so to that
    // chat's name, while 888 carries a display name of its own.
    database(whatsapp() / "LID.sqlite",
             "CREATE TABLE ZWAPHONENUMBERLIDPAIR (ZLID TEXT, ZPHONENUMBER TEXT);"
             "INSERT INTO ZWAPHONENUMBERLIDPAIR VALUES ('777', '391111');"
             "CREATE TABLE ZWALIDPROPERTIES (ZLID TEXT, ZDISPLAYNAME TEXT);"
             "INSERT INTO ZWALIDPROPERTIES VALUES ('888', 'Luca');");
    // Four folders of 300 MiB each get an item. The next two, of 2 and 3 MiB, are joined in one,
    // which makes five in all. The one-byte folder, the hidden one and the loose file are in none
    // of them.
    fileAllocato(media / "391111@s.whatsapp.net/video.mp4", 300 * MiB);
    fileAllocato(media / "777@lid/foto.jpg", 300 * MiB);
    fileAllocato(media / "392222@s.whatsapp.net/x", 300 * MiB);
    fileAllocato(media / "1203@g.us/x", 300 * MiB);
    fileAllocato(media / "888@lid/x", 2 * MiB);
    fileAllocato(media / "999@s.whatsapp.net/x", 3 * MiB);
    scriviFile(media / "minuscola@s.whatsapp.net/x", "x");
    fileAllocato(media / ".nascosta/x", 5 * MiB);
    fileAllocato(media / "sciolto.bin", 5 * MiB);
    // Taken before the lock, to compare byte by byte once the scan is over.
    const auto primaDb = leggiFile(whatsapp() / "ChatStorage.sqlite");
    // The app holds its database locked while it runs.
    sqlite3* aperta = database(whatsapp() / "ChatStorage.sqlite", "BEGIN EXCLUSIVE; UPDATE ZWACHATSESSION SET Z_PK = Z_PK;", true);

    // The exclusive lock keeps other connections from reading the database in place, so the names
    // can only come from a copy of the file.
    sorgentiAnalisi().guardaChat(analisi);
    // The transaction was never committed, so closing undoes it; the comparison that follows sees
    // just what the scan might have changed.
    sqlite3_close(aperta);
    EXPECT_EQ(leggiFile(whatsapp() / "ChatStorage.sqlite"), primaDb);
    // No side file may appear next to the app's own database either.
    EXPECT_FALSE(fs::exists(whatsapp() / "ChatStorage.sqlite-wal"));
    // With the error code, a missing cache folder gives an empty loop; without it the iterator
    // would throw.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(luoghi.luoghi().cacheApp(), ec))
        ADD_FAILURE() << "private copy left behind: " << e.path();
    EXPECT_TRUE(voceConTitolo(analisi.voci.elenco(), "Mamma"));
    const auto* lid = voceConTitolo(analisi.voci.elenco(), "Mamma");
    ASSERT_TRUE(lid);
    int mamme = 0, perse = 0;
    for (const auto& v : analisi.voci.elenco()) {
        // Adds 1 for a match and 0 otherwise. The titles must be counted because two items share
        // the same one, which a lookup by title would not show.
        mamme += v.titolo == "Mamma";
        perse += v.titolo == "Una chat che non trovo più";
        EXPECT_EQ(v.app, std::optional<std::string>("WhatsApp"));
        EXPECT_TRUE(v.appChiusa);
        // Chat media cannot be downloaded again for certain, so it goes to the Trash and is not
        // chosen beforehand.
        EXPECT_EQ(v.azione, VoceSpazio::Azione::cestino());
        EXPECT_FALSE(v.consigliato);
    }
    EXPECT_EQ(mamme, 2);   // the chat and its linked identifier
    EXPECT_EQ(perse, 1);   // an empty name is a chat no longer found
    // An unknown identifier ending in "@g.us" is a group and gets the group's wording, not that of
    // a lost chat.
    const auto* gruppo = voceConTitolo(analisi.voci.elenco(), "Un gruppo che non trovo più");
    ASSERT_TRUE(gruppo);
    EXPECT_TRUE(gruppo->spiegazione.starts_with("Non è più fra le tue chat"));
    const auto* leggere = voceConTitolo(analisi.voci.elenco(), "Altre 2 chat (sotto i 300 MB)");
    ASSERT_TRUE(leggere);
    // The folders of 888 and 999; the one-byte folder is not among them, nor in the count in the
    // title.
    EXPECT_EQ(leggere->percorsi.size(), 2u);
    EXPECT_EQ(analisi.voci.elenco().size(), 5u);
    // The files of the six listed chats alone make 1205 MiB, and the total must be above that.
    EXPECT_GT(analisi.mediaChat.byteWhatsApp, 4 * 300 * MiB + 5 * MiB);
    EXPECT_TRUE(analisi.mediaChat.appConVoci.contains("whatsapp"));
}

TEST_F(CestiniEChat, databaseRottoOMancante) {
    const fs::path media = whatsapp() / "Message/Media";
    fileAllocato(media / "391111@s.whatsapp.net/video.mp4", 300 * MiB);
    // No identity database beside the chats: the chats' own names still count.
    database(whatsapp() / "ChatStorage.sqlite",
             "CREATE TABLE ZWACHATSESSION (ZCONTACTJID TEXT, ZPARTNERNAME TEXT);"
             "INSERT INTO ZWACHATSESSION VALUES ('391111@s.whatsapp.net', 'Mamma');");
    // This table also lacks the Z_PK column, so reading the names must not depend on it.
    sorgentiAnalisi().guardaChat(analisi);
    ASSERT_EQ(analisi.voci.elenco().size(), 1u);
    EXPECT_EQ(analisi.voci.elenco()[0].titolo, "Mamma");
    // Items pile up in the tables, so without this the next count would be two.
    analisi.voci = {};
    // The file opens, but its first bytes are not the SQLite header, so reading fails. The media
    // still gets its item, with the title for an unknown chat.
    scriviFile(whatsapp() / "ChatStorage.sqlite", std::string(4096, 'z'));
    sorgentiAnalisi().guardaChat(analisi);
    ASSERT_EQ(analisi.voci.elenco().size(), 1u);
    EXPECT_EQ(analisi.voci.elenco()[0].titolo, "Una chat che non trovo più");
    analisi.voci = {};
    // No database at all ends the same way: names are a help, and the item depends on the media
    // folder alone.
    fs::remove(whatsapp() / "ChatStorage.sqlite");
    sorgentiAnalisi().guardaChat(analisi);
    ASSERT_EQ(analisi.voci.elenco().size(), 1u);
    EXPECT_EQ(analisi.voci.elenco()[0].titolo, "Una chat che non trovo più");
}

TEST_F(CestiniEChat, senzaMediaNienteWhatsApp) {
    // The path exists but cannot be listed as a folder, so the app must not be marked as having
    // items.
    scriviFile(whatsapp() / "Message/Media", "un file, non una cartella");
    sorgentiAnalisi().guardaChat(analisi);
    EXPECT_TRUE(analisi.voci.elenco().empty());
    EXPECT_FALSE(analisi.mediaChat.appConVoci.contains("whatsapp"));
}

TEST_F(CestiniEChat, dueContenitoriDiTelegram) {
    const fs::path gruppi = casa() / "Library/Group Containers";
    // The prefix and the case differ between the two, so a container is recognised by the rest of
    // its name, whatever the case.
    for (const char* nome : {"6N38VWS5BX.ru.keepcoder.Telegram", "ALTRO.RU.KEEPCODER.TELEGRAM"}) {
        // Two places in each container, media and temporary files: two containers give four items.
        fileAllocato(gruppi / nome / "stable/account-1/postbox/media/a", 2 * MiB);
        fileAllocato(gruppi / nome / "stable/temp/b", 2 * MiB);
    }
    sorgentiAnalisi().guardaChat(analisi);
    ASSERT_EQ(analisi.voci.elenco().size(), 4u);
    // The titles repeat across the containers, so the identifiers must tell the items apart; a set
    // drops duplicates, and four must remain.
    std::set<std::string> id;
    int media = 0;
    for (const auto& v : analisi.voci.elenco()) {
        id.insert(v.id);
        EXPECT_EQ(v.app, std::optional<std::string>("Telegram"));
        // Emptied in place, unlike the WhatsApp folders, which are moved to the Trash.
        EXPECT_EQ(v.azione, VoceSpazio::Azione::svuota());
        if (v.titolo == "Media già visti in Telegram") {
            ++media;
            EXPECT_FALSE(v.consigliato);
        } else {
            EXPECT_EQ(v.titolo, "File temporanei di Telegram");
            EXPECT_TRUE(v.consigliato);
        }
    }
    // With four items in all and two of them media, the other two went through the branch for
    // temporary files.
    EXPECT_EQ(media, 2);
    EXPECT_EQ(id.size(), 4u);
    EXPECT_TRUE(analisi.mediaChat.appConVoci.contains("telegram"));
}

}  // namespace
}  // namespace velto::prova
