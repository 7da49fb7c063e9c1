/*
 * Answers questions about the launch arguments by scanning the word list in order, with the first
 * match winning. `dopo` relies on `posizione` to confirm that enough words follow a switch before
 * it indexes.
 */
#include "Prove/ArgomentiProve.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace velto::Prove {

std::optional<std::size_t> ArgomentiProve::posizione(std::string_view interruttore, std::size_t servono) const {
    const auto it = std::find(a_.begin(), a_.end(), interruttore);
    if (it == a_.end()) return std::nullopt;
    const auto i = static_cast<std::size_t>(it - a_.begin());
    // With four words and the switch at index 1, two follow: asking for 2 succeeds and for 3
    // fails.
    if (a_.size() - i - 1 < servono) return std::nullopt;
    return i;
}

std::optional<std::string> ArgomentiProve::dopo(std::string_view interruttore, std::size_t n) const {
    const auto i = posizione(interruttore, n);
    if (!i) return std::nullopt;
    return a_[*i + n];
}

bool ArgomentiProve::haParola(std::string_view parola) const {
    return std::find(a_.begin(), a_.end(), parola) != a_.end();
}

std::optional<std::string> ArgomentiProve::primaParolaFra(const std::vector<std::string>& parole) const {
    // The order of the arguments decides, not that of `parole`.
    for (const auto& a : a_)
        if (std::find(parole.begin(), parole.end(), a) != parole.end()) return a;
    return std::nullopt;
}

std::optional<double> numeroDiProva(const std::string& testo) {
    double n = 0;
    const auto [fine, errore] = std::from_chars(testo.data(), testo.data() + testo.size(), n);
    // The whole text must be a finite number: "1.5" passes, while "1.5s", " 1.5" and "inf" do not.
    if (testo.empty() || errore != std::errc() || fine != testo.data() + testo.size() || !std::isfinite(n))
        return std::nullopt;
    return n;
}

std::optional<std::string> cartellaDopo(const ArgomentiProve& argomenti, std::string_view interruttore) {
    return argomenti.dopo(interruttore);
}

}  // namespace velto::Prove
