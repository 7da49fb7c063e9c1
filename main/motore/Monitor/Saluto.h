#pragma once
// The user's first name for greetings: the check's report and the antivirus
// speak to the user by it.
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace velto {

class Saluto {
public:
    // The process's: the account's name, read once.
    static Saluto& condiviso();
    explicit Saluto(std::optional<std::string> nome) : nome_(std::move(nome)) {}

    std::optional<std::string> nome() const;
    // Greets another name from now on, its blanks at either end cut; nothing when blank.
    void usaNome(std::string_view nome);

    // The rule: my own account is greeted by its login name, any other by the
    // first word of its full name; nothing when that is blank.
    static std::optional<std::string> nomeDa(const std::string& login, const std::string& nomeCompleto);

private:
    mutable std::mutex mutex_;
    std::optional<std::string> nome_;
};

// The shared greeting's name.
std::optional<std::string> nomeDaSalutare();

}  // namespace velto
