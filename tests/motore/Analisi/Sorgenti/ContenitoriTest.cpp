/*
 * Builds a home with container folders of two systems, runs the container step once and gathers
 * every cache path it recorded. Exactly one path may come out, and no item may be offered.
 */
#include "motore/Analisi/Sorgenti/Contenitori.h"

#include "motore/Analisi/Sorgenti/ProvaSorgenti.h"

namespace velto::prova {
namespace {

// A Flatpak app's cache is recorded; the other system's containers, were a
// home to hold folders of their names, are never read.
TEST_F(ProvaSorgenti, SoloLeCacheDelleAppFlatpak) {
    const fs::path contenitori = casa() / "Library/Containers";
    const fs::path gruppi = casa() / "Library/Group Containers";
    // Far larger than the Flatpak cache below, so size cannot explain their absence.
    fileAllocato(contenitori / "com.esempio.editor/Data/Library/Caches/x", 30'000'000);
    fileAllocato(gruppi / "group.com.esempio.editor/Library/Caches/x", 30'000'000);
    fileAllocato(casa() / ".var/app/org.esempio.Editor/cache/x", 2'000'000);
    fileAllocato(casa() / "altrove/cache/x", 2'000'000);
    // An app folder that is a link to a place with its own cache: it must not be followed.
    fs::create_directory_symlink(casa() / "altrove", casa() / ".var/app/org.esempio.Legame");

    sorgentiAnalisi().guardaContenitori(*a);

    // All four lists are joined, so a path filed under any of them is noticed.
    std::vector<std::string> visti;
    for (const auto& c : a->cacheViste.sparse) visti.push_back(c.percorso);
    for (const auto& c : a->cacheViste.servizi) visti.push_back(c.percorso);
    for (const auto& c : a->cacheViste.aperte) visti.push_back(c.percorso);
    for (const auto& [app, c] : a->cacheViste.altrove) visti.insert(visti.end(), c.percorsi.begin(), c.percorsi.end());
    EXPECT_EQ(visti, std::vector<std::string>{(casa() / ".var/app/org.esempio.Editor/cache").string()});
    EXPECT_TRUE(a->voci.elenco().empty());
}

}  // namespace
}  // namespace velto::prova
