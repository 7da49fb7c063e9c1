#pragma once
// The Claude chats window: the memory the Claude desktop app holds, its
// running chats with the idle ones to choose, the old file history and the
// long-idle chats to pack, the packed chats to restore, the confirmation, the
// working step and the outcome. It keeps nothing of its own: every choice goes
// into the panel, and it redraws when the panel changes.
#include <QAbstractButton>
#include <QPointer>
#include <QString>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "interfaccia/AlleggerisciClaude/PannelloClaude.h"
#include "interfaccia/PagineAPassi/PaginaAPassi.h"
#include "interfaccia/Puntini/VisteCondivise.h"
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
    bool seguiSulPosto() override;
    QWidget* scelta();
    QWidget* elencoChat();
    QWidget* rigaChat(const ChatAccesa& c);
    QWidget* fileDiClaude();
    QWidget* conferma();
    QWidget* esito();

    PannelloClaude& p_;
    // The file rows' ticks and what each shows, and the button they enable:
    // a tick turned is shown in place, the rest of the page as it was.
    std::vector<std::pair<QPointer<RigaPallino>, std::function<bool()>>> righeFile_;
    QPointer<QAbstractButton> alleggerisci_;
    bool sceltaSulPosto_ = false;   // the change now told is a file tick's
};

}  // namespace velto
