#include "motore/Monitor/Saluto.h"

#include "piattaforma/Utente.h"

namespace velto {

Saluto& Saluto::condiviso() {
    static Saluto saluto(nomeDa(nomeAccesso(), nomeCompletoUtente()));
    return saluto;
}

std::optional<std::string> Saluto::nome() const {
    const std::lock_guard blocco(mutex_);
    return nome_;
}

void Saluto::usaNome(std::string_view nome) {
    constexpr std::string_view spazi = " \t\n\r\f\v";
    const auto inizio = nome.find_first_not_of(spazi);
    std::optional<std::string> nuovo;
    if (inizio != std::string_view::npos)
        nuovo = std::string(nome.substr(inizio, nome.find_last_not_of(spazi) - inizio + 1));
    const std::lock_guard blocco(mutex_);
    nome_ = std::move(nuovo);
}

std::optional<std::string> Saluto::nomeDa(const std::string& login, const std::string& nomeCompleto) {
    // My own account keeps its login name as it is.
    static constexpr std::string_view accountDelloSviluppatore = "zelk";
    if (login == accountDelloSviluppatore) return login;
    const auto inizio = nomeCompleto.find_first_not_of(' ');
    if (inizio == std::string::npos) return std::nullopt;
    return nomeCompleto.substr(inizio, nomeCompleto.find(' ', inizio) - inizio);
}

std::optional<std::string> nomeDaSalutare() { return Saluto::condiviso().nome(); }

}  // namespace velto
