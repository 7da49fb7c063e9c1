// The protected paths as the cache sources meet them.
#include "motore/Analisi/PercorsoIntoccabile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "supporto/Fixture.h"

namespace velto::prova {
namespace {

TEST(PercorsiProtetti, CasiDelleSorgenti) {
    LuoghiDiProva luoghi;
    const std::string casa = luoghi.casa().string();
    const std::string radice = luoghi.radice().string();
    const std::vector<std::pair<std::string, bool>> casi{
        {casa + "/.claude", true},
        {casa + "/.claude/", true},
        {casa + "/.claude/projects/x", true},
        {casa + "/.claude-vecchia", false},
        {casa + "/.claudeX/y", false},
        {casa + "/Library/Caches/Archivio.SparseBundle/x", true},
        {casa + "/Library/Caches/WaLLeTs", true},
        {casa + "/Library/Caches/wallets.bak", false},
        {casa + "/Documents", true},
        {casa + "/Documents/nota.txt", false},
        {casa + "/Library/Caches/../../Documents", true},
        {casa + "//Library///Caches/", false},
        {casa + "/Library/Caches/..", true},
        // No cache of the other system's is an exception any more: nothing here cleans one.
        {radice + "/System/Library/Caches/com.apple.coresymbolicationd", true},
        {radice + "/System/Library/Caches/com.apple.altro", true},
        {"/System/Library/Caches/com.apple.coresymbolicationd", true},
        {"/System/Library/Caches", true},
    };
    for (const auto& [percorso, atteso] : casi) EXPECT_EQ(percorsoIntoccabile(percorso), atteso) << percorso;
    // Judged together, side by side, each keeps its own answer in its own place.
    std::vector<std::string> percorsi;
    for (const auto& c : casi) percorsi.push_back(c.first);
    const std::vector<char> insieme = percorsiIntoccabili(percorsi);
    ASSERT_EQ(insieme.size(), casi.size());
    for (std::size_t i = 0; i < casi.size(); ++i) EXPECT_EQ(insieme[i] != 0, casi[i].second) << casi[i].first;
}

}  // namespace
}  // namespace velto::prova
