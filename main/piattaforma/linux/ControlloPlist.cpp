#include "piattaforma/linux/ControlloPlist.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "piattaforma/LimitiLettura.h"

namespace velto {
namespace {

// A tag's name as libplist's reader takes it: up to a space or an angle bracket.
std::string_view nomeDelTag(std::string_view t, std::size_t da) {
    const auto f = t.find_first_of(" \t\r\n<>", da);
    return t.substr(da, f == std::string_view::npos ? f : f - da);
}

bool contenitore(std::string_view nome) { return nome == "array" || nome == "dict"; }

// The XML form, read the way libplist's own reader splits it: a processing
// instruction, a comment, a CDATA section and the DOCTYPE (with its internal
// subset) hold no elements; an array or a dictionary nests unless its tag is
// empty, and only its own closing tag (which the reader insists on) ends it.
// A NUL byte is not XML at all.
bool xmlDaLeggere(std::string_view t) {
    if (t.find('\0') != std::string_view::npos) return false;
    std::size_t profondita = 0, nodi = 0;
    const auto salta = [&t](std::size_t da, std::string_view fine) {
        const auto f = t.find(fine, da);
        return f == std::string_view::npos ? f : f + fine.size();
    };
    for (std::size_t i = t.find('<'); i != std::string_view::npos; i = t.find('<', i)) {
        const auto resto = t.substr(i);
        if (resto.starts_with("<!--")) {
            i = salta(i + 4, "-->");
        } else if (resto.starts_with("<![CDATA[")) {
            i = salta(i + 9, "]]>");
        } else if (resto.starts_with("<?")) {
            i = salta(i + 2, "?>");
        } else if (resto.starts_with("<!")) {
            const auto f = t.find_first_of("[>", i);
            i = f == std::string_view::npos ? f : t[f] == '[' ? salta(f, "]>") : f + 1;
        } else if (resto.starts_with("</")) {
            if (contenitore(nomeDelTag(t, i + 2)) && profondita > 0) --profondita;
            i += 2;
        } else {
            const auto f = t.find('>', i);
            if (f == std::string_view::npos) return false;
            if (t[f - 1] != '/' && contenitore(nomeDelTag(t, i + 1)) && ++profondita > annidamentoMassimo)
                return false;
            if (++nodi > nodiMassimiPlist) return false;
            i = f + 1;
        }
        if (i == std::string_view::npos) return false;
    }
    return true;
}

// The binary form ("bplist00"): a trailer names the offset table and the top
// object; containers name their members by object number. The walk keeps its
// own stack and stops at the first thing it cannot follow.
class Binario {
public:
    explicit Binario(std::string_view b) : b_(b) {}

    bool daLeggere() {
        if (b_.size() < 8 + 32) return false;
        const std::size_t coda = b_.size() - 32;
        misuraOffset_ = u8(coda + 6);
        misuraRiferimento_ = u8(coda + 7);
        const auto oggetti = intero(coda + 8, 8), radice = intero(coda + 16, 8), tabella = intero(coda + 24, 8);
        if (misuraOffset_ < 1 || misuraOffset_ > 8 || misuraRiferimento_ < 1 || misuraRiferimento_ > 8 ||
            !oggetti || !radice || !tabella || *oggetti == 0 || *radice >= *oggetti || *tabella < 8 ||
            *tabella > coda || (coda - *tabella) / misuraOffset_ < *oggetti)
            return false;
        oggetti_ = *oggetti;
        tabella_ = *tabella;
        return cammina(*radice);
    }

private:
    std::uint8_t u8(std::size_t i) const { return static_cast<std::uint8_t>(b_[i]); }

    std::optional<std::uint64_t> intero(std::size_t da, std::size_t misura) const {
        if (da > b_.size() || b_.size() - da < misura) return std::nullopt;
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < misura; ++i) v = v << 8 | u8(da + i);
        return v;
    }

    // Where an object starts, inside the objects' area.
    std::optional<std::size_t> inizio(std::uint64_t oggetto) const {
        const auto o = intero(tabella_ + oggetto * misuraOffset_, misuraOffset_);
        if (!o || *o < 8 || *o >= tabella_) return std::nullopt;
        return static_cast<std::size_t>(*o);
    }

    // An object's count (inline in the marker, or an integer object after it) and where its payload starts.
    std::optional<std::pair<std::uint64_t, std::size_t>> conteggio(std::size_t at) const {
        const std::uint8_t info = u8(at) & 0x0F;
        if (info != 0x0F) return std::make_pair(std::uint64_t{info}, at + 1);
        if (at + 1 >= tabella_ || (u8(at + 1) & 0xF0) != 0x10) return std::nullopt;
        const std::size_t misura = std::size_t{1} << (u8(at + 1) & 0x0F);
        if (misura > 8) return std::nullopt;
        const auto n = intero(at + 2, misura);
        if (!n) return std::nullopt;
        return std::make_pair(*n, at + 2 + misura);
    }

    bool dentro(std::size_t da, std::uint64_t elementi, std::uint64_t misura) const {
        return da <= tabella_ && elementi <= (tabella_ - da) / misura;
    }

    bool testoSenzaNul(std::uint8_t tipo, std::size_t da, std::uint64_t n) const {
        if (tipo == 0x6) {   // UTF-16 big-endian
            if (!dentro(da, n, 2)) return false;
            for (std::uint64_t i = 0; i < n; ++i)
                if (u8(da + 2 * i) == 0 && u8(da + 2 * i + 1) == 0) return false;
            return true;
        }
        return dentro(da, n, 1) && b_.substr(da, n).find('\0') == std::string_view::npos;
    }

    bool cammina(std::uint64_t radice) {
        std::vector<std::pair<std::uint64_t, std::size_t>> daVedere{{radice, 1}};
        std::size_t visti = 0;
        while (!daVedere.empty()) {
            const auto [oggetto, profondita] = daVedere.back();
            daVedere.pop_back();
            if (++visti > nodiMassimiPlist) return false;
            const auto at = inizio(oggetto);
            if (!at) return false;
            const std::uint8_t tipo = u8(*at) >> 4;
            if (tipo != 0x5 && tipo != 0x6 && tipo != 0x7 && tipo != 0xA && tipo != 0xC && tipo != 0xD) continue;
            const auto c = conteggio(*at);
            if (!c) return false;
            const auto [n, da] = *c;
            if (tipo == 0x5 || tipo == 0x6 || tipo == 0x7) {
                if (!testoSenzaNul(tipo, da, n)) return false;
                continue;
            }
            if (profondita > annidamentoMassimo) return false;
            const std::uint64_t membri = tipo == 0xD ? 2 * n : n;
            if (n > oggetti_ || !dentro(da, membri, misuraRiferimento_)) return false;
            for (std::uint64_t i = 0; i < membri; ++i) {
                const auto r = intero(da + i * misuraRiferimento_, misuraRiferimento_);
                if (!r || *r >= oggetti_) return false;
                daVedere.emplace_back(*r, profondita + 1);
            }
            if (daVedere.size() > nodiMassimiPlist) return false;
        }
        return true;
    }

    std::string_view b_;
    std::size_t misuraOffset_ = 0, misuraRiferimento_ = 0;
    std::uint64_t oggetti_ = 0;
    std::size_t tabella_ = 0;
};

}  // namespace

bool plistDaLeggere(std::string_view byte) {
    if (byte.starts_with("bplist00")) return Binario(byte).daLeggere();
    return xmlDaLeggere(byte);
}

}  // namespace velto
