#pragma once
// The close-apps step: the apps that hold files of what is about to be
// cleaned, asked to close politely, left open, or the step dropped; then the
// dry run, the tidy-up or the caller's own continuation goes on. A part of
// MotoreControlli on its core, on the main thread.
#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "motore/Finestra/ModelloControllo.h"
#include "motore/Controlli/NucleoControllo.h"

namespace velto {

class PassoChiusura {
public:
    // What goes on once the step ends, in the other parts, wired by the owner.
    struct Seguiti {
        std::function<void()> prova;
        std::function<void()> rendiVelto;
    };

    explicit PassoChiusura(NucleoControllo& n) : n_(n) {}
    PassoChiusura(const PassoChiusura&) = delete;
    PassoChiusura& operator=(const PassoChiusura&) = delete;

    const std::vector<std::string>& daChiudere() const { return n_.daChiudere(); }
    const std::set<std::string>& chiuse() const { return chiuse_; }
    const std::vector<std::string>& nonChiuse() const { return nonChiuse_; }
    bool chiudendo() const { return n_.chiudendo(); }
    DopoChiusura dopoChiusura() const { return dopoChiusura_; }

    void impostaSeguiti(Seguiti s) { seguiti_ = std::move(s); }

    // Opens the step over the apps, with what follows it.
    void apri(DopoChiusura dopo, std::vector<std::string> app);
    // Close them all, leave them open and go on, or drop it.
    void chiudiTutte();
    void lasciaAperte();
    void annullaChiusura();
    void proseguiDopoChiusura();
    // The step for another page: `poi` runs once the apps closed or were left
    // open, at once when there are none.
    void chiediChiusura(std::vector<std::string> app, std::function<void()> poi);
private:
    void svuotaChiusura();

    NucleoControllo& n_;
    Seguiti seguiti_;
    std::set<std::string> chiuse_;
    std::vector<std::string> nonChiuse_;
    DopoChiusura dopoChiusura_ = DopoChiusura::prova;
    std::function<void()> dopoAltro_;
    int giroChiusura_ = 0;
};

}  // namespace velto
