// This process's own limits: the address-space cap the children that read
// outside files put on themselves.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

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

}  // namespace
}  // namespace velto::prova
