// The figures check the audit leans on: what the byte formatter writes passes,
// a finer figure of the same size is found.
#include "supporto/CifreFuoriFormato.h"

#include <gtest/gtest.h>

#include "motore/Formato/FormatoByte.h"

namespace velto::prova {
namespace {

TEST(CifreFuoriFormato, SoloQuelleCheIlFormatoreNonScrive) {
    const std::pair<const char*, std::vector<std::string>> casi[] = {
        {"Da 52847759 KB a 52847755 KB liberi", {"52847759 KB", "52847755 KB"}},
        {"Da 59600 MB a 59598 MB liberi", {"59600 MB", "59598 MB"}},
        {"Da 74,836 GB a 75,0 GB", {"74,836 GB"}},
        {"Da 1,5 KB a 2,0 KB liberi", {"1,5 KB", "2,0 KB"}},
        {"12,35 MB", {"12,35 MB"}},
        {"Liberati 4 KB. Da 61 GB a 62,04 GB liberi (variazione del disco: +1,04 GB).", {}},
        {"1234 file, 999 byte, 12,3 MB, 1,23 GB, 9,22 EB", {}},
        {"versione 10.15 MB", {}},   // inside a longer number
    };
    for (const auto& [testo, attese] : casi) EXPECT_EQ(cifreFuoriFormato(testo), attese) << testo;
    for (const std::int64_t byte : {std::int64_t{1}, std::int64_t{999'499}, std::int64_t{12'345'678},
                                    std::int64_t{999'900'000}, std::int64_t{52'847'759'000}, std::int64_t{1'500'000'000'000}})
        EXPECT_TRUE(cifreFuoriFormato(testoByte(byte)).empty()) << testoByte(byte);
}

}  // namespace
}  // namespace velto::prova
