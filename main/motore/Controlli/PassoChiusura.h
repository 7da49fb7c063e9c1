#pragma once
// The close-apps step: the apps that hold files of what is about to be
// cleaned, asked to close politely, left open, or the step dropped; then the
// dry run, the tidy-up or the caller's own continuation goes on. A part of
// MotoreControlli, on the main thread.
#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "motore/Finestra/ModelloControllo.h"

namespace velto {

class MotoreControlli;

class PassoChiusura {
public:
    explicit PassoChiusura(MotoreControlli& m) : m_(m) {}
    PassoChiusura(const PassoChiusura&) = delete;
    PassoChiusura& operator=(const PassoChiusura&) = delete;

    const std::vector<std::string>& daChiudere() const { return daChiudere_; }
    const std::set<std::string>& chiuse() const { return chiuse_; }
    const std::vector<std::string>& nonChiuse() const { return nonChiuse_; }
    bool chiudendo() const { return chiudendo_; }
    DopoChiusura dopoChiusura() const { return dopoChiusura_; }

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
    // Stages the step for stills and tests: the names (else the apps of the
    // chosen items, else a sample pair), `quante` of them already closed
    // unless the closing is shown running.
    void preparaChiusura(std::size_t quante, bool fermo, std::optional<std::vector<std::string>> nomi = std::nullopt);

private:
    void svuotaChiusura();

    MotoreControlli& m_;
    std::vector<std::string> daChiudere_;
    std::set<std::string> chiuse_;
    std::vector<std::string> nonChiuse_;
    bool chiudendo_ = false;
    DopoChiusura dopoChiusura_ = DopoChiusura::prova;
    std::function<void()> dopoAltro_;
    int giroChiusura_ = 0;
};

}  // namespace velto
