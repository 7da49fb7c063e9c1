#pragma once
// How many times a model has changed. A page keeps the version it was built
// from and rebuilds only when the model has moved on, so no page has to
// compose a string of the fields it shows to notice a change. A model that
// several parts of a page read separately may keep one version per part.
#include <cstdint>
#include <optional>

namespace velto {

class VersioneModello {
public:
    std::uint64_t attuale() const { return numero_; }
    void avanza() { ++numero_; }

private:
    std::uint64_t numero_ = 0;
};

// What a page remembers of the version it last showed.
class VersioneVista {
public:
    // True, and the version remembered, when `modello` moved on since the last call.
    bool cambiata(const VersioneModello& modello) {
        if (vista_ && *vista_ == modello.attuale()) return false;
        vista_ = modello.attuale();
        return true;
    }
    // Forgets the version shown, so that the next look rebuilds.
    void dimentica() { vista_.reset(); }

private:
    std::optional<std::uint64_t> vista_;
};

}  // namespace velto
