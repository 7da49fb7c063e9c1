// Counting the apps that show a window: by program, not by window or process.
#include "motore/Pulizia/ProgrammiAperti.h"

#include <gtest/gtest.h>

#include <map>

namespace velto {
namespace {

TEST(ProgrammiAperti, LeAppConFinestreSiContanoUnaVoltaPerProgramma) {
    const std::map<int, std::string> programmi{{10, "/usr/bin/firefox"}, {11, "/usr/bin/firefox"},
                                               {20, "/usr/bin/gimp"},    {30, "/opt/velto/bin/Velto"}};
    // Pid 40, used below, is not in the map, so it gives nullopt like a process whose executable
    // cannot be read.
    const auto eseguibile = [&](int pid) -> std::optional<std::string> {
        const auto it = programmi.find(pid);
        if (it == programmi.end()) return std::nullopt;
        return it->second;
    };
    // Pids 10 and 11 share one path and count as one, 20 adds the second, and 30 is Velto's own
    // pid, passed as the second argument.
    EXPECT_EQ(contaAppConFinestre({10, 11, 20, 30}, 30, eseguibile), 2) << "two apps, Velto left out";
    EXPECT_EQ(contaAppConFinestre({10, 40}, 30, eseguibile), 2) << "a window owner that cannot be read counts alone";
    EXPECT_EQ(contaAppConFinestre({}, 30, eseguibile), 0);
}

}  // namespace
}  // namespace velto
