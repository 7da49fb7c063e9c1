// The Trash of the user and of the other disks.
#include <gtest/gtest.h>
#include <unistd.h>

#include "AiutiSorgenti.h"
#include "motore/Analisi/SorgentiAnalisi.h"
#include "motore/Analisi/TabelleCorsa.h"
#include "motore/Analisi/Sorgenti/CestiniEBackup.h"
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

// Test places, a stopped clock and fresh tables for each test. Language, reserved folders and
// mounts are set outside the object, so they must be put in a known state before each test.
class Cestini : public ::testing::Test {
protected:
    LuoghiDiProva luoghi;
    OrologioFermo orologio;
    TabelleCorsa analisi = tabelleDellaCorsa(GradoControllo::profondo);

    void SetUp() override {
        // The titles are compared as Italian text, so the language cannot be left to the machine.
        impostaLingua(Lingua{"it_IT", "UTC"});
        impostaPrimaPuliziaProfonda(false);
        impostaCartelleRiservate({});
        // With no mounts given, the real disks of the machine stay out of the results until a test
        // supplies its own.
        impostaFonteMontaggi([] { return std::vector<Montaggio>{}; });
    }
    void TearDown() override {
        // The source set by the disk test holds references to that test's local variables, which
        // are gone by now, so it must not stay installed.
        impostaFonteMontaggi({});
        impostaPrimaPuliziaProfonda(std::nullopt);
        impostaLingua(std::nullopt);
    }
    fs::path casa() const { return luoghi.casa(); }
};

TEST_F(Cestini, cestinoDellUtenteEDeiDischi) {
    const fs::path cestino = luoghi.luoghi().cestino();
    // A Trash holding nothing but this Finder file counts as empty.
    scriviFile(cestino / "files/.DS_Store", "x");
    sorgentiAnalisi().guardaCestiniEBackup(analisi);
    EXPECT_TRUE(analisi.voci.elenco().empty());

    fileAllocato(cestino / "files/vecchio.iso", 2 * MiB);
    scriviFile(cestino / "info/vecchio.iso.trashinfo", "[Trash Info]\nPath=/x/vecchio.iso\n");
    // A record whose item is gone: emptying the Trash takes it too.
    scriviFile(cestino / "info/sparito.txt.trashinfo", "[Trash Info]\nPath=/x/sparito.txt\n");
    // A local disk under the removable-media folder, one outside it, one over the network.
    const fs::path media = luoghi.luoghi().cartelleVolumi().front();
    // Each user has a separate folder on a disk: user 1000 finds it as ".Trash-1000".
    const std::string uid = std::to_string(::getuid());
    const fs::path chiavetta = media / "Chiavetta Blu";
    fileAllocato(chiavetta / (".Trash-" + uid) / "files/a", 2 * MiB);
    fileAllocato(chiavetta / (".Trash-" + uid) / "files/b", 2 * MiB);
    const fs::path rete = media / "Rete";
    // Same content as the local disk, and under the same media folder: the network file system
    // type alone keeps it out.
    fileAllocato(rete / (".Trash-" + uid) / "files/a", 2 * MiB);
    // A shared ".Trash" counts only as a real folder with the sticky bit, never through a link.
    const fs::path condiviso = media / "Condiviso";
    fileAllocato(condiviso / ".Trash" / uid / "files/a", 2 * MiB);
    // Added to the permissions already there; replacing them would take away the right to enter
    // the folder.
    fs::permissions(condiviso / ".Trash", fs::perms::sticky_bit, fs::perm_options::add);
    const fs::path trappola = media / "Trappola";
    fs::create_directories(trappola);
    // Followed, this link would list the content of "Condiviso" a second time under another disk.
    fs::create_directory_symlink(condiviso / ".Trash", trappola / ".Trash");
    // Local and with a proper Trash, but outside the folders where removable disks appear, so it
    // gives no item.
    const fs::path fuori = luoghi.radice() / "mnt/Altro";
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
    // One for the user and one each for "Chiavetta Blu" and "Condiviso"; the other four mounts add
    // nothing.
    ASSERT_EQ(analisi.voci.elenco().size(), 3u);
    const VoceSpazio& mio = analisi.voci.elenco()[0];
    EXPECT_EQ(mio.titolo, "Svuota il Cestino (1 elemento)");
    // The item with its own record, then the orphan record. The title counts just the item, hence
    // one element for three paths.
    EXPECT_EQ(mio.percorsi, (std::vector<std::string>{(cestino / "files/vecchio.iso").string(),
                                                      (cestino / "info/vecchio.iso.trashinfo").string(),
                                                      (cestino / "info/sparito.txt.trashinfo").string()}));
    EXPECT_EQ(mio.azione, VoceSpazio::Azione::elimina());
    EXPECT_FALSE(mio.consigliato);
    {
        EsitoSpazio esito;
        // Runs the item just found through the real cleaning step, with all its paths. The empty
        // result means no error.
        EXPECT_EQ(eseguiAzione(PassoPulizia{mio, mio.percorsi, std::nullopt}, esito), std::nullopt);
        // Only the content goes: is_empty would throw if the folder itself had been removed.
        EXPECT_TRUE(fs::is_empty(cestino / "info")) << "an emptied Trash keeps no record";
        EXPECT_FALSE(fs::exists(cestino / "files/vecchio.iso"));
    }
    EXPECT_EQ(analisi.voci.elenco()[1].titolo, "Svuota il Cestino del disco «Chiavetta Blu» (2 elementi)");
    EXPECT_EQ(analisi.voci.elenco()[2].titolo, "Svuota il Cestino del disco «Condiviso» (1 elemento)");
}

// A phone's backup and a photo library are the other system's: the Trash's
// step finds neither, and says nothing of them.
TEST_F(Cestini, nessunBackupNeLibreriaFotoDellAltroSistema) {
    scriviFile(casa() / "Pictures/Foto.PhotosLibrary/x", "x");
    const fs::path backup = casa() / "Library/Application Support/MobileSync/Backup";
    fileAllocato(backup / "00008030-A/Manifest.db", 3 * MiB);
    ValoreImpostazione info{MappaImpostazioni{{"Device Name", {std::string("iPhone di Anna")}}}};
    // The backup has a readable description and 3 MiB of data, so the silence below does not come
    // from a broken or tiny one.
    ASSERT_TRUE(scriviPlistAtomico(backup / "00008030-A/Info.plist", info));

    sorgentiAnalisi().guardaCestiniEBackup(analisi);
    EXPECT_TRUE(analisi.voci.avvisi().empty());
    EXPECT_TRUE(analisi.voci.elenco().empty());
}

}  // namespace
}  // namespace velto::prova
