#pragma once
// The user's first name for greetings: the check's report and the antivirus
// speak to the user by it.
#include <optional>
#include <string>
#include <string_view>

namespace velto {

class Saluto {
public:
    // The name's blanks at either end are cut; a blank name greets nobody.
    explicit Saluto(std::optional<std::string_view> nome);

    const std::optional<std::string>& nome() const { return nome_; }

    // The rule: the developer's own account is greeted by its login name, any other by the
    // first word of its full name; nothing when that is blank.
    static std::optional<std::string> nomeDa(const std::string& login, const std::string& nomeCompleto);

private:
    std::optional<std::string> nome_;
};

// The process's greeting: the one given to `impostaSalutoDelProcesso`, else the
// account's name, read once.
std::optional<std::string> nomeDaSalutare();
// Gives the process its greeting (a test executable greets a fixed name).
void impostaSalutoDelProcesso(Saluto saluto);

}  // namespace velto
