#pragma once
// How many times a model has changed. A page keeps the version it was built
// from and rebuilds only when the model has moved on, so no page has to
// compose a string of the fields it shows to notice a change. A model that
// several parts of a page read separately may keep one version per part.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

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

// What one part of a page remembers of the several versions it reads (the
// parts of a model, a second model, a version of the page's own): the part
// rebuilds when any of them moved on, or when it reads another set of them.
class VersioniLette {
public:
    using Letta = std::reference_wrapper<const VersioneModello>;

    // True, and the versions remembered, when one of `modelli` moved on since the last call.
    bool cambiate(std::initializer_list<Letta> modelli) {
        std::vector<std::pair<const VersioneModello*, std::uint64_t>> adesso;
        adesso.reserve(modelli.size());
        for (const VersioneModello& m : modelli) adesso.emplace_back(&m, m.attuale());
        if (lette_ && *lette_ == adesso) return false;
        lette_ = std::move(adesso);
        return true;
    }
    // Forgets the versions shown, so that the next look rebuilds.
    void dimentica() { lette_.reset(); }

private:
    std::optional<std::vector<std::pair<const VersioneModello*, std::uint64_t>>> lette_;
};

}  // namespace velto
