#pragma once
// The run of one check: stopping it wakes its pending waits at once and stops
// the engine work it registered.
#include <functional>
#include <map>

namespace velto {

struct CompitoControllo {
    bool annullato = false;
    std::map<int, std::function<void()>> risvegli;
    int prossimo = 0;
    std::function<void()> fermaLavoro;
    void annulla();
};

}  // namespace velto
