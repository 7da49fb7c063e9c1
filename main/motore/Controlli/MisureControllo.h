#pragma once
// The measurements of the computer around the tidy-up: memory, free bytes and
// the processor share of the apps put to rest, taken before it and again
// after it once the disk recheck settled, with the monitor's client "dopo"
// registered while the second one is read. A part of MotoreControlli on its
// core, on the main thread.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "motore/Finestra/ModelloControllo.h"
#include "motore/Controlli/NucleoControllo.h"

namespace velto {

class MisureControllo {
public:
    explicit MisureControllo(NucleoControllo& n) : n_(n) {}
    MisureControllo(const MisureControllo&) = delete;
    MisureControllo& operator=(const MisureControllo&) = delete;

    const std::optional<MisuraMac>& misuraPrima() const { return misuraPrima_; }
    const std::optional<MisuraMac>& misuraDopo() const { return misuraDopo_; }
    // The apps put to rest, by path, whose processor share the measurement sums.
    const std::vector<std::string>& percorsiRiposo() const { return percorsiRiposo_; }

    // The measurement of the computer now.
    MisuraMac misuraMac() const;
    // The tidy-up starts: the apps it puts to rest, the measurement before, none after yet.
    void misuraIniziale(std::vector<std::string> riposo);
    // The one after the tidy-up, then `fatto`.
    void misuraFinale(std::function<void()> fatto);

private:
    void attendiRicontrollo(int tentativo, std::function<void()> poi);

    NucleoControllo& n_;
    std::optional<MisuraMac> misuraPrima_, misuraDopo_;
    std::vector<std::string> percorsiRiposo_;
};

}  // namespace velto
