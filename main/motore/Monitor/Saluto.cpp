/*
 * Works out the name the user is greeted by and keeps one greeting for the whole process. The
 * first request builds it from the account's login and full name, unless one was set before; later
 * requests get the stored one. Both paths take the same lock, so they may come from different
 * threads.
 */
#include "motore/Monitor/Saluto.h"

#include <mutex>

#include "piattaforma/Utente.h"

namespace velto {

namespace {

std::mutex bloccoSaluto;
std::optional<Saluto> salutoDelProcesso;   // guarded by bloccoSaluto

}  // namespace

Saluto::Saluto(std::optional<std::string_view> nome) {
    if (!nome) return;
    constexpr std::string_view spazi = " \t\n\r\f\v";
    const auto inizio = nome->find_first_not_of(spazi);
    if (inizio != std::string_view::npos)
        nome_ = std::string(nome->substr(inizio, nome->find_last_not_of(spazi) - inizio + 1));
}

std::optional<std::string> Saluto::nomeDa(const std::string& login, const std::string& nomeCompleto) {
    // The developer's own account keeps its login name as it is.
    static constexpr std::string_view accountDelloSviluppatore = "zelk";
    if (login == accountDelloSviluppatore) return login;
    const auto inizio = nomeCompleto.find_first_not_of(' ');
    if (inizio == std::string::npos) return std::nullopt;
    // With "  Anna Maria" the word starts at 2 and the next blank is at 6, so four characters are
    // taken: "Anna". A single word finds no blank, and substr stops at the end of the text.
    return nomeCompleto.substr(inizio, nomeCompleto.find(' ', inizio) - inizio);
}

std::optional<std::string> nomeDaSalutare() {
    const std::lock_guard blocco(bloccoSaluto);
    if (!salutoDelProcesso) salutoDelProcesso.emplace(Saluto::nomeDa(nomeAccesso(), nomeCompletoUtente()));
    return salutoDelProcesso->nome();
}

void impostaSalutoDelProcesso(Saluto saluto) {
    const std::lock_guard blocco(bloccoSaluto);
    salutoDelProcesso = std::move(saluto);
}

}  // namespace velto
