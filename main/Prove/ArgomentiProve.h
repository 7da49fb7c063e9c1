#pragma once
// How the harness reads its command line: a switch is a whole-argument match
// and only its first occurrence counts; it needs a fixed number of arguments
// after it; numbers are whole decimal texts in the C locale; word options
// count anywhere in the list.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velto::Prove {

class ArgomentiProve {
public:
    explicit ArgomentiProve(std::vector<std::string> argomenti) : a_(std::move(argomenti)) {}
    const std::vector<std::string>& tutti() const { return a_; }

    // The position of the switch's first occurrence, when `servono` arguments follow it.
    std::optional<std::size_t> posizione(std::string_view interruttore, std::size_t servono = 1) const;
    // The argument `n` places after the switch's first occurrence.
    std::optional<std::string> dopo(std::string_view interruttore, std::size_t n = 1) const;
    bool haParola(std::string_view parola) const;
    // Of the given words, the one that comes first in the list.
    std::optional<std::string> primaParolaFra(const std::vector<std::string>& parole) const;

private:
    std::vector<std::string> a_;
};

// A whole-string decimal number ("2", "0.5", "1e3"); nothing for "abc", "",
// "nan", "inf" or trailing text.
std::optional<double> numeroDiProva(const std::string& testo);

// The argument after the switch as a path, when one follows (no check that it exists).
std::optional<std::string> cartellaDopo(const ArgomentiProve& argomenti, std::string_view interruttore);

}  // namespace velto::Prove
