// This process's own limits: the address-space cap the children that read
// outside files put on themselves, and the umask read without being changed.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "piattaforma/QuestoProcesso.h"
#include "supporto/InFiglio.h"

namespace velto::prova {
namespace {

std::uint64_t indirizziInUso() {
    std::uint64_t pagine = 0;
    std::ifstream("/proc/self/statm") >> pagine;
    return pagine * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

TEST(QuestoProcesso, IlTettoDellaMemoriaFermaLeAllocazioniEResta) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves terabytes of addresses: no cap applies";
#endif
    const int esito = inFiglio([] {
        const std::uint64_t tetto = indirizziInUso() + (std::uint64_t{128} << 20);
        if (!limitaMemoriaDiQuestoProcesso(tetto)) return 1;
        // A larger cap afterwards does not lift the smaller one.
        if (!limitaMemoriaDiQuestoProcesso(tetto * 4)) return 2;
        struct rlimit r {};
        if (::getrlimit(RLIMIT_AS, &r) != 0 || r.rlim_cur != tetto) return 3;
        // Through a volatile pointer, so the compiler cannot assume the allocations succeed.
        void* (*volatile riserva)(std::size_t) = std::malloc;
        void* grande = riserva(std::size_t{512} << 20);
        if (grande != nullptr) return 4;
        void* piccolo = riserva(std::size_t{1} << 20);
        std::free(piccolo);
        return piccolo != nullptr ? 0 : 5;
    });
    EXPECT_EQ(esito, 0);
}

TEST(QuestoProcesso, LaMascheraDalloStato) {
    const std::vector<std::pair<std::string, std::optional<unsigned>>> casi{
        {"Name:\tVelto\nUmask:\t0022\nState:\tR (running)\n", 022u},
        {"Umask:\t0002\n", 02u},
        {"Umask:\t0077", 077u},
        {"Umask:\t0000\n", 0u},
        {"Name:\tVelto\n", std::nullopt},     // a kernel that does not say
        {"Umask:\t0029\n", std::nullopt},     // not octal
        {"Umask:\t01777\n", std::nullopt},    // more than permission bits
        {"Umask:\t\n", std::nullopt},
        {"XUmask:\t0022\n", std::nullopt},
    };
    for (const auto& [stato, attesa] : casi) EXPECT_EQ(umaskDaStato(stato), attesa) << stato;
    EXPECT_EQ(umaskDiQuestoProcesso("/non/esiste"), 077u) << "unreadable: the strictest";
}

// The mask the process really has, read as often as asked and left as it was.
TEST(QuestoProcesso, LaMascheraVeraNonCambia) {
    for (const unsigned maschera : {022u, 002u, 027u}) {
        const int esito = inFiglio([maschera] {
            ::umask(maschera);
            if (umaskDiQuestoProcesso() != maschera) return 1;
            return ::umask(0) == maschera ? 0 : 2;
        });
        EXPECT_EQ(esito, 0) << std::oct << maschera;
    }
}

}  // namespace
}  // namespace velto::prova
