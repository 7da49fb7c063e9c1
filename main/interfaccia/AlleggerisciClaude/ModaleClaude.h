#pragma once
// The Claude chats window: the memory the Claude desktop app holds, its
// running chats with the idle ones to choose, the old file history and the
// long-idle chats to pack, the packed chats to restore, the confirmation, the
// working step and the outcome. It keeps nothing of its own: every choice goes
// into the panel, and it redraws when the panel changes.
#include <QString>
#include <string>
#include <vector>

#include "interfaccia/AlleggerisciClaude/PannelloClaude.h"
#include "interfaccia/PagineAPassi/PaginaAPassi.h"
#include "piattaforma/Orologio.h"

namespace velto {

class ModaleClaude final : public PaginaAPassi {
    Q_OBJECT
public:
    ModaleClaude(PannelloClaude& pannello, bool inPagina, QWidget* genitore = nullptr);

    // A chat's second line: how long it has been idle, or what it does, then its folder.
    static std::string testoStato(const ChatAccesa& chat, Orologio::Istante adesso);
    // The last component of a chat's working folder.
    static std::string nomeCartella(const std::string& cartella);
    // "Impacchettata: " and the first 8 characters of the archive's name, then "…".
    static QString testoImpacchettata(const std::string& archivio);
    // The paragraphs of the confirmation, in order.
    static std::vector<std::string> testoConferma(const PannelloClaude& p);

private:
    QWidget* intestazione() override;
    bool corpo(QVBoxLayout& l) override;
    QWidget* tasti() override;
    QWidget* scelta();
    QWidget* elencoChat();
    QWidget* rigaChat(const ChatAccesa& c);
    QWidget* fileDiClaude();
    QWidget* conferma();
    QWidget* esito();

    PannelloClaude& p_;
};

}  // namespace velto
